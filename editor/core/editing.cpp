// Typing, new lines, deleting and joining, tabs and word wrap at a window's cursor.
#include "editor/core/editing.h"

#include "editor/core/clipboard_text.h"
#include "editor/core/editing_texts.h"
#include "editor/resources/texts.h"
#include "platform/host/host.h"

#include <algorithm>
#include <new>
#include <utility>

namespace vx::core {

Editor::Editor(EditView& view, const EditOptions& options)
    : view_(view), opt_(options), undo_(&shared_undo(view)) {}

void Editor::sync_view() {
    view_.ensure_fresh();
}

bool Editor::start_edit() {
    sync_view();
    if (!view_.current_line()) return false;
    if (view_.document().read_only()) {
        host().status_text(vx::text(edit_text::ReadOnly));
        host().beep();
        return false;
    }
    return true;
}

void Editor::record(UndoRecord r) {
    if (replaying_) return;
    if (group_depth_ > 0) {
        try {
            group_.push_back(std::move(r));
        } catch (const std::bad_alloc&) {
            group_failed_ = true;
        }
        return;
    }
    if (step_depth_ > 0) {
        r.joined = step_recorded_;
        step_recorded_ = true;
    }
    undo_->history.append(std::move(r));
}

void Editor::end_group() {
    if (group_depth_ == 0 || --group_depth_ > 0) return;
    std::vector<UndoRecord> parts = std::move(group_);
    group_.clear();
    if (std::exchange(group_failed_, false)) {
        // Part of the change is missing from the group: undoing it would not give the text back.
        undo_->history.clear();
        return;
    }
    if (parts.empty()) return;
    if (parts.size() == 1) {
        parts[0].joined = false;
        record(std::move(parts[0]));
        return;
    }
    UndoRecord g;
    g.kind = UndoKind::Group;
    g.parts = std::move(parts);
    record(std::move(g));
}

CellRules Editor::rules() const {
    return {static_cast<std::uint32_t>(opt_.tab()), view_.document().utf8()};
}

std::uint32_t Editor::byte_of_column(const LineRecord* r, std::uint32_t column) const {
    std::string_view t = r && r->text ? r->visible(view_.line_end()) : std::string_view();
    const CellRules cr = rules();
    return byte_of_cell(t, column < 1 ? 0 : column - 1u, cr, Snap::Before, &view_.cell_index(r, cr))
        .byte;
}

std::uint32_t Editor::column_of_byte(const LineRecord* r, std::uint32_t at) const {
    std::string_view t = r && r->text ? r->visible(view_.line_end()) : std::string_view();
    const CellRules cr = rules();
    return static_cast<std::uint32_t>(cell_of_byte(t, at, cr, &view_.cell_index(r, cr)) + 1);
}

std::uint32_t Editor::cursor_byte() const {
    return byte_of_column(view_.current_line(), static_cast<std::uint32_t>(view_.column()));
}

// Pads the cursor's line with spaces up to the cursor; an empty document gets its text.
bool Editor::pad_cursor_line() {
    LineRecord* r = view_.current_line();
    bool was_empty = !r->text;
    std::uint32_t v = was_empty ? 0 : vis(r);
    std::uint32_t at = cursor_byte(); // past the text: one byte of padding per cell
    if (at <= v) return true;         // also column 1 of an empty document
    if (!view_.insert_text(r, at, {})) return false;
    UndoRecord rec;
    rec.kind = UndoKind::PasteStream;
    rec.first_line = rec.second_line = view_.current_line_number();
    rec.first_column = v + 1;
    rec.second_column = at + 1;
    rec.text.assign(at - v, ' ');
    rec.from_empty = was_empty;
    record(std::move(rec));
    return true;
}

// Types one whole character (1 to 4 bytes) at the cursor.
bool Editor::type_text(std::string_view ch) {
    LineRecord* r = view_.current_line();
    std::uint32_t line = view_.current_line_number();
    bool was_empty = !r->text;
    std::uint32_t v = was_empty ? 0 : vis(r);
    std::uint32_t at = cursor_byte();
    if (!view_.insert_mode() && at < v) {
        // Overtype replaces the whole unit at the caret: a tab, a wide character or a
        // character with its marks gives way to the one typed.
        std::uint32_t len = next_edge(r->visible(view_.line_end()), at, rules()) - at;
        std::string old(r->text + at, len);
        if (!view_.replace_text(r, at, len, ch)) return false;
        UndoRecord rec;
        rec.kind = UndoKind::Overtype;
        rec.first_line = line;
        rec.first_column = at + 1;
        rec.value = static_cast<unsigned char>(ch[0]);
        rec.replaced = static_cast<unsigned char>(old[0]);
        rec.text = std::string(ch);
        rec.before = std::move(old);
        record(std::move(rec));
    } else {
        // Insert mode, or overtype at or past the end of the text: the character is
        // inserted, so undoing it restores the line exactly.
        if (view_.column() >= kMaxColumn && at < v) {
            // The caret cannot pass the last column: a character inserted there would land in
            // front of the one typed before it.
            host().beep();
            return false;
        }
        Step step(*this);
        if (!pad_cursor_line()) return false;
        r = view_.current_line();
        bool made_text = was_empty && r->text == nullptr;
        if (!view_.insert_text(r, at, ch)) return false;
        UndoRecord rec;
        rec.kind = UndoKind::InsertChar;
        rec.first_line = line;
        rec.first_column = at + 1;
        rec.value = static_cast<unsigned char>(ch[0]);
        rec.text = std::string(ch);
        rec.from_empty = made_text;
        record(std::move(rec));
    }
    view_.set_column(
        column_of_byte(view_.current_line(), at + static_cast<std::uint32_t>(ch.size())));
    return true;
}

bool Editor::append_typed(std::string_view plain) {
    LineRecord* r = view_.current_line();
    if (plain.empty() || opt_.word_wrap || !r || !r->text) return false;
    const std::uint32_t v = vis(r);
    if (cursor_byte() != v ||
        view_.column() + static_cast<std::int64_t>(plain.size()) >= kMaxColumn)
        return false;
    const std::uint32_t line = view_.current_line_number();
    if (!view_.insert_text(r, v, plain)) return false;
    // The records the characters typed one at a time would leave: one step each.
    for (std::uint32_t k = 0; k < plain.size(); ++k) {
        Step step(*this);
        UndoRecord rec;
        rec.kind = UndoKind::InsertChar;
        rec.first_line = line;
        rec.first_column = v + k + 1;
        rec.value = static_cast<unsigned char>(plain[k]);
        rec.text = std::string(plain.substr(k, 1));
        record(std::move(rec));
    }
    view_.set_column(
        column_of_byte(view_.current_line(), v + static_cast<std::uint32_t>(plain.size())));
    return true;
}

bool Editor::insert_char(unsigned char c, bool redraw) {
    return insert_char(std::string_view(reinterpret_cast<const char*>(&c), 1), redraw);
}

bool Editor::insert_char(std::string_view ch, bool redraw) {
    if (ch.empty() || ch[0] == 0) return false;
    if (!start_edit()) return false;
    if (sel_.exists) {
        sel_.cut_mode = true;
        delete_selection();
        sel_.cut_mode = false;
        clear_selection();
    }
    // A line end is never typed as a byte: it makes a New line, so the cache stays true.
    if (ch[0] == '\r' || ch[0] == '\n') return new_line();
    // A tab typed as a byte is the Tab key.
    if (ch[0] == '\t') return tab();
    if (!type_text(ch)) return false;
    if (opt_.word_wrap) word_wrap_check();
    if (redraw || replaying_) host().repaint(&view_);
    return true;
}

bool Editor::split_at_cursor(bool indent, bool record_it) {
    LineRecord* r = view_.current_line();
    std::uint32_t line = view_.current_line_number();
    bool was_empty = !r->text;
    std::uint32_t v = was_empty ? 0 : vis(r);
    std::uint32_t at = std::min(cursor_byte(), v);
    std::string lead; // the previous line's indentation bytes, as far as the cursor
    if (indent && !was_empty) {
        std::string_view t = r->visible(view_.line_end());
        std::size_t n = 0;
        while (n < t.size() && n < at && (t[n] == ' ' || t[n] == '\t'))
            ++n;
        lead.assign(t.substr(0, n));
    }
    LineRecord* nr = view_.split_line(r, at);
    if (!nr) return false;
    view_.move_current(1);
    if (!lead.empty() && !view_.insert_text(view_.current_line(), 0, lead)) lead.clear();
    view_.set_column(column_of_byte(view_.current_line(), static_cast<std::uint32_t>(lead.size())));
    if (record_it) {
        UndoRecord rec;
        rec.kind = UndoKind::NewLine;
        rec.first_line = line;
        rec.first_column = at + 1;
        rec.second_line = line + 1;
        rec.second_column = static_cast<std::uint32_t>(lead.size()) + 1;
        rec.text = lead;
        rec.from_empty = was_empty;
        record(std::move(rec));
    }
    return true;
}

bool Editor::new_line() {
    if (!start_edit()) return false;
    if (!split_at_cursor(opt_.auto_indent, true)) return false;
    host().repaint(&view_);
    return true;
}

bool Editor::delete_at_cursor() {
    LineRecord* r = view_.current_line();
    if (!r->text) return false;
    std::uint32_t v = vis(r);
    std::uint32_t at = cursor_byte();
    std::uint32_t line = view_.current_line_number();
    if (at > v) return pad_cursor_line();
    if (at == v) return join_at(line);
    // The whole unit goes: a character with its marks, a tab, an escaped byte.
    std::uint32_t len = next_edge(r->visible(view_.line_end()), at, rules()) - at;
    std::string gone(r->text + at, len);
    if (!view_.remove_text(r, at, len)) return false;
    view_.set_column(column_of_byte(r, at));
    UndoRecord rec;
    rec.kind = UndoKind::DeleteChar;
    rec.first_line = line;
    rec.first_column = at + 1;
    rec.value = static_cast<unsigned char>(gone[0]);
    rec.text = std::move(gone);
    record(std::move(rec));
    return true;
}

// Joins the next line to the cursor's line, the cursor standing at the end of its text.
bool Editor::join_at(std::uint32_t line) {
    LineRecord* r = view_.current_line();
    std::uint32_t point = vis(r) + 1;
    if (!view_.join_lines(r)) return false;
    UndoRecord rec;
    rec.kind = UndoKind::JoinLines;
    rec.first_line = line;
    rec.first_column = point;
    record(std::move(rec));
    return true;
}

bool Editor::delete_char() {
    if (!start_edit()) return false;
    if (sel_.exists) return delete_selection();
    bool ok = delete_at_cursor();
    if (ok) host().repaint(&view_);
    return ok;
}

bool Editor::join_with_previous() {
    if (!start_edit()) return false;
    LineRecord* r = view_.current_line();
    if (!r->text || view_.current_line_number() == 1) return false;
    LineRecord* p = view_.prev_line(r);
    if (!p) return false;
    int old_col = view_.column();
    view_.move_current(-1);
    view_.set_column(column_of_byte(p, vis(p)));
    if (!join_at(view_.current_line_number())) {
        view_.move_current(1);
        view_.set_column(old_col);
        return false;
    }
    host().repaint(&view_);
    return true;
}

bool Editor::backspace() {
    if (!start_edit()) return false;
    if (sel_.exists) {
        sel_.cut_mode = true;
        bool ok = delete_selection();
        sel_.cut_mode = false;
        return ok;
    }
    if (view_.column() == 1) return join_with_previous();
    LineRecord* r = view_.current_line();
    if (!r->text) return false;
    std::uint32_t v = vis(r);
    std::uint32_t at = cursor_byte();
    bool ok;
    if (at > v) {
        // Past the text the caret steps back one cell, and the line is padded up to it.
        view_.set_column(view_.column() - 1);
        ok = cursor_byte() > v ? pad_cursor_line() : true;
    } else {
        std::uint32_t before = prev_edge(r->visible(view_.line_end()), at, rules());
        view_.set_column(column_of_byte(r, before));
        ok = delete_at_cursor();
    }
    if (ok) host().repaint(&view_);
    return ok;
}

bool Editor::tab_inserts_tab() const {
    return opt_.tab_chars || view_.document().tab_key_inserts_tab();
}

bool Editor::tab() {
    if (!start_edit()) return false;
    if (sel_.exists) return sel_.column ? false : block_indent(false);
    bool was = view_.insert_mode();
    view_.set_insert_mode(true);
    bool ok = true;
    if (tab_inserts_tab()) {
        ok = type_text("\t");
    } else {
        // Spaces to the next tab stop, counted in cells.
        auto t = static_cast<std::uint32_t>(opt_.tab());
        std::uint32_t n = t - (static_cast<std::uint32_t>(view_.column()) - 1u) % t;
        for (std::uint32_t i = 0; i < n && ok; ++i)
            ok = type_text(" ");
    }
    view_.set_insert_mode(was);
    host().repaint(&view_);
    return ok;
}

bool Editor::back_tab() {
    sync_view();
    if (sel_.exists) {
        if (sel_.column || !start_edit()) return false;
        return block_indent(true);
    }
    auto t = static_cast<int>(opt_.tab());
    int b = view_.column() - 1;
    b = b % t ? b / t * t : b - t;
    // The previous tab stop, or the start of the unit (a wide character) that covers it.
    view_.set_column(b <= 0 ? 1 : b + 1);
    view_.set_column(column_of_byte(view_.current_line(), cursor_byte()));
    return true;
}

bool Editor::block_indent(bool outdent) {
    auto range = stream_range();
    if (!range) return false;
    auto [s, e] = *range;
    bool anchor_first = sel_.anchor_line < sel_.end_line || (sel_.anchor_line == sel_.end_line &&
                                                             sel_.anchor_column <= sel_.end_column);
    std::uint32_t last = (e.column == 1 && e.line > s.line) ? e.line - 1 : e.line;
    std::uint32_t cur_line = view_.current_line_number(), cur_col = view_.column();
    auto t = static_cast<std::uint32_t>(opt_.tab());
    // Indent inserts what the Tab key would at column 1: a tab, or spaces to the first stop.
    const std::string indent = tab_inserts_tab() ? std::string("\t") : std::string(t, ' ');
    bool ok = true;
    {
        // One undo record however many lines: a long indent would otherwise fill the history.
        begin_group();
        for (std::uint32_t l = s.line; l <= last && ok; ++l) {
            go_to(l, 1);
            LineRecord* r = view_.current_line();
            UndoRecord rec;
            rec.first_line = rec.second_line = l;
            rec.first_column = 1;
            if (!outdent) {
                rec.from_empty = !r->text;
                ok = view_.insert_text(r, 0, indent);
                rec.kind = UndoKind::PasteStream;
                rec.second_column = static_cast<std::uint32_t>(indent.size()) + 1;
                rec.text = indent;
            } else {
                // Up to a tab stop's worth of leading spaces, or one leading tab.
                std::string_view txt = r->visible(view_.line_end());
                std::uint32_t k = 0;
                if (!txt.empty() && txt[0] == '\t') {
                    k = 1;
                } else {
                    while (k < t && k < txt.size() && txt[k] == ' ')
                        ++k;
                }
                if (k == 0) continue;
                rec.text.assign(txt.substr(0, k));
                ok = view_.remove_text(r, 0, k);
                rec.kind = UndoKind::DeleteStream;
                rec.second_column = k + 1;
            }
            if (ok) record(std::move(rec));
        }
        end_group();
    }
    // The selection keeps its lines and columns; the cursor goes back to its place.
    if (anchor_first) {
        sel_.anchor_line = s.line;
        sel_.anchor_column = s.cell_column;
        sel_.end_line = e.line;
        sel_.end_column = e.cell_column;
    } else {
        sel_.anchor_line = e.line;
        sel_.anchor_column = e.cell_column;
        sel_.end_line = s.line;
        sel_.end_column = s.cell_column;
    }
    go_to(cur_line, cur_col);
    host().repaint(&view_);
    return ok;
}

bool Editor::insert_string(std::string_view s) {
    if (!start_edit()) return false;
    clear_selection();
    bool lf_cr = starts_lf_cr(s);
    const bool utf8 = view_.document().utf8();
    bool ok = true;
    for (std::size_t i = 0; i < s.size() && ok; ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c == 0) break;
        if (c == 8) {
            ok = backspace();
        } else if (c == 27) {
            continue;
        } else if (c == '\t') {
            ok = tab();
        } else if (std::size_t n = outside_line_end_at(s, i, lf_cr)) {
            ok = new_line();
            i += n - 1;
        } else {
            // Plain characters that go at the end of the line go in at once.
            auto plain_end = [&](std::size_t from) {
                while (from < s.size() && s[from] >= 0x20 && s[from] < 0x7F)
                    ++from;
                return from;
            };
            if (std::size_t run = plain_end(i); run > i && append_typed(s.substr(i, run - i))) {
                i = run - 1;
                continue;
            }
            // Under UTF-8 a whole character goes in at once (a byte of none goes alone).
            std::size_t len =
                utf8 && c >= 0x80 ? std::max<std::size_t>(decode_utf8(s, i).length, 1) : 1;
            ok = type_text(s.substr(i, len));
            i += len - 1;
            if (ok && opt_.word_wrap) word_wrap_check();
            // The cursor may be at the end now (past it, the line was padded).
            if (std::size_t run = plain_end(i + 1);
                ok && run > i + 1 && append_typed(s.substr(i + 1, run - i - 1)))
                i = run - 1;
        }
    }
    host().repaint(&view_);
    return ok;
}

