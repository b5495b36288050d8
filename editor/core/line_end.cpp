// Finding line ends in text by the first byte of the document's sequence.
#include "editor/core/line_end.h"

#include <algorithm>

namespace vx::core {
namespace {

LineTally tally_by_parse(std::string_view text, const LineEnd& le) {
    LineTally t;
    std::size_t pos = 0, n = text.size();
    while (pos < n) {
        const void* hit = std::memchr(text.data() + pos, le.first(), n - pos);
        if (!hit) {
            t.trailing_piece = true;
            break;
        }
        ++t.ends;
        pos = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) + le.length;
    }
    return t;
}

} // namespace

bool starts_line_end(const char* text, std::size_t i, char c) {
    std::size_t k = 0;
    for (std::size_t j = i + 1; j-- > 0 && text[j] == c;) ++k;
    return k % 2 == 1;
}

bool ends_at_line_boundary(std::string_view text, const LineEnd& le) {
    std::size_t n = text.size();
    if (n == 0) return true;
    char c = le.first();
    if (le.length == 1) return text[n - 1] == c;
    if (n < 2 || text[n - 2] != c) return false;
    return starts_line_end(text.data(), n - 2, c);
}

LineTally tally_lines(std::string_view text, const LineEnd& le) {
    std::size_t n = text.size();
    LineTally t;
    if (n == 0) return t;
    const char* p = text.data();
    char c = le.first();
    if (le.length == 1) {
        t.ends = static_cast<std::size_t>(std::count(p, p + n, c));
        t.trailing_piece = p[n - 1] != c;
        return t;
    }
    // Two-byte sequences: count first bytes at full speed; only text where two of them stand
    // side by side needs the exact walk.
    std::size_t ends = 0, pairs = 0;
    for (std::size_t i = 0; i < n; ++i) ends += p[i] == c;
    for (std::size_t i = 0; i + 1 < n; ++i) pairs += (p[i] == c) & (p[i + 1] == c);
    if (pairs != 0) return tally_by_parse(text, le);
    t.ends = ends;
    t.trailing_piece = ends == 0 || !(p[n - 1] == c || (n >= 2 && p[n - 2] == c));
    return t;
}

std::size_t last_boundary_within(const char* text, std::size_t n, std::size_t limit, const LineEnd& le) {
    if (limit > n) limit = n;
    char c = le.first();
    std::size_t e = limit;
    while (e > 0) {
        const void* hit = memrchr(text, c, e);
        if (!hit) return 0;
        std::size_t i = static_cast<std::size_t>(static_cast<const char*>(hit) - text);
        if (le.length == 1) return i + 1;
        if (!starts_line_end(text, i, c)) return i + 1; // second byte of a line end at i - 1
        if (i + 2 <= limit) return i + 2;
        e = i;
    }
    return 0;
}

} // namespace vx::core
