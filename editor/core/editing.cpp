// Typing, new lines, deleting and joining, tabs and word wrap at a window's cursor.
#include "editor/core/editing.h"

#include "editor/core/clipboard_text.h"
#include "editor/core/editing_texts.h"
#include "editor/resources/texts.h"
#include "platform/host/host.h"

#include <algorithm>

namespace vx::core {

Editor::Editor(EditView& view, const EditOptions& options)
    : view_(view), opt_(options), heap_(&shared_undo_heap(view)) {}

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
    if (step_depth_ > 0) {
        r.joined = step_recorded_;
        step_recorded_ = true;
    }
    heap_->history.append(std::move(r));
}

void Editor::record_padding(std::uint32_t line, std::uint32_t from_col, std::uint32_t to_col) {
    UndoRecord r;
    r.kind = UndoKind::PasteStream;
    r.first_line = r.second_line = line;
    r.first_column = from_col;
    r.second_column = to_col;
    r.text.assign(to_col - from_col, ' ');
    record(std::move(r));
}

// Pads the cursor's line with spaces up to the cursor; an empty document gets its text.
bool Editor::pad_cursor_line() {
    LineRecord* r = view_.current_line();
    bool was_empty = !r->text;
    std::uint32_t v = was_empty ? 0 : vis(r);
    std::uint32_t col = view_.column();
    if (col - 1 <= v) return true; // also column 1 of an empty document
    if (!view_.insert_text(r, col - 1, {})) return false;
    UndoRecord rec;
    rec.kind = UndoKind::PasteStream;
    rec.first_line = rec.second_line = view_.current_line_number();
    rec.first_column = v + 1;
    rec.second_column = col;
    rec.text.assign(col - 1 - v, ' ');
    rec.from_empty = was_empty;
    record(std::move(rec));
    return true;
}

bool Editor::type_byte(unsigned char c) {
    LineRecord* r = view_.current_line();
    std::uint32_t col = view_.column();
    std::uint32_t line = view_.current_line_number();
    bool was_empty = !r->text;
    std::uint32_t v = was_empty ? 0 : vis(r);
    if (!view_.insert_mode() && col - 1 < v) {
        // Overtype inside the text replaces one byte in place, in the block and the copy.
        auto old = static_cast<unsigned char>(r->text[col - 1]);
        if (!view_.replace_text(r, col - 1, 1, std::string_view(reinterpret_cast<char*>(&c), 1)))
            return false;
        UndoRecord rec;
        rec.kind = UndoKind::Overtype;
        rec.first_line = line;
        rec.first_column = col;
        rec.value = c;
        rec.replaced = old;
        record(std::move(rec));
    } else {
        // Insert mode, or overtype at or past the end of the text: the byte is inserted, so
        // undoing it restores the line exactly.
        if (col >= kMaxColumn && col - 1 < v) {
            // The caret cannot pass the last column: a byte inserted there would land in front
            // of the one typed before it.
            host().beep();
            return false;
        }
        Step step(*this);
        if (!pad_cursor_line()) return false;
        r = view_.current_line();
        bool made_text = was_empty && r->text == nullptr;
        if (!view_.insert_text(r, col - 1, std::string_view(reinterpret_cast<char*>(&c), 1)))
            return false;
        UndoRecord rec;
        rec.kind = UndoKind::InsertChar;
        rec.first_line = line;
        rec.first_column = col;
        rec.value = c;
        rec.from_empty = made_text;
        record(std::move(rec));
    }
    view_.set_column(static_cast<std::uint16_t>(std::min<std::uint32_t>(col + 1, kMaxColumn)));
    return true;
}

bool Editor::insert_char(unsigned char c, bool redraw) {
    if (c == 0) return false;
    if (!start_edit()) return false;
    if (sel_.exists) {
        sel_.cut_mode = true;
        delete_selection();
        sel_.cut_mode = false;
        clear_selection();
    }
    // A line end is never typed as a byte: it makes a New line, so the cache stays true.
    if (c == '\r' || c == '\n') return new_line();
    // The store holds no tabs (columns are bytes): a tab typed as a byte is the Tab key.
    if (c == '\t') return tab();
    if (!type_byte(c)) return false;
    if (opt_.word_wrap) word_wrap_check();
    if (redraw || replaying_) host().repaint(&view_);
    return true;
}

