/*
 * Compiles a scanning format into a list of steps and runs them over output lines. The constructor
 * does the parsing once, so one ScanPattern can scan many lines, and scanning changes nothing in
 * it. Both forms of scan() share the one that yields pieces of the line; the other copies them
 * into strings. For example, "%[^:]:%d: %s" on "a.c:12: error" fills "a.c", "12" and "error" and
 * returns 3.
 */
#include "editor/tools/scan_format.h"

#include <bitset>
#include <cstring>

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
    // A ']' closes the set only after a first member, so "[]x]" holds ']' and 'x'.
    while (i < format.size() && (format[i] != ']' || first)) {
        unsigned char lo = static_cast<unsigned char>(format[i]);
        // A '-' makes a range only with a character other than ']' after it; in "[a-]" it is an
        // ordinary member.
        if (i + 2 < format.size() && format[i + 1] == '-' && format[i + 2] != ']') {
            unsigned char hi = static_cast<unsigned char>(format[i + 2]);
            // The counter is wider than a byte, as a byte counter would wrap at 255 and never end
            // when hi is 255. A reversed range such as 9-0 adds nothing.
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

// A format that breaks off inside a conversion is no error: the steps read so far are kept and the
// rest is ignored.
ScanPattern::ScanPattern(std::string_view format) {
    std::size_t i = 0;
    while (i < format.size()) {
        const unsigned char fc = static_cast<unsigned char>(format[i]);
        if (is_space(fc)) {
            while (i < format.size() && is_space(static_cast<unsigned char>(format[i])))
                ++i;
            ops_.push_back({Kind::Blank});
            continue;
        }
        if (fc != '%') {
            ops_.push_back({Kind::Literal, false, fc});
            ++i;
            continue;
        }
        ++i;
        if (i >= format.size()) break;
        if (format[i] == '%') {
            ops_.push_back({Kind::Literal, false, '%'});
            ++i;
            continue;
        }
        // Starts as Stop, so a conversion that no branch below recognises would end the scan.
        Op op{Kind::Stop};
        if (format[i] == '*') {
            op.suppress = true;
            ++i;
        }
        while (i < format.size() && is_digit(static_cast<unsigned char>(format[i]))) {
            // Digits beyond this bound are read but no longer counted, which keeps a very long
            // width from overflowing.
            if (op.width < (std::size_t{1} << 40)) op.width = op.width * 10 + (format[i] - '0');
            ++i;
        }
        if (i >= format.size()) break;
        const char conv = format[i++];
        if (conv == 's') {
            op.kind = Kind::Word;
        } else if (conv == '[') {
            std::bitset<256> set;
            if (!read_set(format, i, set)) break;
            op.kind = Kind::Set;
            op.set = sets_.size();
            std::array<bool, 256> table{};
            for (std::size_t c = 0; c < 256; ++c)
                table[c] = set.test(c);
            sets_.push_back(table);
            // With 255 members exactly one byte ends the run, as ':' does for "%[^:]", and scan()
            // can look for that byte directly instead of testing each character.
            if (set.count() == 255)
                for (int c = 0; c < 256; ++c)
                    if (!set.test(static_cast<std::size_t>(c))) op.only_outside = c;
        } else if (conv == 'c') {
            op.kind = Kind::Chars;
            if (op.width == 0) op.width = 1;
        } else if (conv == 'd' || conv == 'i' || conv == 'u') {
            op.kind = Kind::Number;
        } else {
            break; // an unknown conversion ends the scan here
        }
        ops_.push_back(op);
    }
}

std::size_t ScanPattern::scan(std::string_view line, ScanFields& fields) const {
    std::array<std::string_view, kScanFields> views;
    const std::size_t n = scan(line, views);
    // All five strings are assigned, so those without a match become empty and no text of an
    // earlier line remains.
    for (std::size_t i = 0; i < kScanFields; ++i)
        fields[i].assign(views[i]);
    return n;
}

// The fields point into the line and are valid only as long as its text is. p is the next
// character to read and never passes n; each step either moves it on or ends the scan with the
// count so far.
std::size_t ScanPattern::scan(std::string_view line,
                              std::array<std::string_view, kScanFields>& fields) const {
    fields.fill({});
    std::size_t assigned = 0;
    std::size_t p = 0;
    const std::size_t n = line.size();
    auto skip_blanks = [&] {
        while (p < n && is_space(static_cast<unsigned char>(line[p])))
            ++p;
    };
    for (const Op& op : ops_) {
        // Without a width the limit is n + 1, which no run within the line can reach.
        const std::size_t limit = op.width ? op.width : n + 1;
        std::size_t start = p, end = p;
        switch (op.kind) {
        case Kind::Blank:
            skip_blanks();
            continue;
        case Kind::Literal:
            if (p >= n || static_cast<unsigned char>(line[p]) != op.literal) return assigned;
            ++p;
            continue;
        case Kind::Word:
            skip_blanks();
            start = end = p;
            while (end < n && end - start < limit &&
                   !is_space(static_cast<unsigned char>(line[end])))
                ++end;
            break;
        case Kind::Set: {
            // Comparing with the rest of the line avoids adding a huge width to start.
            const std::size_t stop = limit < n - start ? start + limit : n;
            if (op.only_outside >= 0) {
                const void* hit = std::memchr(line.data() + start, op.only_outside, stop - start);
                end = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - line.data())
                          : stop;
                break;
            }
            const std::array<bool, 256>& set = sets_[op.set];
            while (end < stop && set[static_cast<unsigned char>(line[end])])
                ++end;
            break;
        }
        case Kind::Chars:
            if (n - p < op.width) return assigned;
            end = p + op.width;
            break;
        case Kind::Number: {
            skip_blanks();
            start = end = p;
            if (end < n && end - start < limit && (line[end] == '-' || line[end] == '+')) ++end;
            const std::size_t digits = end;
            while (end < n && end - start < limit &&
                   is_digit(static_cast<unsigned char>(line[end])))
                ++end;
            // A sign without a digit after it is no number.
            if (end == digits) return assigned;
            break;
        }
        case Kind::Stop:
            return assigned;
        }
        // Conversions must take at least one character. Blank and Literal have already gone on to
        // the next step and do not come here.
        if (end == start) return assigned;
        if (!op.suppress && assigned < kScanFields)
            fields[assigned++] = line.substr(start, end - start);
        // Suppressed conversions and those past the fifth field also move on, so the steps after
        // them read from the right place.
        p = end;
    }
    return assigned;
}

std::size_t scan_format(std::string_view format, std::string_view line, ScanFields& fields) {
    return ScanPattern(format).scan(line, fields);
}

} // namespace vx::tools
