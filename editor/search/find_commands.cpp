// Find, Repeat Last Find and the replace loop.
#include "editor/search/find_commands.h"

#include "editor/search/find_text.h"
#include "editor/search/search_texts.h"
#include "platform/host/host.h"

#include <algorithm>
#include <new>
#include <vector>

namespace vx::search {
namespace {

class HostConfirmer final : public ReplaceConfirmer {
  public:
    ConfirmAnswer confirm() override {
        BoxResult r = host().message_box(search_text(txt::ConfirmQuestion),
                                         search_text(txt::ConfirmDialogCaption),
                                         box::YesNoCancel | box::IconQuestion);
        return r == BoxResult::Yes  ? ConfirmAnswer::Yes
               : r == BoxResult::No ? ConfirmAnswer::No
                                    : ConfirmAnswer::Cancel;
    }
};

std::string cut(std::string_view text) {
    return std::string(text.substr(0, kMaxFindText));
}

// One byte on, or none at the end of the document.
std::optional<core::TextPos> step_forward(core::TextPos p) {
    if (p.offset < p.block->used) return core::TextPos{p.block, p.offset + 1};
    if (p.block->next)
        return core::TextPos{p.block->next, std::min<std::uint32_t>(1, p.block->next->used)};
    return std::nullopt;
}

// One byte back, or none at the start of the document.
std::optional<core::TextPos> step_back(core::TextPos p) {
    if (p.offset > 0) return core::TextPos{p.block, p.offset - 1};
    if (p.block->prev && p.block->prev->used > 0)
        return core::TextPos{p.block->prev, p.block->prev->used - 1};
    return std::nullopt;
}

// Whether p lies between the two bytes of a two-byte line end, where a search or an
// insertion would split the line end.
bool inside_line_end(core::TextPos p, const core::LineEnd& le) {
    return le.length == 2 && p.offset > 0 && p.offset < p.block->used &&
           p.block->memory[p.offset - 1] == le.bytes[0] && p.block->memory[p.offset] == le.bytes[1];
}

// A position inside a line end moves to after it (forward) or before it (backward).
core::TextPos outside_line_end(core::TextPos p, const core::LineEnd& le, bool backward = false) {
    if (inside_line_end(p, le)) backward ? --p.offset : ++p.offset;
    return p;
}

core::TextPos after(const Found& f) {
    return {f.pos.block, f.pos.offset + f.length};
}

// The part of a match that a replacement may remove without breaking the text store: no end
// inside a line end (a match may take a line end's first byte alone, as "." takes a CR), and
// never the document's final line end, so every block still ends with a whole line end.
// When nothing of the match is left, the replacement is a plain insertion (length 0).
Found replaceable(const Found& f, const core::LineEnd& le) {
    const core::TextBlock* b = f.pos.block;
    std::uint32_t start = f.pos.offset, end = f.pos.offset + f.length;
    if (f.length == 0 || b->used == 0) return f;
    // A match holding no line-end byte can neither end inside a line end nor take one.
    std::string_view bytes(b->memory + start, f.length);
    if (bytes.find(le.bytes[0]) == std::string_view::npos &&
        (le.length < 2 || bytes.find(le.bytes[1]) == std::string_view::npos))
        return f;
    // Walk the block's lines to the ones holding the two ends.
    std::uint32_t line = 0;
    auto adjust = [&](std::uint32_t at, bool is_end) {
        while (line < b->used) {
            std::size_t len = core::line_length_at(b->memory, b->used, line, le);
            std::uint32_t next = line + static_cast<std::uint32_t>(len);
            std::uint32_t eol =
                next - std::min<std::uint32_t>(le.length, static_cast<std::uint32_t>(len));
            if (b->memory[eol] != le.first()) eol = next; // a last piece without a line end
            if (at < next || (is_end && at == next)) {
                if (at > eol && at < next) return is_end ? eol : next;
                return at;
            }
            line = next;
        }
        return at;
    };
    start = adjust(start, false);
    end = adjust(end, true);
    if (!b->next && end == b->used) {
        // Keep the document's final line end.
        std::uint32_t keep_from = b->used >= le.length ? b->used - le.length : 0;
        if (b->used >= le.length && b->memory[keep_from] == le.first())
            end = std::min(end, keep_from);
    }
    if (end < start) end = start;
    if (start == b->used) {
        // An insertion moved past a line end that closes the block: the next block's first
        // line, or before the document's final line end (the end of the document holds no
        // line to insert into).
        if (b->next) return Found{{b->next, 0}, 0};
        std::uint32_t keep_from = b->used >= le.length ? b->used - le.length : 0;
        if (b->used >= le.length && b->memory[keep_from] == le.first())
            return Found{{f.pos.block, keep_from}, 0};
    }
    return Found{{f.pos.block, start}, end - start};
}

void report_not_found(const SearchState& state, int caption) {
    if (!state.report_not_found) return;
    host().message_box(format_text(txt::NotFound, state.find), search_text(caption),
                       box::IconInformation);
}

// The changed text's bytes just before a place while a replace-all has only collected its
// matches: the bytes before the last match's end are the inserted text's (and what stood
// before the match), the others are the document's own.
class ChangedText {
  public:
    explicit ChangedText(std::string inserted) : inserted_(std::move(inserted)) {}
    // The byte `back` (1 or 2) bytes before p in the changed text; -1 before the block's start.
    int before(core::TextPos p, std::uint32_t back) const {
        if (p.block == end_.block && p.offset < end_.offset + back) {
            const std::uint32_t d = end_.offset + back - p.offset; // 1 or 2 back from end_
            return d <= tail_n_ ? tail_[2 - d] : -1;
        }
        return p.offset >= back ? static_cast<unsigned char>(p.block->memory[p.offset - back]) : -1;
    }
    // A match at `at` of `length` bytes is replaced: the changed text now holds the inserted
    // text where the match stood.
    void replaced(core::TextPos at, std::uint32_t length) {
        int b1 = before(at, 1), b2 = before(at, 2);
        unsigned char t[2];
        std::uint32_t n = 0;
        if (inserted_.size() >= 2) {
            t[0] = static_cast<unsigned char>(inserted_[inserted_.size() - 2]);
            t[1] = static_cast<unsigned char>(inserted_.back());
            n = 2;
        } else if (inserted_.size() == 1) {
            t[1] = static_cast<unsigned char>(inserted_[0]);
            n = b1 < 0 ? 1 : 2;
            t[0] = static_cast<unsigned char>(b1 < 0 ? 0 : b1);
        } else {
            n = b1 < 0 ? 0 : b2 < 0 ? 1 : 2;
            t[1] = static_cast<unsigned char>(b1 < 0 ? 0 : b1);
            t[0] = static_cast<unsigned char>(b2 < 0 ? 0 : b2);
        }
        tail_[0] = t[0];
        tail_[1] = t[1];
        tail_n_ = n;
        end_ = {at.block, at.offset + length};
    }
    // Whether a line starts at p in the changed text, as the search judges it there.
    bool starts_line(core::TextPos p, const core::LineEnd& le) const {
        if (before(p, 1) < 0) return true;
        return before(p, le.length) == static_cast<unsigned char>(le.first());
    }
    const std::string& inserted() const { return inserted_; }