bool Editor::split_at_cursor(bool indent, bool record_it) {
    LineRecord* r = view_.current_line();
    std::uint32_t line = view_.current_line_number();
    std::uint32_t col = view_.column();
    bool was_empty = !r->text;
    std::uint32_t v = was_empty ? 0 : vis(r);
    std::uint32_t c = std::min(col, v + 1);
    std::uint32_t spaces = 0;
    if (indent && !was_empty) {
        std::string_view t = r->visible(view_.line_end());
        while (spaces < t.size() && t[spaces] == ' ')
            ++spaces;
        spaces = std::min(spaces, c - 1);
    }
    LineRecord* nr = view_.split_line(r, c - 1);
    if (!nr) return false;
    view_.move_current(1);
    if (spaces && !view_.insert_text(view_.current_line(), 0, std::string(spaces, ' '))) spaces = 0;
    view_.set_column(static_cast<std::uint16_t>(spaces + 1));
    if (record_it) {
        UndoRecord rec;
        rec.kind = UndoKind::NewLine;
        rec.first_line = line;
        rec.first_column = col;
        rec.second_line = line + 1;
        rec.second_column = spaces + 1;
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
    std::uint32_t col = view_.column();
    std::uint32_t line = view_.current_line_number();
    if (col - 1 > v) return pad_cursor_line();
    if (col - 1 == v) return join_at(line);
    auto ch = static_cast<unsigned char>(r->text[col - 1]);
    if (!view_.remove_text(r, col - 1, 1)) return false;
    UndoRecord rec;
    rec.kind = UndoKind::DeleteChar;
    rec.first_line = line;
    rec.first_column = col;
    rec.value = ch;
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
    std::uint16_t old_col = view_.column();
    view_.move_current(-1);
    view_.set_column(static_cast<std::uint16_t>(std::min<std::uint32_t>(vis(p) + 1, kMaxColumn)));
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
    view_.set_column(view_.column() - 1);
    bool ok = view_.column() - 1u >= v ? pad_cursor_line() : delete_at_cursor();
    if (ok) host().repaint(&view_);
    return ok;
}

bool Editor::tab() {
    if (!start_edit()) return false;
    if (sel_.exists) return sel_.column ? false : block_indent(false);
    auto t = static_cast<std::uint32_t>(opt_.tab());
    std::uint32_t n = t - (view_.column() - 1u) % t;
    bool was = view_.insert_mode();
    view_.set_insert_mode(true);
    bool ok = true;
    for (std::uint32_t i = 0; i < n && ok; ++i)
        ok = type_byte(' ');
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
    view_.set_column(static_cast<std::uint16_t>(b <= 0 ? 1 : b + 1));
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
    bool ok = true;
    {
        Step step(*this);
        for (std::uint32_t l = s.line; l <= last && ok; ++l) {
            go_to(l, 1);
            LineRecord* r = view_.current_line();
            UndoRecord rec;
            rec.first_line = rec.second_line = l;
            rec.first_column = 1;
            if (!outdent) {
                rec.from_empty = !r->text;
                ok = view_.insert_text(r, 0, std::string(t, ' '));
                rec.kind = UndoKind::PasteStream;
                rec.second_column = t + 1;
                rec.text.assign(t, ' ');
            } else {
                std::string_view txt = r->visible(view_.line_end());
                std::uint32_t k = 0;
                while (k < t && k < txt.size() && txt[k] == ' ')
                    ++k;
                if (k == 0) continue;
                ok = view_.remove_text(r, 0, k);
                rec.kind = UndoKind::DeleteStream;
                rec.second_column = k + 1;
                rec.text.assign(k, ' ');
            }
            if (ok) record(std::move(rec));
        }
    }
    // The selection keeps its lines and columns; the cursor goes back to its place.
    if (anchor_first) {
        sel_.anchor_line = s.line;
        sel_.anchor_column = s.column;
        sel_.end_line = e.line;
        sel_.end_column = e.column;
    } else {
        sel_.anchor_line = e.line;
        sel_.anchor_column = e.column;
        sel_.end_line = s.line;
        sel_.end_column = s.column;
    }
    go_to(cur_line, cur_col);
    host().repaint(&view_);
    return ok;
}

bool Editor::insert_string(std::string_view s) {
    if (!start_edit()) return false;
    clear_selection();
    bool lf_cr = starts_lf_cr(s);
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
            ok = type_byte(c);
            if (ok && opt_.word_wrap) word_wrap_check();
        }
    }
    host().repaint(&view_);
    return ok;
}

void Editor::word_wrap_check() {
    if (replaying_ || !opt_.word_wrap) return;
    std::uint32_t w = view_.wrap_column();
    std::uint32_t c = view_.column();
    if (c <= w) return;
    std::string_view t = view_.current_line()->visible(view_.line_end());
    long i = static_cast<long>(c) - 2;
    if (i >= static_cast<long>(t.size())) i = static_cast<long>(t.size()) - 1;
    while (i >= 0 &&
           (t[static_cast<std::size_t>(i)] == ' ' || t[static_cast<std::size_t>(i)] == '\t'))
        --i;
    while (i >= 0 && t[static_cast<std::size_t>(i)] != ' ')
        --i;
    auto start = static_cast<std::uint32_t>(i + 2);
    if (start <= 1) return; // one word from column 1: the line is not broken
    view_.set_column(static_cast<std::uint16_t>(start));
    if (!split_at_cursor(opt_.auto_indent, true)) {
        view_.set_column(static_cast<std::uint16_t>(c));
        return;
    }
    view_.set_column(view_.column() + (c - start));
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
    view_.set_column(static_cast<std::uint16_t>(std::clamp<std::uint32_t>(column, 1, kMaxColumn)));
}

} // namespace vx::core
