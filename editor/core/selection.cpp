// The selection of a window: stream and column block, the selected text, the current word.
#include "editor/core/editing.h"

#include "editor/core/colour_request.h"
#include "editor/core/column_block.h"
#include "editor/core/editing_texts.h"
#include "editor/resources/texts.h"
#include "platform/host/host.h"

#include <algorithm>

namespace vx::core {

void Editor::begin_selection() {
    sync_view();
    sel_.exists = true;
    sel_.highlighted = true;
    sel_.anchor_line = sel_.end_line = view_.current_line_number();
    sel_.anchor_column = sel_.end_column = view_.column();
}

void Editor::update_selection() {
    if (!sel_.exists) return;
    sel_.end_line = view_.current_line_number();
    sel_.end_column = view_.column();
    sel_.highlighted = true;
}

void Editor::clear_selection() {
    if (sel_.exists) request_colour_refresh();
    sel_.exists = sel_.highlighted = sel_.dragging = sel_.keyboard = sel_.column = false;
}

void Editor::select_all() {
    clear_selection();
    go_to(1, 1);
    begin_selection();
    LinePos end = locate(UINT32_MAX, UINT32_MAX);
    go_to(end.line, end.column);
    sel_.end_line = end.line;
    sel_.end_column = end.column; // may lie past the cursor's last column on a long line
    sel_.highlighted = true;
}

bool Editor::select_word() {
    sync_view();
    clear_selection();
    std::string_view t = view_.current_line()->visible(view_.line_end());
    auto word = [&](std::size_t i) { return opt_.is_name_char(static_cast<unsigned char>(t[i])); };
    std::size_t at = view_.column() - 1u;
    if (at >= t.size() || !word(at)) return false;
    std::size_t from = at, to = at;
    while (from > 0 && word(from - 1))
        --from;
    while (to < t.size() && word(to))
        ++to;
    view_.set_column(static_cast<std::uint16_t>(std::min<std::size_t>(from + 1, kMaxColumn)));
    begin_selection();
    view_.set_column(static_cast<std::uint16_t>(std::min<std::size_t>(to + 1, kMaxColumn)));
    update_selection();
    return true;
}

std::optional<std::pair<Editor::LinePos, Editor::LinePos>> Editor::stream_range() {
    if (!sel_.exists || sel_.column) return std::nullopt;
    LinePos a = locate(sel_.anchor_line, sel_.anchor_column);
    LinePos b = locate(sel_.end_line, sel_.end_column);
    if (b.line < a.line || (b.line == a.line && b.column < a.column)) std::swap(a, b);
    return std::make_pair(a, b);
}

bool Editor::has_selected_text() {
    if (!sel_.exists) return false;
    if (sel_.column) return sel_.anchor_column != sel_.end_column;
    auto r = stream_range();
    return r && (r->first.line != r->second.line || r->first.column != r->second.column);
}

std::string Editor::column_text(std::uint32_t top, std::uint32_t bottom, std::uint32_t left,
                                std::uint32_t right) {
    const LineEnd& le = view_.line_end();
    std::vector<std::string> rows;
    rows.reserve(bottom - top + 1);
    LinePos p = locate(top, 1);
    TextBlock* b = p.block;
    std::uint32_t off = p.line_offset;
    for (std::uint32_t l = top; l <= bottom; ++l) {
        std::string_view line;
        if (b && b->used > 0 && off < b->used) {
            std::size_t len = line_length_at(b->memory, b->used, off, le);
            line = std::string_view(b->memory + off, len);
            line = line.substr(0, visible_length(line, le));
            off += static_cast<std::uint32_t>(len);
            if (off >= b->used) {
                b = b->next;
                off = 0;
            }
        }
        std::string row(right - left, ' ');
        if (left - 1 < line.size())
            line.substr(left - 1, right - left).copy(row.data(), right - left);
        rows.push_back(std::move(row));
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
    auto r = stream_range();
    return range_text(r->first, r->second);
}

std::string Editor::current_word() {
    constexpr std::size_t kMaxSelectedWord = 39;
    if (has_selected_text()) {
        if (std::optional<std::string> sel = selected_text()) {
            if (!sel->empty() && sel->size() <= kMaxSelectedWord &&
                sel->find_first_of("\r\n") == std::string::npos)
                return *sel;
        }
    }
    if (!view_.current_line()) return std::string();
    const std::string_view text = view_.current_line()->visible(view_.line_end());
    auto is_word = [this](char c) { return opt_.is_name_char(static_cast<unsigned char>(c)); };
    std::size_t at = view_.column() >= 1 ? static_cast<std::size_t>(view_.column() - 1) : 0;
    if (at >= text.size() || !is_word(text[at])) {
        if (at == 0 || at > text.size() || !is_word(text[at - 1])) return std::string();
        --at; // just after a word: that word
    }
    std::size_t start = at, end = at;
    while (start > 0 && is_word(text[start - 1]))
        --start;
    while (end < text.size() && is_word(text[end]))
        ++end;
    return std::string(text.substr(start, end - start));
}

} // namespace vx::core
