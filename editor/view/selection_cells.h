// Which cells of a line the selection highlights: a stream between its two ends, or a
// column block's rectangle.
#pragma once

#include "editor/core/selection.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace vx::view {

// Columns [first, end), counted from 1.
struct ColumnSpan {
    std::uint32_t first = 1;
    std::uint32_t end = 1;
};

// The highlighted columns of line `line` whose text is `visible_length` bytes long; none
// when the selection is not shown or leaves the line alone. A stream never reaches into the
// space beyond a line's text, but a line it runs through shows one cell for its line end.
inline std::optional<ColumnSpan> selected_columns(const core::Selection& s, std::uint32_t line,
                                                  std::uint32_t visible_length) {
    if (!s.exists || !s.highlighted) return std::nullopt;
    const std::uint32_t top = std::min(s.anchor_line, s.end_line);
    const std::uint32_t bottom = std::max(s.anchor_line, s.end_line);
    if (line < top || line > bottom) return std::nullopt;
    if (s.column) {
        const std::uint32_t left = std::min(s.anchor_column, s.end_column);
        const std::uint32_t right = std::max(s.anchor_column, s.end_column);
        if (left >= right) return std::nullopt;
        return ColumnSpan{left, right};
    }
    const bool anchor_first = s.anchor_line < s.end_line ||
                              (s.anchor_line == s.end_line && s.anchor_column <= s.end_column);
    const std::uint32_t start_column = anchor_first ? s.anchor_column : s.end_column;
    const std::uint32_t end_column = anchor_first ? s.end_column : s.anchor_column;
    const std::uint32_t limit = visible_length + 1;
    const std::uint32_t first = line == top ? std::min(start_column, limit) : 1;
    const std::uint32_t end = line == bottom ? std::min(end_column, limit) : limit + 1;
    if (first >= end) return std::nullopt;
    return ColumnSpan{first, end};
}

// A place in the text: a line (from 1) and a byte of its text (from 0).
struct TextPlace {
    std::uint32_t line = 1, byte = 0;
    friend bool operator==(const TextPlace&, const TextPlace&) = default;
};

// Where a drop at `to` lands once the stream [from, end) it moves has been taken out; none
// when `to` lies inside the stream (nothing moves).
inline std::optional<TextPlace> place_after_removal(TextPlace from, TextPlace end, TextPlace to) {
    auto before = [](TextPlace a, TextPlace b) {
        return a.line < b.line || (a.line == b.line && a.byte < b.byte);
    };
    if (!before(to, from) && before(to, end)) return std::nullopt;
    if (before(to, end)) return to; // before the stream: untouched
    if (to.line == end.line) return TextPlace{from.line, from.byte + (to.byte - end.byte)};
    return TextPlace{to.line - (end.line - from.line), to.byte};
}

} // namespace vx::view
