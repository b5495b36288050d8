/*
 * Reads a colour field by field and packs the three parts into one number, red highest.
 */
#include "editor/colour/colour_text.h"

namespace vx::colour {
namespace {

// A decimal number after optional blanks and sign; reading stops at the first non-digit.
unsigned field_value(std::string_view f) {
    std::size_t i = 0;
    while (i < f.size() && (f[i] == ' ' || f[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < f.size() && (f[i] == '-' || f[i] == '+')) negative = f[i++] == '-';
    unsigned v = 0;
    for (; i < f.size() && f[i] >= '0' && f[i] <= '9'; ++i)
        v = v * 10 + static_cast<unsigned>(f[i] - '0');
    // Unsigned arithmetic wraps, so a number of any length still leaves its right low 8 bits, and
    // "-1" gives 255.
    return (negative ? 0u - v : v) & 0xFFu;
}

} // namespace

Rgb parse_colour(std::string_view text) {
    unsigned part[3] = {0, 0, 0};
    for (int k = 0; k < 3; ++k) {
        // The third field takes all the remaining text, but its number ends at a further comma:
        // "1,2,3,4" is 0x010203.
        const std::size_t comma = k < 2 ? text.find(',') : std::string_view::npos;
        part[k] = field_value(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return (part[0] << 16) | (part[1] << 8) | part[2];
}

} // namespace vx::colour
