#include "editor/tools/scan_format.h"

#include <bitset>

namespace vx::tools {
namespace {

bool is_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Reads a set from format[i] (just after '['); leaves i after the closing ']'. False when
// the set has no closing bracket.
bool read_set(std::string_view format, std::size_t& i, std::bitset<256>& set) {
    bool negate = false;
    if (i < format.size() && format[i] == '^') {
        negate = true;
        ++i;
    }
    std::bitset<256> members;
    bool first = true;
    while (i < format.size() && (format[i] != ']' || first)) {
        unsigned char lo = static_cast<unsigned char>(format[i]);
        if (i + 2 < format.size() && format[i + 1] == '-' && format[i + 2] != ']') {
            unsigned char hi = static_cast<unsigned char>(format[i + 2]);
            for (unsigned c = lo; c <= hi; ++c)
                members.set(c);
            i += 3;
        } else {
            members.set(lo);
            ++i;
        }
        first = false;
    }
    if (i >= format.size()) return false;
    ++i; // the ']'
    set = negate ? ~members : members;
    return true;
}

} // namespace

std::size_t scan_format(std::string_view format, std::string_view line, ScanFields& fields) {
    for (std::string& f : fields)
        f.clear();
    std::size_t assigned = 0;
    std::size_t i = 0, p = 0;
    while (i < format.size()) {
        unsigned char fc = static_cast<unsigned char>(format[i]);
        if (is_space(fc)) {
            while (i < format.size() && is_space(static_cast<unsigned char>(format[i])))
                ++i;
            while (p < line.size() && is_space(static_cast<unsigned char>(line[p])))
                ++p;
            continue;
        }
        if (fc != '%') {
            if (p >= line.size() || line[p] != format[i]) break;
            ++i, ++p;
            continue;
        }
        ++i;
        if (i >= format.size()) break;
        if (format[i] == '%') {
            if (p >= line.size() || line[p] != '%') break;
            ++i, ++p;
            continue;
        }
        bool suppress = false;
        if (format[i] == '*') {
            suppress = true;
            ++i;
        }
        std::size_t width = 0;
        while (i < format.size() && is_digit(static_cast<unsigned char>(format[i]))) {
            if (width < line.size() + 1) width = width * 10 + (format[i] - '0');
            ++i;
        }
        if (i >= format.size()) break;
        const char conv = format[i++];
        const std::size_t limit = width ? width : std::string_view::npos;
        std::size_t start = p, end = p;
        if (conv == 's') {
            while (p < line.size() && is_space(static_cast<unsigned char>(line[p])))
                ++p;
            start = end = p;
            while (end < line.size() && end - start < limit &&
                   !is_space(static_cast<unsigned char>(line[end])))
                ++end;
        } else if (conv == '[') {
            std::bitset<256> set;
            if (!read_set(format, i, set)) break;
            while (end < line.size() && end - start < limit &&
                   set.test(static_cast<unsigned char>(line[end])))
                ++end;
        } else if (conv == 'c') {
            const std::size_t n = width ? width : 1;
            if (line.size() - p < n) break;
            end = p + n;
        } else if (conv == 'd' || conv == 'i' || conv == 'u') {
            while (p < line.size() && is_space(static_cast<unsigned char>(line[p])))
                ++p;
            start = end = p;
            if (end < line.size() && end - start < limit && (line[end] == '-' || line[end] == '+'))
                ++end;
            std::size_t digits = end;
            while (end < line.size() && end - start < limit &&
                   is_digit(static_cast<unsigned char>(line[end])))
                ++end;
            if (end == digits) break;
        } else {
            break;
        }
        if (end == start) break;
        if (!suppress && assigned < kScanFields)
            fields[assigned++].assign(line.substr(start, end - start));
        p = end;
    }
    return assigned;
}

} // namespace vx::tools
