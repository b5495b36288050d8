// Finding line ends in text by the first byte of the document's sequence.
#include "editor/core/line_end.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vx::core {
namespace {

#if !defined(__SSE2__)
constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;

// 0x01 in every byte lane of w that equals the byte whose lanes `pattern` repeats, else 0.
inline std::uint64_t equal_lanes(std::uint64_t w, std::uint64_t pattern) {
    std::uint64_t x = w ^ pattern;
    std::uint64_t t = ((x & kLow7) + kLow7) | x; // high bit set in every non-zero lane
    return (~t >> 7) & kOnes;
}

inline std::uint64_t load_word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}
#endif

// The bytes equal to c, and whether two of them stand side by side (a 16-byte vector at a
// time where the machine has one, else eight bytes in a word).
struct ByteScan {
    std::size_t count = 0;
    bool pair = false;
};

ByteScan scan_byte(const char* p, std::size_t n, char c, bool want_pairs) {
    ByteScan r;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i needle = _mm_set1_epi8(c);
    const __m128i zero = _mm_setzero_si128();
    __m128i pairs = zero;
    int prev_last = 0,
        across = 0; // the last byte of the previous vector matched; a pair across a bound
    while (n - i >= 16) {
        // Byte counters stay below 256 for at most 255 vectors.
        __m128i acc = zero;
        std::size_t vecs = std::min<std::size_t>((n - i) / 16, 255);
        for (std::size_t k = 0; k < vecs; ++k, i += 16) {
            __m128i e =
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)), needle);
            acc = _mm_sub_epi8(acc, e);
            if (want_pairs) {
                pairs = _mm_or_si128(pairs, _mm_and_si128(e, _mm_srli_si128(e, 1)));
                int m = _mm_movemask_epi8(e);
                across |= prev_last & m;
                prev_last = (m >> 15) & 1;
            }
        }
        __m128i sums = _mm_sad_epu8(acc, zero);
        r.count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
                   static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
    }
    if (want_pairs && (across || _mm_movemask_epi8(pairs) != 0)) r.pair = true;
#else
    const std::uint64_t pattern = kOnes * static_cast<unsigned char>(c);
    std::uint64_t any = 0, carry = 0;
    while (n - i >= 8) {
        std::uint64_t acc = 0;
        std::size_t words = std::min<std::size_t>((n - i) / 8, 255);
        for (std::size_t k = 0; k < words; ++k, i += 8) {
            std::uint64_t e = equal_lanes(load_word(p + i), pattern);
            acc += e;
            any |= (e & (e >> 8)) | (carry & e);
            carry = e >> 56;
        }
        // Pairs of lanes into 16-bit lanes, then their sum (at most 8 * 255).
        std::uint64_t wide = (acc & 0x00FF00FF00FF00FFULL) + ((acc >> 8) & 0x00FF00FF00FF00FFULL);
        r.count += static_cast<std::size_t>((wide * 0x0001000100010001ULL) >> 48);
    }
    if (want_pairs && any) r.pair = true;
#endif
    for (std::size_t j = i; j < n; ++j)
        r.count += p[j] == c;
    // The bytes after the last whole vector (or word), and the bound before them.
    for (std::size_t j = i > 0 ? i - 1 : 0; want_pairs && !r.pair && j + 1 < n; ++j)
        if (p[j] == c && p[j + 1] == c) r.pair = true;
    return r;
}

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
    for (std::size_t j = i + 1; j-- > 0 && text[j] == c;)
        ++k;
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
        t.ends = scan_byte(p, n, c, false).count;
        t.trailing_piece = p[n - 1] != c;
        return t;
    }
    // Two-byte sequences: count first bytes at full speed; only text where two of them stand
    // side by side needs the exact walk.
    ByteScan scan = scan_byte(p, n, c, true);
    if (scan.pair) return tally_by_parse(text, le);
    std::size_t ends = scan.count;
    t.ends = ends;
    t.trailing_piece = ends == 0 || !(p[n - 1] == c || (n >= 2 && p[n - 2] == c));
    return t;
}

std::size_t last_boundary_within(const char* text, std::size_t n, std::size_t limit,
                                 const LineEnd& le) {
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

std::vector<std::string> split_at_line_ends(std::string_view text, const LineEnd& le) {
    bool lf_cr = le.length == 2 && le.bytes[0] == '\n';
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == 0) continue;
        if (c == '\r' || c == '\n') {
            char pair = c == '\r' ? '\n' : '\r';
            if (i + 1 < text.size() && text[i + 1] == pair && (c == '\r' || lf_cr)) ++i;
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

std::string in_document_form(std::string_view text, const LineEnd& le) {
    std::string out;
    const std::vector<std::string> parts = split_at_line_ends(text, le);
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k) out += le.view();
        out += parts[k];
    }
    return out;
}

} // namespace vx::core
