// Undo and redo: replaying a document's records through the editing operations.
#include "editor/core/editing.h"
#include "editor/core/whole_text.h"

#include "platform/host/host.h"

#include <algorithm>

namespace vx::core {

DocumentUndo& shared_undo(EditView& view) {
    if (!view.document_undo) {
        for (EditView* other : view.document().views())
            if (other != &view && other->document_undo) {
                view.document_undo = other->document_undo;
                break;
            }
        if (!view.document_undo) view.document_undo = std::make_shared<DocumentUndo>();
    }
    return *view.document_undo;
}

// Replays one record backwards (undoing) or forwards. Positions come from the record;
// false when the text no longer allows it.
bool Editor::replay(UndoRecord& r, bool undoing) {
    // Records hold byte columns (a TABSIZE changed since leaves them true); the caret goes
    // to the cell where the byte now stands. Column blocks hold cells.
    auto at = [&](std::uint32_t line, std::uint32_t col) {
        go_to(line, 1);
        if (view_.current_line_number() != line) return static_cast<LineRecord*>(nullptr);
        view_.set_column(column_of_byte(view_.current_line(), col < 1 ? 0 : col - 1));
        return view_.current_line();
    };
    auto at_cell = [&](std::uint32_t line, std::uint32_t col) { go_to(line, col); };
    // The character of a record of one character (older records hold one byte in `value`).
    auto one = [&](const std::string& text, unsigned char value) {
        return text.empty() ? std::string(1, static_cast<char>(value)) : text;
    };
    bool ok = false;
    switch (r.kind) {
    case UndoKind::InsertChar:
    case UndoKind::DeleteChar: {
        bool remove = (r.kind == UndoKind::InsertChar) == undoing;
        LineRecord* l = at(r.first_line, r.first_column);
        if (!l) return false;
        const std::string ch = one(r.text, r.value);
        const auto n = static_cast<std::uint32_t>(ch.size());
        ok = remove ? l->text && r.first_column - 1 + n <= vis(l) &&
                          l->visible(view_.line_end()).substr(r.first_column - 1, n) == ch &&
                          view_.remove_text(l, r.first_column - 1, n)
                    : view_.insert_text(l, r.first_column - 1, ch);
        // A retyped character leaves the caret after it, as typing does.
        if (ok && !remove) view_.set_column(column_of_byte(l, r.first_column - 1 + n));
        break;
    }
    case UndoKind::Overtype: {
        LineRecord* l = at(r.first_line, r.first_column);
        if (!l || !l->text || r.first_column - 1 >= vis(l)) return false;
        const std::string now = undoing ? one(r.text, r.value) : one(r.before, r.replaced);
        const std::string put = undoing ? one(r.before, r.replaced) : one(r.text, r.value);
        ok = view_.replace_text(l, r.first_column - 1, static_cast<std::uint32_t>(now.size()), put);
        if (ok)
            view_.set_column(
                column_of_byte(l, r.first_column - 1 + static_cast<std::uint32_t>(put.size())));
        break;
    }
    case UndoKind::DeleteStream:
    case UndoKind::PasteStream: {
        bool remove = (r.kind == UndoKind::PasteStream) == undoing;
        LinePos s = locate(r.first_line, r.first_column);
        if (s.line != r.first_line || s.column != r.first_column) return false;
        if (remove) {
            LinePos e = locate(r.second_line, r.second_column);
            if (r.text_in_document && r.text.empty()) {
                std::string t = range_text(s, e);
                TextHash h;
                h.add(t);
                ok = h.value() == r.text_hash && erase_range(s, e);
                if (ok) r.text = std::move(t);
            } else {
                ok = range_text(s, e) == r.text && erase_range(s, e);
            }
        } else {
            ok = insert_raw(s, r.text);
            if (ok && r.text_in_document) std::string().swap(r.text); // in the document again
        }
        if (ok && !in_group_replay_) after_bulk_change();
        at(r.first_line, r.first_column);
        break;
    }
    case UndoKind::NewLine: {
        if (undoing) {
            LineRecord* l = at(r.second_line, 1);
            if (!l) return false;
            if (r.second_column > 1 && !view_.remove_text(l, 0, r.second_column - 1)) return false;
            LineRecord* up = at(r.first_line, 1);
            ok = up && view_.join_lines(up);
            at(r.first_line, r.first_column);
        } else {
            LineRecord* l = at(r.first_line, r.first_column);
            if (!l) return false;
            std::uint32_t c = l->text ? std::min(r.first_column, vis(l) + 1) : 1;
            LineRecord* nr = view_.split_line(l, c - 1);
            ok = nr != nullptr;
            if (ok && r.second_column > 1)
                ok = view_.insert_text(
                    nr, 0, r.text.empty() ? std::string(r.second_column - 1, ' ') : r.text);
            at(r.second_line, r.second_column);
        }
        break;
    }
    case UndoKind::JoinLines: {
        LineRecord* l = at(r.first_line, r.first_column);
        if (!l) return false;
        if (undoing) {
            ok = l->text && r.first_column - 1 <= vis(l) &&
                 view_.split_line(l, r.first_column - 1) != nullptr;
            // As New line does: the caret goes to the start of the lower line.
            if (ok) at(r.first_line + 1, 1);
        } else {
            ok = view_.join_lines(l);
        }
        break;
    }
    case UndoKind::DeleteColumn:
    case UndoKind::PasteColumn: {
        if (undoing) {
            ok = replace_lines(r.first_line, r.second_line, r.before);
            if (ok && !in_group_replay_) after_bulk_change();
        } else if (r.kind == UndoKind::DeleteColumn) {
            ok = column_delete(r.first_line, r.second_line, r.first_column, r.second_column);
        } else {
            at_cell(r.first_line, r.first_column);
            bool was = view_.insert_mode();
            view_.set_insert_mode(r.value == 0);
            ok = column_paste(r.text);
            view_.set_insert_mode(was);
        }
        at_cell(r.first_line, r.first_column);
        break;
    }
    case UndoKind::Group:
        ok = replay_group(r, undoing);
        break;
    case UndoKind::Substitute:
        ok = apply_substitute(r, undoing);
        if (!ok) return false;
        cursor_to_substitution(r, undoing);
        if (!in_group_replay_) after_bulk_change();
        break;
    case UndoKind::Reload:
        ok = put_whole_text(view_, reload_side(r, undoing));
        if (ok) after_bulk_change();
        break;
    case UndoKind::Unused:
        return false;
    }
    if (ok && undoing && r.from_empty) empty_if_bare_line_end();
    return ok;
}

// The parts go back last first, or again first first: each one's positions hold for the text
// as it stood when it was made. The lines are counted and the store checked once, at the end.
bool Editor::replay_group(UndoRecord& r, bool undoing) {
    bool outer = !in_group_replay_;
    in_group_replay_ = true;
    bool ok = true;
    const std::size_t n = r.parts.size();
    for (std::size_t i = 0; i < n && ok; ++i)
        ok = replay(r.parts[undoing ? n - 1 - i : i], undoing);
    if (outer) {
        in_group_replay_ = false;
        after_bulk_change();
    }
    return ok;
}

bool Editor::undo() {
    if (!start_edit()) return false;
    UndoHistory& h = undo_->history;
    if (!h.can_undo()) return false;
    clear_selection();
    replaying_ = true;
    bool ok = true;
    for (;;) {
        UndoRecord* r = h.next_undo();
        bool joined = r->joined;
        if (!replay(*r, true)) {
            ok = false;
            break;
        }
        h.step_back();
        if (!joined || !h.can_undo()) break;
    }
    replaying_ = false;
    // A record that no longer fits the text would put every later one out of step.
    if (!ok) h.clear();
    view_.document().set_modified(!h.at_saved());
    host().repaint(&view_);
    return ok;
}

bool Editor::redo() {
    if (!start_edit()) return false;
    UndoHistory& h = undo_->history;
    if (!h.can_redo()) return false;
    clear_selection();
    replaying_ = true;
    bool ok = true;
    do {
        if (!replay(*h.next_redo(), false)) {
            ok = false;
            break;
        }
        h.step_forward();
    } while (h.can_redo() && h.next_redo()->joined);
    replaying_ = false;
    if (!ok) h.clear();
    view_.document().set_modified(!h.at_saved());
    host().repaint(&view_);
    return ok;
}

} // namespace vx::core
