// Copy, cut, delete and paste of the selection and of whole lines, through the clipboard.
#include "editor/core/editing.h"

#include "editor/core/clipboard_text.h"
#include "editor/core/column_block.h"
#include "editor/core/editing_texts.h"
#include "editor/resources/texts.h"
#include "platform/host/codepage.h"
#include "platform/host/host.h"

#include <algorithm>
#include <new>
#include <utility>

namespace vx::core {

namespace {

void info_box(int text, int caption) {
    host().message_box(vx::text(text), vx::text(caption), box::Ok | box::IconInformation);
}

// The clipboard carries UTF-8; each document's text goes through its own character set.
bool to_clipboard(const Document& doc, std::string_view bytes) {
    // False covers any refusal by the host; copy turns it into the out-of-memory box, while
    // cut_line stops before it deletes.
    return host().set_clipboard_text(codepage::to_utf8(doc.page(), bytes));
}

} // namespace

// Reads the text of a given selection by putting it in sel_ for the one call that selected_text
// needs, then restoring the current one. The clipboard is not touched; the result is the UTF-8
// form of the text, or nothing when selected_text finds none.
std::optional<std::string> Editor::clipboard_text_of(const Selection& selection) {
    const Selection now = std::exchange(sel_, selection);
    std::optional<std::string> t = selected_text();
    sel_ = now;
    if (t) *t = codepage::to_utf8(view_.document().page(), *t);
    return t;
}

// Succeeds only when the text has reached the clipboard, which is what lets cut delete afterwards.
// The selection itself is left as it was; clearing it is up to the caller.
bool Editor::copy() {
    sync_view();
    if (!has_selected_text()) {
        // cut_mode changes nothing here but the wording of the message, since cut comes through
        // this method too.
        if (sel_.cut_mode)
            info_box(edit_text::NothingSelectedToCut, edit_text::EditCutCaption);
        else
            info_box(edit_text::NothingSelectedToCopy, edit_text::EditCopyCaption);
        return false;
    }
    bool ok;
    if (sel_.column) {
        std::optional<std::string> t = selected_text();
        ok = t && to_clipboard(view_.document(), *t);
    } else {
        // A stream goes from the blocks into the clipboard's buffer, converted once on the way.
        const std::pair<LinePos, LinePos> range = *stream_range();
        // The range is dereferenced without a test because has_selected_text has already ruled out
        // an empty selection.
        const LinePos &s = range.first, &e = range.second;
        const codepage::Page page = view_.document().page();
        std::size_t size = 0;
        // The first pass adds up the UTF-8 size, the second writes into a buffer of that size.
        // Both must walk the same range with the same page, or the bytes written would not match
        // the room asked for.
        each_piece(s, e, [&](std::string_view piece) { size += codepage::utf8_size(page, piece); });
        ok = host().fill_clipboard(size, [&](char* out) {
            each_piece(s, e, [&](std::string_view piece) {
                // The call returns the position after what it wrote, so the next piece follows
                // directly.
                out = codepage::to_utf8_into(page, piece, out);
            });
        });
    }
    if (!ok) {
        host().message_box(vx::text(edit_text::OutOfMemory), {}, box::Ok | box::IconError);
        return false;
    }
    return true;
}

bool Editor::cut() {
    // A read-only document's selection still reaches the clipboard; the delete refuses.
    sel_.cut_mode = true;
    // The delete runs only after a successful copy, so text that did not reach the clipboard stays
    // in the document.
    bool ok = copy() && delete_selection();
    sel_.cut_mode = false;
    return ok;
}

// Removes the cells from left to right on each line from top to bottom, walking down with the
// cursor and putting it back at the top left corner. It records no undo; delete_selection builds
// the record around it.
bool Editor::column_delete(std::uint32_t top, std::uint32_t bottom, std::uint32_t left,
                           std::uint32_t right) {
    go_to(top, left);
    bool ok = true;
    for (std::uint32_t l = top; l <= bottom && ok; ++l) {
        if (l > top) {
            std::uint32_t before = view_.current_line_number();
            view_.move_current(1);
            // A move that leaves the line number unchanged means the document has ended above
            // bottom.
            if (view_.current_line_number() == before) break;
        }
        LineRecord* r = view_.current_line();
        if (!r->text) continue;
        auto [from, to] = block_bytes(r, left, right);
        // An empty span means this line has nothing inside the block, and it is left alone. A
        // failed removal ends the loop, with the lines above already changed.
        if (to > from) ok = view_.remove_text(r, from, to - from);
    }
    go_to(top, left);
    return ok;
}

// Deletes the selection and records the undo. Each path past start_edit that finds a selection
// also clears it, whether or not the delete succeeds.
bool Editor::delete_selection() {
    if (!start_edit()) {
        clear_selection();
        return false;
    }
    if (!sel_.exists) {
        info_box(edit_text::NothingSelectedToDelete, edit_text::EditCutCaption2);
        return false;
    }
    // A selection that exists but covers no text is dropped without a message.
    if (!has_selected_text()) {
        clear_selection();
        return false;
    }
    bool ok;
    if (sel_.column) {
        std::uint32_t top = std::min(sel_.anchor_line, sel_.end_line);
        std::uint32_t bottom = std::max(sel_.anchor_line, sel_.end_line);
        std::uint32_t left = std::min(sel_.anchor_column, sel_.end_column);
        std::uint32_t right = std::max(sel_.anchor_column, sel_.end_column);
        host().status_text(vx::text(edit_text::CuttingColumnBlock));
        UndoRecord rec;
        rec.kind = UndoKind::DeleteColumn;
        rec.first_line = top;
        rec.first_column = left;
        rec.second_line = bottom;
        rec.second_column = right;
        rec.text = column_text(top, bottom, left, right);
        // The old lines must be taken before column_delete changes them.
        rec.before = lines_text(top, bottom);
        ok = column_delete(top, bottom, left, right);
        // Even a delete stopped by lack of memory is undone exactly from the old lines.
        record(std::move(rec));
        host().status_text({});
    } else {
        auto [s, e] = *stream_range();
        // The record copies the text out of the blocks, so it has to be built before erase_range
        // removes it.
        UndoRecord rec = deletion_of(s, e);
        ok = erase_range(s, e);
        // A refused erase has changed no text, so there is nothing to record.
        if (ok) {
            record(std::move(rec));
            after_bulk_change();
        }
    }
    clear_selection();
    host().repaint(&view_);
    return ok;
}

// Inserts text at the cursor and records where it begins and ends. With text given, the undo
// record takes over the string; with null, it keeps only the end positions and a hash, and the
// text stays in the document alone.
bool Editor::stream_paste(std::size_t size, const PieceSource& source, std::string* text) {
    Step step(*this);
    if (!pad_cursor_line()) return false;
    std::uint32_t line = view_.current_line_number(), col = view_.column();
    // Taken before the insertion, after which the document would no longer look empty.
    bool was_empty = view_.current_line()->text == nullptr;
    LinePos p = locate_cell(line, col);
    // The end position starts at the insertion point and moves on with each piece. This relies on
    // insert_pieces running the source no more than once; a second run would count the text twice.
    std::uint32_t el = line, ec = p.column;
    TextHash hash;
    bool inserted = insert_pieces(p, size, [&](const auto& put) {
        return source([&](std::string_view piece) {
            advance_past(el, ec, piece);
            if (!text) hash.add(piece);
            return put(piece);
        });
    });
    if (!inserted) return false;
    UndoRecord rec;
    rec.kind = UndoKind::PasteStream;
    rec.first_line = line;
    rec.first_column = p.column;
    rec.second_line = el;
    rec.second_column = ec;
    if (text) {
        // The source may be reading from this same string, as it does when paste passes a small
        // text, so it can be moved away only after the insertion.
        rec.text = std::move(*text);
    } else {
        rec.text_in_document = true;
        rec.text_hash = hash.value();
    }
    rec.from_empty = was_empty;
    record(std::move(rec));
    after_bulk_change();
    return true;
}

// Replaces a tab that straddles the left edge of the column with as many spaces as it covers, so
// the cells after it do not shift. Returns true when there is nothing to do.
bool Editor::spread_tab_at(LineRecord* r, std::uint32_t column) {
    if (!r->text || column < 2) return true;
    std::string_view t = r->visible(view_.line_end());
    const CellRules cr = rules();
    CellPos a = byte_of_cell(t, column - 1u, cr, Snap::Before);
    // With tab size 8, a line starting with a tab and column 5, zero-based cell 4 falls in the tab
    // that starts at cell 0, so the tab becomes 8 spaces. At column 9 a unit starts exactly there
    // and nothing is cut.
    if (a.cell == column - 1u || a.byte >= t.size() || t[a.byte] != '\t') return true;
    const CellUnit u = unit_at(t, a.byte, a.cell, cr);
    return view_.replace_text(r, a.byte, 1, std::string(u.width, ' '));
}

bool Editor::column_paste(std::string_view block) {
    const LineEnd& le = view_.line_end();
    ColumnBlock cb = parse_column_block(block, le.view());
    if (cb.rows.empty()) return true;
    host().status_text(vx::text(edit_text::PastingColumnBlock));
    std::uint32_t line0 = view_.current_line_number(), col0 = view_.column();
    bool overtype = !view_.insert_mode();
    auto rows = static_cast<std::uint32_t>(cb.rows.size());
    UndoRecord rec;
    rec.kind = UndoKind::PasteColumn;
    rec.first_line = line0;
    rec.first_column = col0;
    rec.second_line = line0 + rows - 1;
    rec.second_column = col0 + static_cast<std::uint32_t>(cb.width);
    // The record keeps the mode, because overtyping removes old cells and inserting shifts them.
    rec.value = overtype ? 1 : 0;
    rec.text = std::string(block);
    rec.from_empty = view_.document().empty();
    // Taken before the first row goes in. Past the last line it stops at the document's end, so
    // lines the paste adds are not in it.
    rec.before = lines_text(line0, line0 + rows - 1);
    bool ok = true;
    for (std::uint32_t i = 0; i < rows && ok; ++i) {
        if (i > 0) {
            LineRecord* cur = view_.current_line();
            if (view_.next_line(cur)) {
                view_.move_current(1);
            } else {
                // Below the last line there is nothing to paste into, so that line is split at the
                // end of its visible text to make an empty one.
                ok = view_.split_line(cur, vis(cur)) != nullptr;
                if (ok) view_.move_current(1);
            }
        }
        const std::string& row = cb.rows[i];
        // A tab the block's left edge cuts becomes the spaces of its cells first, so the row
        // lands at its cell (the record's old lines give the tab back).
        if (ok) ok = spread_tab_at(view_.current_line(), col0);
        LineRecord* r = view_.current_line();
        const auto width = static_cast<std::uint32_t>(line_cells(row, rules()));
        if (ok && overtype && r->text) {
            // Overtyping clears the width of this row, not of the whole block, so a short row
            // covers fewer old cells.
            auto [from, to] = block_bytes(r, col0, col0 + width);
            if (to > from) ok = view_.remove_text(r, from, to - from);
        }
        // The row goes in at the block's column in cells (padded when the line is short).
        if (ok && !row.empty())
            ok = view_.insert_text(view_.current_line(), byte_of_column(view_.current_line(), col0),
                                   row);
    }
    // Recorded even when a row failed, since the rows before it are already in the document.
    record(std::move(rec));
    go_to(line0, col0);
    host().status_text({});
    host().repaint(&view_);
    return ok;
}

bool Editor::paste() {
    if (!start_edit()) return false;
    // The clipboard is looked at before the selection goes. Its bytes are converted once,
    // from where the clipboard keeps them, into the document's form.
    std::optional<ClipboardText> clip = host().clipboard_bytes();
    // The view reads from clip, which therefore has to live until the paste is done. No clipboard
    // text gives an empty view and ends in the message below.
    const std::string_view bytes = clip ? clip->bytes() : std::string_view();
    const codepage::Page page = view_.document().page();
    const std::string_view le = view_.line_end().view();
    const std::size_t size = paste_size(page, bytes, le);
    if (size == 0) {
        info_box(edit_text::NothingToPaste, edit_text::EditPasteCaption);
        return false;
    }
    // The old selection goes first, with an undo record of its own, and the paste stops if it
    // cannot be deleted.
    if (sel_.exists) {
        if (has_selected_text() && !delete_selection()) return false;
        clear_selection();
    }
    // A column block stays off this path whatever its size, because column_paste needs the whole
    // text to split it into rows.
    if (size > kLoadBlockText && !is_column_block(bytes)) {
        // A large text goes into the blocks piece by piece and stays only there.
        return stream_paste(
            size, [&](const auto& put) { return paste_pieces(page, bytes, le, put); }, nullptr);
    }
    std::string text;
    try {
        text = paste_form(page, bytes, le);
    } catch (const std::bad_alloc&) {
        host().message_box(vx::text(edit_text::OutOfMemory), {}, box::Ok | box::IconError);
        return false;
    }
    if (is_column_block(text)) return column_paste(text);
    return stream_paste(
        size, [&text](const auto& put) { return put(std::string_view(text)); }, &text);
}

// Copies the cursor's line without a selection. The corners are set from the line's start to the
// next line's start, but the line itself is read from its record, not through them.
bool Editor::copy_line() {
    sync_view();
    clear_selection();
    LineRecord* r = view_.current_line();
    if (!r->text) {
        info_box(edit_text::NothingSelectedToCopy, edit_text::EditCopyCaption);
        return false;
    }
    sel_.anchor_line = view_.current_line_number();
    sel_.end_line = view_.current_line_number() + 1;
    sel_.anchor_column = sel_.end_column = 1;
    return to_clipboard(view_.document(), r->line());
}

bool Editor::cut_line() {
    if (!start_edit()) return false;
    clear_selection();
    LineRecord* r = view_.current_line();
    if (!r->text) {
        info_box(edit_text::NothingSelectedToCut, edit_text::EditCutCaption);
        return false;
    }
    std::uint32_t line = view_.current_line_number();
    // The clipboard comes first, so a failure here leaves the line in place.
    if (!to_clipboard(view_.document(), r->line())) return false;
    LinePos s = locate(line, 1);
    LinePos e = locate(line + 1, 1);
    // locate stops at the last line, so asking for the next one and getting this one back means
    // there is none.
    if (e.line == line) {
        // The last line: its text goes with the line end before it, so a line vanishes.
        e = locate(line, UINT32_MAX);
        if (line > 1) s = locate(line - 1, UINT32_MAX);
    }
    UndoRecord rec = deletion_of(s, e);
    if (rec.text.empty()) return true;
    if (!erase_range(s, e)) return false;
    record(std::move(rec));
    // After the last line was cut, s.line is the line above it.
    go_to(s.line, 1);
    after_bulk_change();
    return true;
}

} // namespace vx::core
