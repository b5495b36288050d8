// A comment marker of a syntax file. One written with a leading '^' counts only at the start
// of a line (diff output, ';' comment lines of macro scripts).
#pragma once

#include <string>
#include <string_view>

namespace vx::colour {

struct Marker {
    std::string text;        // capitals when markers match without regard to case
    bool line_start = false; // counts only at offset 0 of a line

    bool empty() const { return text.empty(); }
    std::size_t size() const { return text.size(); }
};

// The marker a syntax file's value gives ("^" alone is the character itself).
Marker make_marker(std::string_view value, bool case_exact);

inline unsigned char fold(unsigned char c, bool case_exact) {
    return !case_exact && c >= 'a' && c <= 'z' ? c - 32 : c;
}

// Whether the marker stands at offset `at` of the line.
inline bool marker_at(const Marker& m, std::string_view line, std::size_t at, bool case_exact) {
    if (m.text.empty() || (m.line_start && at != 0) || line.size() - at < m.text.size())
        return false;
    for (std::size_t k = 0; k < m.text.size(); ++k)
        if (fold(static_cast<unsigned char>(line[at + k]), case_exact) !=
            static_cast<unsigned char>(m.text[k]))
            return false;
    return true;
}

// The first offset at or after `from` where the marker stands, or npos.
std::size_t find_marker(const Marker& m, std::string_view line, std::size_t from, bool case_exact);

} // namespace vx::colour