  private:
    std::string inserted_;
    core::TextPos end_{};        // where the last match ended
    unsigned char tail_[2] = {}; // the changed text's last bytes before end_ (tail_[1] last)
    std::uint32_t tail_n_ = 0;   // how many of them there are (fewer at a block's start)
};

// A change-all without questions: the matches are found in the text as it stands and all
// replaced in one pass. After each match the search goes on from the match's end with "^"
// judged on the changed text, which is where and how the loop of single replacements goes on
// after its inserted text, so it finds the same. The loop runs instead (false) where that is
// not certain: a case-blind UTF-8 search folded with the byte before, CR or LF in the find
// text, an empty document, and, found before anything is changed, an empty match, a match
// holding a line-end byte, or one right after a line end's first byte in the changed text (a
// lone one, which may take the match's first byte as its line end).
bool replace_all_at_once(SearchWindow& win, SearchState& state, FindText& finder) {
    core::Document& doc = win.document();
    const core::LineEnd& le = doc.line_end();
    if (!state.change_all || state.confirm || !win.replaces_in_one_pass() ||
        !finder.sees_only_what_follows() || doc.empty() ||
        state.find.find_first_of("\r\n") != std::string::npos)
        return false;
    std::vector<core::TextPos> at;
    std::vector<std::uint32_t> lengths;
    try {
        ChangedText changed(core::in_document_form(state.replace, le));
        const auto first = static_cast<unsigned char>(le.first());
        core::TextPos from = outside_line_end(win.caret(), le);
        for (auto f = finder.search(from, false, le); f;
             f = finder.search_from(from, le, changed.starts_line(from, le))) {
            const std::string_view bytes(f->pos.block->memory + f->pos.offset, f->length);
            if (f->length == 0 || bytes.find_first_of(le.view()) != std::string_view::npos ||
                (le.length == 2 && changed.before(f->pos, 1) == first))
                return false;
            at.push_back(f->pos);
            lengths.push_back(f->length);
            changed.replaced(f->pos, f->length);
            from = after(*f);
        }
    } catch (const std::bad_alloc&) {
        host().message_box(search_text(txt::OutOfMemory), "", box::IconError);
        return true;
    }
    if (at.empty()) {
        report_not_found(state, txt::ReplaceCaption);
        return true;
    }
    auto end = win.replace_each(at, lengths, state.replace);
    if (!end) {
        host().message_box(search_text(txt::OutOfMemory), "", box::IconError);
        return true;
    }
    win.place_caret(*end);
    return true;
}

// Searches from the caret with the state's options and selects what it finds.
bool search_and_select(SearchWindow& win, SearchState& state, int caption) {
    core::Document& doc = win.document();
    std::optional<core::TextPos> caret = win.caret();
    // Stepping over the empty match at the caret goes on with the search, so the caret no
    // longer counts as a line start.
    bool stepped = state.last_empty_match && *state.last_empty_match == *caret;
    if (stepped) {
        caret = state.backwards ? step_back(*caret) : step_forward(*caret);
        if (caret) caret = outside_line_end(*caret, doc.line_end(), state.backwards);
    }
    state.last_empty_match.reset();
    std::optional<Found> f;
    if (caret) {
        f = find_text(doc, state.find, state.regular, {state.match_case, state.backwards}, *caret,
                      nullptr, !stepped);
    } else {
        FindText check(state.find, state.regular, state.match_case, doc.utf8());
        if (!check.ok() && check.regular())
            host().message_box(search_text(txt::CannotCompile), "", box::IconInformation);
    }
    if (!f) {
        report_not_found(state, caption);
        return false;
    }
    win.select_match(f->pos, f->length, state.backwards);
    if (f->length == 0) state.last_empty_match = f->pos;
    return true;
}

} // namespace

ReplaceConfirmer& host_confirm() {
    static HostConfirmer confirmer;
    return confirmer;
}

bool take_selection_as_find_text(SearchWindow& win, SearchState& state) {
    auto sel = win.selection();
    if (!sel || !sel->start.block || sel->start.block != sel->end.block) return false;
    if (sel->end.offset <= sel->start.offset) return false;
    std::uint32_t n = sel->end.offset - sel->start.offset;
    if (n > kMaxFindText) return false;
    std::string_view text(sel->start.block->memory + sel->start.offset, n);
    const core::LineEnd& le = win.document().line_end();
    for (std::size_t i = 0; i < le.length; ++i)
        if (text.find(le.bytes[i]) != std::string_view::npos) return false;
    state.find.assign(text);
    add_to_history(state.search_history, state.find);
    return true;
}

std::vector<std::string> combo_entries(std::string_view current, History& list) {
    std::vector<std::string> out;
    if (!current.empty()) {
        list[0].assign(current);
        out.emplace_back(current);
    }
    for (std::size_t k = 1; k < list.size(); ++k)
        if (!list[k].empty()) out.push_back(list[k]);
    return out;
}

FindDialogStart start_find_dialog(SearchWindow* win, SearchState& state) {
    if (win) take_selection_as_find_text(*win, state);
    FindDialogStart d;
    d.entries = combo_entries(state.find, state.search_history);
    d.text = state.find;
    d.match_case = state.match_case;
    d.regular = state.regular;
    d.search_enabled = !state.find.empty();
    return d;
}

ReplaceDialogStart start_replace_dialog(SearchWindow* win, SearchState& state) {
    open_replace_dialog(win, state);
    ReplaceDialogStart d;
    d.find_entries = combo_entries(state.find, state.search_history);
    d.replace_entries = combo_entries(state.replace, state.replace_history);
    d.find = state.find;
    d.replace = state.replace;
    d.match_case = state.match_case;
    d.backwards = state.backwards;
    d.confirm = state.confirm;
    d.change_all = state.change_all;
    d.regular = state.regular;
    d.ok_enabled = !state.find.empty();
    return d;
}

bool find_from_dialog(SearchWindow* win, SearchState& state, std::string_view text, bool backward) {
    std::string find = cut(text);
    if (find.empty()) return false;
    state.find = find;
    state.backwards = backward;
    bool found = win && search_and_select(*win, state, txt::FindCaption);
    add_to_history(state.search_history, state.find);
    return found;
}

bool repeat_last_find(SearchWindow* win, SearchState& state) {
    if (!win || state.find.empty()) return false;
    win->remove_selection();
    return search_and_select(*win, state, txt::RepeatCaption);
}

void open_replace_dialog(SearchWindow* win, SearchState& state) {
    if (!win) return;
    auto sel = win->selection();
    if (!sel) return;
    take_selection_as_find_text(*win, state);
    win->remove_selection();
    // The caret goes to the selection's start, whichever way the selection was made.
    if (!state.backwards && sel->start.block == sel->end.block) win->place_caret(sel->start);
}

bool accept_replace_dialog(SearchState& state, const ReplaceFields& fields) {
    state.match_case = fields.match_case;
    state.backwards = fields.backwards;
    state.confirm = fields.confirm;
    state.change_all = fields.change_all;
    state.regular = fields.regular;
    std::string find = cut(fields.find), replace = cut(fields.replace);
    if (find.empty()) return false;
    if (replace.empty() &&
        host().message_box(search_text(txt::ConfirmEmpty), search_text(txt::ConfirmCaption),
                           box::OkCancel | box::IconQuestion) != BoxResult::Ok)
        return false;
    state.find = find;
    state.replace = replace;
    add_to_history(state.search_history, find);
    add_to_history(state.replace_history, replace);
    return true;
}

void replace_loop(SearchWindow* win, SearchState& state, ReplaceConfirmer& confirmer) {
    if (!win) return;
    core::Document& doc = win->document();
    if (doc.read_only()) {
        host().status_text(search_text(txt::ReadOnly));
        host().beep();
        return;
    }
    if (state.change_all) state.backwards = false;
    state.last_empty_match.reset();

    FindText finder(state.find, state.regular, state.match_case, win->document().utf8());
    if (!finder.ok()) {
        if (finder.regular())
            host().message_box(search_text(txt::CannotCompile), "", box::IconInformation);
        report_not_found(state, txt::ReplaceCaption);
        return;
    }

    // A change-all without questions is one undo step; each confirmed replacement is its own.
    struct Group {
        SearchWindow* win;
        bool on;
        Group(SearchWindow* w, bool o) : win(w), on(o) {
            if (on) win->begin_group();
        }
        ~Group() {
            if (on) win->end_group();
        }
        Group(const Group&) = delete;
        Group& operator=(const Group&) = delete;
    } group(win, state.change_all && !state.confirm);
    if (replace_all_at_once(*win, state, finder)) return;

    std::optional<core::TextPos> from = win->caret();
    std::optional<core::TextPos> caret_after; // where the caret goes when the loop ends
    bool found_any = false, first_search = true;
    while (from) {
        from = outside_line_end(*from, doc.line_end());
        bool backward = state.backwards;
        auto f = finder.search(*from, backward, doc.line_end(), first_search);
        first_search = false;
        if (!f) {
            if (!found_any) report_not_found(state, txt::ReplaceCaption);
            break;
        }
        found_any = true;
        if (finder.regular()) state.backwards = false;

        ConfirmAnswer answer = ConfirmAnswer::Yes;
        if (state.confirm) {
            win->select_match(f->pos, f->length, backward);
            answer = confirmer.confirm();
        }
        if (answer == ConfirmAnswer::Cancel) {
            caret_after = after(*f);
            break;
        }
        core::TextPos next = after(*f);
        if (answer == ConfirmAnswer::Yes) {
            Found part = replaceable(*f, doc.line_end());
            auto done = win->replace(part.pos, part.length, state.replace);
            if (!done) {
                // The match stays as it was; the user hears why the loop stopped.
                if (state.confirm) win->remove_selection();
                host().message_box(search_text(txt::OutOfMemory), "", box::IconError);
                if (caret_after) win->place_caret(*caret_after);
                return;
            }
            next = done->end;
            // The bytes of the match that were kept (a line end) lie after the new text.
            const std::uint32_t match_end = f->pos.offset + f->length,
                                part_end = part.pos.offset + part.length;
            std::uint32_t kept =
                part.pos.block == f->pos.block && match_end > part_end ? match_end - part_end : 0;
            for (; kept > 0; --kept)
                if (auto on = step_forward(next)) next = *on;
            caret_after = backward ? done->start : done->end;
            if (state.confirm) {
                win->remove_selection();
                win->repaint_line();
            }
        } else {
            caret_after = next;
        }
        if (!state.change_all) break;
        // An empty match was an insertion: go on one byte further so it is not found again.
        from = f->length == 0 ? step_forward(next) : std::optional<core::TextPos>(next);
    }
    if (!caret_after) return;
    if (state.confirm) win->remove_selection();
    win->place_caret(*caret_after);
}

} // namespace vx::search
