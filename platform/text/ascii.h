// Letter case of ASCII names (section and key names, command names, DDE names, history
// entries): only A-Z and a-z fold, every other byte compares as it is.
#pragma once

#include <cstddef>
#include <string_view>

namespace vx::ascii {

constexpr unsigned char to_lower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (to_lower(static_cast<unsigned char>(a[i])) !=
            to_lower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace vx::ascii
