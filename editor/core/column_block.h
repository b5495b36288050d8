// The column block's clipboard form: the marker line, then one row of equal width per line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vx::core {

inline constexpr std::string_view kColumnBlockMarker = "*Vorelix Column Block*";

// True when `text` begins with the marker.
inline bool is_column_block(std::string_view text) {
    return text.substr(0, kColumnBlockMarker.size()) == kColumnBlockMarker;
}

// The marker, `line_end`, and each row followed by `line_end`.
std::string make_column_block(const std::vector<std::string>& rows, std::string_view line_end);

struct ColumnBlock {
    std::size_t width = 0;         // the length of the first row
    std::vector<std::string> rows; // the rows without their line ends
};

// The rows of a text that begins with the marker, split at `line_end`. A final piece
// without a line end is a row too when it is not empty. The width is the first row's.
ColumnBlock parse_column_block(std::string_view text, std::string_view line_end);

} // namespace vx::core
