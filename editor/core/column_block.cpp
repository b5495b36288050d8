// Building and reading the column block's clipboard form.
#include "editor/core/column_block.h"

namespace vx::core {

std::string make_column_block(const std::vector<std::string>& rows, std::string_view line_end) {
    // The exact final size, so the appends below never reallocate.
    std::size_t size = kColumnBlockMarker.size() + line_end.size();
    for (const auto& r : rows)
        size += r.size() + line_end.size();
    std::string out;
    out.reserve(size);
    out.append(kColumnBlockMarker);
    out.append(line_end);
    for (const auto& r : rows) {
        out.append(r);
        out.append(line_end);
    }
    return out;
}

ColumnBlock parse_column_block(std::string_view text, std::string_view line_end) {
    ColumnBlock block;
    // An empty `line_end` would be found at `at` itself each time, and the loop below would never
    // advance.
    if (!is_column_block(text) || line_end.empty()) return block;
    std::size_t at = kColumnBlockMarker.size();
    // The marker's own line end.
    if (text.substr(at, line_end.size()) == line_end) at += line_end.size();
    while (at < text.size()) {
        std::size_t end = text.find(line_end, at);
        // With "\n", rows "ab\ncd" give "ab" and "cd", and so do "ab\ncd\n", because `at` then
        // equals the size and the loop ends. An empty line between rows becomes an empty row.
        if (end == std::string_view::npos) {
            block.rows.emplace_back(text.substr(at));
            break;
        }
        block.rows.emplace_back(text.substr(at, end - at));
        at = end + line_end.size();
    }
    if (!block.rows.empty()) block.width = block.rows.front().size();
    return block;
}

} // namespace vx::core
