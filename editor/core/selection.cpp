// The selection of a window: stream and column block, the selected text, the current word.
#include "editor/core/editing.h"

#include "editor/core/colour_request.h"
#include "editor/core/column_block.h"
#include "editor/core/editing_texts.h"
#include "editor/resources/texts.h"
#include "platform/host/host.h"

#include <algorithm>

namespace vx::core {

// Both ends start at the cursor, so nothing counts as selected until one moves. The column flag is
// left as it is, which is why select_all and select_word clear the selection first.
void Editor::begin_selection() {
    sync_view();
    sel_.exists = true;
    sel_.highlighted = true;
    sel_.anchor_line = sel_.end_line = view_.current_line_number();
    sel_.anchor_column = sel_.end_column = view_.column();
}

// The anchor stays put, so the end may lie before it; stream_range and selected_text put the two
// in order.
void Editor::update_selection() {
    if (!sel_.exists) return;
    sel_.end_line = view_.current_line_number();
    sel_.end_column = view_.column();
    sel_.highlighted = true;
}

void Editor::clear_selection() {
    // Tested before the flags drop, so that clearing when nothing is selected requests no refresh.
    // The stored lines and columns stay, but count for nothing while exists is false.
    if (sel_.exists) request_colour_refresh();
    sel_.exists = sel_.highlighted = sel_.dragging = sel_.keyboard = sel_.column = false;
}

void Editor::select_all() {
    clear_selection();
    // The cursor has to be at the start before begin_selection, which takes the anchor from it.
    go_to(1, 1);
    begin_selection();
    LinePos end = locate(UINT32_MAX, UINT32_MAX);
    go_to(end.line, end.cell_column);
    sel_.end_line = end.line;
    sel_.end_column = end.cell_column; // may lie past the cursor's last column on a long line
    sel_.highlighted = true;
}

// Selects the word under the cursor and leaves the cursor just after it. On false the former
// selection is already gone.
bool Editor::select_word() {
    sync_view();
    clear_selection();
    LineRecord* r = view_.current_line();
    std::string_view t = r->visible(view_.line_end());
    const CellRules cr = rules();
    // Word characters are tested per character: under UTF-8 by its code point.
    auto word = [&](std::uint32_t at) {
        CellUnit u = unit_at(t, at, 0, cr);
        return u.kind == UnitKind::Text && (u.code == '_' || opt_.is_word_code(u.code, cr.utf8));
    };
    std::uint32_t at = cursor_byte();
    if (at >= t.size() || !word(at)) return false;
    // Both ends grow outwards from the cursor's character. With letters as word characters, "a
    // foo_b;" and the cursor at byte 3 give from = 2 and to = 7, the end being exclusive.
    std::uint32_t from = at, to = at;
    while (from > 0 && word(prev_edge(t, from, cr)))
        from = prev_edge(t, from, cr);
    while (to < t.size() && word(to))
        to = next_edge(t, to, cr);
    // begin_selection and update_selection read the cursor, so the column is set before each of
    // them.
    view_.set_column(column_of_byte(r, from));
    begin_selection();
    view_.set_column(column_of_byte(r, to));
    update_selection();
    return true;
}

std::optional<std::pair<Editor::LinePos, Editor::LinePos>> Editor::stream_range() {
    if (!sel_.exists || sel_.column) return std::nullopt;
    LinePos a = locate_cell(sel_.anchor_line, sel_.anchor_column);
    LinePos b = locate_cell(sel_.end_line, sel_.end_column);
    // Callers rely on the first position not being after the second, whichever way the selection
    // was made.
    if (b.line < a.line || (b.line == a.line && b.column < a.column)) std::swap(a, b);
    return std::make_pair(a, b);
}

bool Editor::has_selected_text() {
    if (!sel_.exists) return false;
    // A block is empty by its width alone: equal columns select nothing over however many lines,
    // while a single line with differing columns does.
    if (sel_.column) return sel_.anchor_column != sel_.end_column;
    auto r = stream_range();
    return r && (r->first.line != r->second.line || r->first.column != r->second.column);
}

// One row of a column block, exactly right - left cells: the units wholly inside the block
// as they are (a tab as its spaces, so the row keeps its width wherever it goes), the part
// of a tab or wide character that the block's edge cuts as spaces, spaces past the text.
std::string Editor::block_row(std::string_view line, std::uint32_t left,
                              std::uint32_t right) const {
    // Columns count from 1 and cells from 0; left must be at least 1 and not exceed right, or the
    // unsigned subtractions wrap.
    const std::uint64_t lo = left - 1u, hi = right - 1u;
    std::string row;
    // The cell up to which the row is complete. With a tab over cells 1 to 3, "a", tab, "bc" cut
    // at columns 3 to 6 has lo = 2 and hi = 5: the tab gives two spaces (filled = 4), "b" is
    // copied (filled = 5) and "c" ends the walk, leaving two spaces and "b".
    std::uint64_t filled = lo;
    for_each_unit(line, {}, rules(), [&](const CellUnit& u) {
        if (u.cell >= hi) return false;
        const std::uint64_t end = u.cell + u.width;
        if (end <= lo) return true;
        if (u.cell >= lo && end <= hi && u.kind != UnitKind::Tab)
            row.append(line.substr(u.byte, u.length));
        else
            row.append(static_cast<std::size_t>(std::min(end, hi) - std::max(u.cell, lo)), ' ');
        filled = std::min(end, hi);
        return true;
    });
    row.append(static_cast<std::size_t>(hi - filled), ' ');
    return row;
}

// The bytes of line r that a column block [left, right) takes: the units that begin inside
// it (a unit that begins left of the block stays whole).
std::pair<std::uint32_t, std::uint32_t> Editor::block_bytes(const LineRecord* r, std::uint32_t left,
                                                            std::uint32_t right) const {
    std::string_view t = r->visible(view_.line_end());
    CellPos a = byte_of_cell(t, left - 1u, rules(), Snap::Before);
    // An edge inside a unit moves past that unit, so one begun left of the block is left out; only
    // the byte is used from here on, hence the cell of 0.
    if (a.cell < left - 1u) a = {next_edge(t, a.byte, rules()), 0};
    CellPos b = byte_of_cell(t, right - 1u, rules(), Snap::Before);
    // The right edge moves the same way, so a unit that begins inside the block is taken whole
    // even where it reaches beyond it.
    if (b.cell < right - 1u) b.byte = next_edge(t, b.byte, rules());
    auto size = static_cast<std::uint32_t>(t.size());
    // A line that ends left of the block gives an empty range at its end, and the end never comes
    // before the start.
    return {std::min(a.byte, size), std::min(std::max(a.byte, b.byte), size)};
}

std::string Editor::column_text(std::uint32_t top, std::uint32_t bottom, std::uint32_t left,
                                std::uint32_t right) {
    const LineEnd& le = view_.line_end();
    std::vector<std::string> rows;
    rows.reserve(bottom - top + 1);
    // Only the top line is located; the rest are reached by walking the blocks' text, which spares
    // a search per row.
    LinePos p = locate(top, 1);
    TextBlock* b = p.block;
    std::uint32_t off = p.line_offset;
    for (std::uint32_t l = top; l <= bottom; ++l) {
        std::string_view line;
        // Once the text has run out the line stays empty, and block_row makes it a row of spaces.
        if (b && b->used > 0 && off < b->used) {
            std::size_t len = line_length_at(b->memory, b->used, off, le);
            line = std::string_view(b->memory + off, len);
            line = line.substr(0, visible_length(line, le));
            off += static_cast<std::uint32_t>(len);
            // Blocks hold whole lines, so the next line starts at offset 0 of the next block.
            if (off >= b->used) {
                b = b->next;
                off = 0;
            }
        }
        rows.push_back(block_row(line, left, right));
    }
    return make_column_block(rows, le.view());
}

std::optional<std::string> Editor::selected_text() {
    if (!has_selected_text()) return std::nullopt;
    if (sel_.column) {
        host().status_text(vx::text(edit_text::CopyingColumnBlock));
        std::string t = column_text(std::min(sel_.anchor_line, sel_.end_line),
                                    std::max(sel_.anchor_line, sel_.end_line),
                                    std::min(sel_.anchor_column, sel_.end_column),
                                    std::max(sel_.anchor_column, sel_.end_column));
        host().status_text({});
        return t;
    }
    // Used unchecked: has_selected_text was true and this is no column block, so the range exists.
    auto r = stream_range();
    return range_text(r->first, r->second);
}

std::string Editor::current_word() {
    constexpr std::size_t kMaxSelectedWord = 39;
    if (has_selected_text()) {
        if (std::optional<std::string> sel = selected_text()) {
            // A short selection on one line is returned as it stands, spaces and punctuation
            // included; otherwise the word at the cursor is looked up.
            if (!sel->empty() && sel->size() <= kMaxSelectedWord &&
                sel->find_first_of("\r\n") == std::string::npos)
                return *sel;
        }
    }
    if (!view_.current_line() || !view_.current_line()->text) return std::string();
    const std::string_view text = view_.current_line()->visible(view_.line_end());
    const CellRules cr = rules();
    // Word characters per character: under UTF-8 by code point.
    auto is_word = [&](std::uint32_t at) {
        CellUnit u = unit_at(text, at, 0, cr);
        return u.kind == UnitKind::Text && (u.code == '_' || opt_.is_word_code(u.code, cr.utf8));
    };
    std::uint32_t at = cursor_byte();
    if (at >= text.size() || !is_word(at)) {
        // In "foo bar" with the cursor at byte 3, the space is no word character but the "o"
        // before it is, so at becomes 2 and the result is "foo". The end of the line works alike;
        // a cursor beyond the text gives no word.
        if (at == 0 || at > text.size() || !is_word(prev_edge(text, at, cr))) return std::string();
        at = prev_edge(text, at, cr); // just after a word: that word
    }
    std::uint32_t start = at, end = at;
    while (start > 0 && is_word(prev_edge(text, start, cr)))
        start = prev_edge(text, start, cr);
    while (end < text.size() && is_word(end))
        end = next_edge(text, end, cr);
    return std::string(text.substr(start, end - start));
}

} // namespace vx::core
