// EditorSearchWindow: the search commands on a real Editor, with one undo step per replacement.
#include "editor/search/editor_search_window.h"

#include "editor/core/invariants.h"

#include "platform/host/host.h"

#include <algorithm>

namespace vx::search {

using core::TextPos;

TextPos EditorSearchWindow::caret() {
    core::EditView& v = ed_.view();
    v.ensure_fresh();
    const core::LineRecord* r = v.current_line();
    if (!r) return {};
    // A cursor past the line's visible text is pulled back to its end, so the position never lands
    // behind the line end bytes.
    return {r->block, r->offset + std::min(ed_.cursor_byte(), r->visible_length(v.line_end()))};
}

std::uint32_t EditorSearchWindow::caret_column() {
    ed_.view().ensure_fresh();
    // Counted in bytes and not held to the line's length, unlike caret; line_column gives cells
    // instead.
    return ed_.cursor_byte() + 1;
}

std::string_view EditorSearchWindow::caret_line() {
    core::EditView& v = ed_.view();
    return v.current_line() ? v.current_line()->visible(v.line_end()) : std::string_view();
}

bool EditorSearchWindow::walk_to(TextPos pos) {
    core::EditView& v = ed_.view();
    if (!v.walk_to(pos)) return false;
    std::uint32_t n = v.current_line_number();
    // Not among the lines shown: up to 6 lines above it come into view. (This also lets the
    // cache drop the lines a long replace loop has left behind.)
    if (n < v.top_line_number() || n >= v.top_line_number() + rows_shown_) v.place_top_above(6);
    return true;
}

std::pair<std::uint32_t, std::uint32_t> EditorSearchWindow::line_column(TextPos pos) {
    core::EditView& v = ed_.view();
    // When pos is not in the document, the view's current line and column come back instead.
    if (!walk_to(pos)) return {v.current_line_number(), static_cast<std::uint32_t>(v.column())};
    return {v.current_line_number(),
            ed_.column_of_byte(v.current_line(), pos.offset - v.current_line()->offset)};
}

std::optional<Selection> EditorSearchWindow::selection() {
    const core::Selection& s = ed_.selection();
    // A column block is no single run of text between two positions, so it counts as no selection
    // here.
    if (!s.exists || s.column || !ed_.has_selected_text()) return std::nullopt;
    // The anchor lies behind the end when the selection was made backward; the two are then
    // swapped so that the result runs forward.
    bool forward = s.anchor_line < s.end_line ||
                   (s.anchor_line == s.end_line && s.anchor_column <= s.end_column);
    std::uint32_t l1 = forward ? s.anchor_line : s.end_line,
                  c1 = forward ? s.anchor_column : s.end_column;
    std::uint32_t l2 = forward ? s.end_line : s.anchor_line,
                  c2 = forward ? s.end_column : s.anchor_column;
    auto a = ed_.locate(l1, c1), b = ed_.locate(l2, c2);
    return Selection{{a.block, a.offset}, {b.block, b.offset}};
}

void EditorSearchWindow::select_match(TextPos pos, std::uint32_t length, bool caret_at_start) {
    core::CheckOnReturn check(ed_.view(), "select match");
    ed_.clear_selection();
    ed_.view().set_first_column(0);
    TextPos end{pos.block, pos.offset + length};
    // The end is looked up first, so the walk for pos runs last and leaves the current line at the
    // match's start.
    auto [l2, c2] = line_column(end);
    auto [l1, c1] = line_column(pos);
    ed_.go_to(l1, c1);
    ed_.begin_selection();
    ed_.go_to(l2, c2);
    ed_.update_selection();
    // The caret moves after update_selection, so the selection keeps both ends.
    if (caret_at_start) ed_.go_to(l1, c1);
    host().repaint(&ed_.view());
}

void EditorSearchWindow::place_caret(TextPos pos) {
    core::CheckOnReturn check(ed_.view(), "place caret");
    auto [l, c] = line_column(pos);
    ed_.go_to(l, c);
    host().repaint(&ed_.view());
}

void EditorSearchWindow::repaint_line() {
    host().repaint(&ed_.view());
}

std::optional<Selection> EditorSearchWindow::replace(TextPos pos, std::uint32_t length,
                                                     std::string_view text) {
    core::CheckOnReturn check(ed_.view(), "replace");
    // walk_to makes the line of pos current before replace_range changes it. A read-only document,
    // an unknown position and a failed replacement all give no selection.
    if (ed_.view().document().read_only() || !walk_to(pos)) return std::nullopt;
    auto done = ed_.replace_range(pos, length, text);
    if (!done) return std::nullopt;
    return Selection{done->first, done->second};
}

} // namespace vx::search