void Editor::word_wrap_check() {
    if (replaying_ || !opt_.word_wrap) return;
    std::uint32_t w = view_.wrap_column();
    auto c = static_cast<std::uint32_t>(view_.column());
    if (c <= w) return;
    // The break goes before the word that holds the cursor's byte, found in bytes (blanks
    // are single bytes in every character set); the columns are cells.
    std::string_view t = view_.current_line()->visible(view_.line_end());
    std::uint32_t cur = cursor_byte();
    long i = static_cast<long>(cur) - 1;
    if (i >= static_cast<long>(t.size())) i = static_cast<long>(t.size()) - 1;
    while (i >= 0 &&
           (t[static_cast<std::size_t>(i)] == ' ' || t[static_cast<std::size_t>(i)] == '\t'))
        --i;
    while (i >= 0 && t[static_cast<std::size_t>(i)] != ' ')
        --i;
    auto start = static_cast<std::uint32_t>(i + 1); // the word's first byte
    if (start == 0) return; // one word from column 1: the line is not broken
    const std::uint32_t start_col = column_of_byte(view_.current_line(), start);
    const std::uint32_t cells_after = c - start_col; // the cursor's cells past the word's start
    view_.set_column(start_col);
    if (!split_at_cursor(opt_.auto_indent, true)) {
        view_.set_column(c);
        return;
    }
    view_.set_column(view_.column() + cells_after);
    host().repaint(&view_);
}

void Editor::go_to(std::uint32_t line, std::uint32_t column) {
    sync_view();
    if (line < 1) line = 1;
    std::int64_t d = static_cast<std::int64_t>(line) - view_.current_line_number();
    if (d > -static_cast<std::int64_t>(kCacheTrimLines) &&
        d < static_cast<std::int64_t>(kCacheTrimLines)) {
        view_.move_current(d);
    } else {
        std::uint32_t row = view_.current_line_number() >= view_.top_line_number()
                                ? view_.current_line_number() - view_.top_line_number()
                                : 0;
        LinePos p = locate(line, 1);
        place_after_rebuild(p.block, p.block_first, p.line, 1, row);
    }
    view_.set_column(column); // clamped to 1 … kMaxColumn
}

} // namespace vx::core
