/*
 * Puts a comment marker into a folded form and finds it in a line. make_marker folds the text
 * once, so a search folds only the line's bytes; both need the same case_exact, or folded text
 * would be compared with unfolded. find_marker jumps between places where the first byte occurs
 * and lets marker_at check the rest.
 */
#include "editor/colour/marker.h"

#include <cstring>

namespace vx::colour {

Marker make_marker(std::string_view value, bool case_exact) {
    Marker m;
    if (value.size() > 1 && value.front() == '^') {
        m.line_start = true;
        value.remove_prefix(1);
    }
    m.text.reserve(value.size());
    for (unsigned char c : value)
        m.text += static_cast<char>(fold(c, case_exact));
    return m;
}

std::size_t find_marker(const Marker& m, std::string_view line, std::size_t from, bool case_exact) {
    if (m.text.empty() || from > line.size()) return std::string_view::npos;
    if (m.line_start)
        return from == 0 && marker_at(m, line, 0, case_exact) ? 0 : std::string_view::npos;
    const unsigned char first = static_cast<unsigned char>(m.text[0]);
    const bool two_cases = !case_exact && first >= 'A' && first <= 'Z';
    // One past the last offset where the marker still fits: 5 bytes of line and a marker of 2 give
    // 4, so offsets 0 to 3 are tried. A line too short gives 0, as the unsigned subtraction would
    // wrap.
    const std::size_t last = line.size() < m.text.size() ? 0 : line.size() - m.text.size() + 1;
    for (std::size_t at = from; at < last;) {
        const void* hit = nullptr;
        if (two_cases) {
            for (std::size_t k = at; k < last; ++k)
                if (fold(static_cast<unsigned char>(line[k]), false) == first) {
                    hit = line.data() + k;
                    break;
                }
        } else {
            hit = std::memchr(line.data() + at, first, last - at);
        }
        if (!hit) break;
        at = static_cast<std::size_t>(static_cast<const char*>(hit) - line.data());
        if (marker_at(m, line, at, case_exact)) return at;
        ++at;
    }
    return std::string_view::npos;
}

} // namespace vx::colour
