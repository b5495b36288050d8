// Plain-text search by the needle's rarest byte.
#include "editor/search/plain_search.h"

#include "editor/search/pattern.h"

#include <array>
#include <cstring>

namespace vx::search {
namespace {

// Rough frequency rank of bytes in program text: higher is more common.
constexpr std::array<unsigned char, 256> make_ranks() {
    // Value-initialised to zero, then filled in layers. Later assignments overwrite earlier ones,
    // so the broad ranges must come first and the single characters last.
    std::array<unsigned char, 256> r{};
    for (int c = 0; c < 256; ++c)
        r[static_cast<std::size_t>(c)] = c < 128 ? 40 : 5;
    // Capitals rank below digits and small letters, so a capital in a needle tends to become the
    // search key.
    for (int c = 'A'; c <= 'Z'; ++c)
        r[static_cast<std::size_t>(c)] = 90;
    for (int c = '0'; c <= '9'; ++c)
        r[static_cast<std::size_t>(c)] = 110;
    const char* common = "etaoinsrlhdcupmfgbywvkxqjz"; // most common first
    // Ranks fall by 5 a step: 'e' gets 250 and 'z', at k = 25, gets 125. Even the last small
    // letter stays above the digits' 110.
    for (int k = 0; common[k]; ++k)
        r[static_cast<unsigned char>(common[k])] = static_cast<unsigned char>(250 - 5 * k);
    const char* punct = "();,._=*{}\"'-/<>:[]&+!#";
    // From '(' at 200 down to '#' at 200 - 4 * 22 = 112, just above the digits.
    for (int k = 0; punct[k]; ++k)
        r[static_cast<unsigned char>(punct[k])] = static_cast<unsigned char>(200 - 4 * k);
    r[' '] = 255;
    r['\n'] = 230;
    r['\r'] = 220;
    return r;
}
constexpr auto kRanks = make_ranks();

// The strict comparison keeps the first of equally rare bytes. For "the_X" the ranks are 245, 205,
// 250, 180 and 90, so the result is 4. An empty needle would give 0, which is no valid index; the
// search functions return before calling this with one.
std::size_t rarest_index(std::string_view needle) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < needle.size(); ++i)
        if (kRanks[static_cast<unsigned char>(needle[i])] <
            kRanks[static_cast<unsigned char>(needle[best])])
            best = i;
    return best;
}

// Setting bit 32 maps capitals onto small letters, and the unsigned comparison checks both ends of
// the range at once. 'Q' becomes 'q' and gives 16; '[' gives 26 and fails; '@' gives -1, which
// wraps to a huge number and fails too.
bool is_letter(unsigned char c) {
    return static_cast<unsigned>((c | 32) - 'a') < 26u;
}

// The byte to look for: the rarest one that is not a letter, else the rarest letter (then
// looked for in both cases).
std::size_t caseless_key_index(std::string_view needle) {
    // The size stands for "no non-letter found yet", and the test for it below keeps needle[best]
    // from being read out of range. In "foo_1" the '_' (180) is taken first, then '1' (110)
    // replaces it, giving 4.
    std::size_t best = needle.size();
    for (std::size_t i = 0; i < needle.size(); ++i) {
        auto c = static_cast<unsigned char>(needle[i]);
        if (is_letter(c)) continue;
        if (best == needle.size() || kRanks[c] < kRanks[static_cast<unsigned char>(needle[best])])
            best = i;
    }
    return best < needle.size() ? best : rarest_index(needle);
}

// Folds only the text side, so the needle must come already folded. The caller must make sure that
// folded.size() bytes are readable at text.
bool folded_equal(const unsigned char* text, std::string_view folded) {
    for (std::size_t i = 0; i < folded.size(); ++i)
        if (fold_byte(text[i]) != static_cast<unsigned char>(folded[i])) return false;
    return true;
}

// memchr for either of two bytes.
const unsigned char* find_either(const unsigned char* from, const unsigned char* stop,
                                 unsigned char a, unsigned char b) {
    auto n = static_cast<std::size_t>(stop - from);
    auto* x = static_cast<const unsigned char*>(std::memchr(from, a, n));
    if (a == b) return x;
    // The second scan stops where the first one hit, so anything it finds lies earlier and wins.
    // With 'b' first found at 4, only bytes 0 to 3 are searched for 'B'.
    auto* y = static_cast<const unsigned char*>(
        std::memchr(from, b, x ? static_cast<std::size_t>(x - from) : n));
    return y ? y : x;
}

const unsigned char* rfind_either(const unsigned char* from, std::size_t n, unsigned char a,
                                  unsigned char b) {
    auto* x = static_cast<const unsigned char*>(::memrchr(from, a, n));
    if (a == b) return x;
    // Mirror of find_either: only the bytes after the first hit are searched for b, so a hit there
    // is the later one. If x is the last byte, n - skip is 0 and x stands.
    std::size_t skip = x ? static_cast<std::size_t>(x - from) + 1 : 0;
    auto* y = static_cast<const unsigned char*>(::memrchr(from + skip, b, n - skip));
    return y ? y : x;
}

// Any byte other than a to z comes back unchanged. The two key bytes are then equal, and the
// finders above get by with one scan.
unsigned char upper_of(unsigned char c) {
    return static_cast<unsigned char>(static_cast<unsigned>(c - 'a') < 26u ? c - 32 : c);
}

} // namespace

std::optional<std::size_t> find_folded_forward(const unsigned char* text, std::size_t length,
                                               std::size_t from, std::string_view needle) {
    std::size_t n = needle.size();
    // from > length is tested first because length - from is unsigned and would wrap.
    if (n == 0 || from > length || length - from < n) return std::nullopt;
    std::size_t k = caseless_key_index(needle);
    auto key = static_cast<unsigned char>(needle[k]);
    const unsigned char* scan = text + from + k;
    // One past the last possible key position. With length 10, n 3 and k 1 this is text + 9: the
    // last match start is 7 and its key byte sits at 8. Every hit before stop therefore leaves
    // room for the whole needle.
    const unsigned char* stop = text + (length - n) + k + 1;
    while (scan < stop) {
        const unsigned char* h = find_either(scan, stop, key, upper_of(key));
        if (!h) return std::nullopt;
        std::size_t p = static_cast<std::size_t>(h - text) - k;
        if (folded_equal(text + p, needle)) return p;
        // Moves on by one byte, not by the needle's length, so overlapping candidates are not
        // missed.
        scan = h + 1;
    }
    return std::nullopt;
}

std::optional<std::size_t> find_folded_backward(const unsigned char* text, std::size_t end,
                                                std::string_view needle) {
    std::size_t n = needle.size();
    if (n == 0 || end < n) return std::nullopt;
    std::size_t k = caseless_key_index(needle);
    auto key = static_cast<unsigned char>(needle[k]);
    std::size_t hi = end - n + k + 1;
    while (hi > k) {
        // Starting at text + k leaves out key bytes too near the start to have the needle's first
        // k bytes before them, so at - k cannot go below zero.
        const unsigned char* h = rfind_either(text + k, hi - k, key, upper_of(key));
        if (!h) return std::nullopt;
        std::size_t at = static_cast<std::size_t>(h - text);
        if (folded_equal(text + at - k, needle)) return at - k;
        // The failed position becomes the new exclusive bound, so hi shrinks on each round and the
        // loop ends.
        hi = at;
    }
    return std::nullopt;
}

std::optional<std::size_t> find_plain_forward(const unsigned char* text, std::size_t length,
                                              std::size_t from, std::string_view needle) {
    std::size_t n = needle.size();
    if (n == 0 || from > length || length - from < n) return std::nullopt;
    std::size_t k = rarest_index(needle);
    unsigned char key = static_cast<unsigned char>(needle[k]);
    // Candidate p has its key byte at p + k; p runs over [from, length - n].
    const unsigned char* scan = text + from + k;
    const unsigned char* stop = text + (length - n) + k + 1;
    while (scan < stop) {
        const void* hit = std::memchr(scan, key, static_cast<std::size_t>(stop - scan));
        if (!hit) return std::nullopt;
        const unsigned char* h = static_cast<const unsigned char*>(hit);
        std::size_t p = static_cast<std::size_t>(h - text) - k;
        // Compares the whole needle, key byte included; the bound on scan keeps all n bytes inside
        // the text.
        if (std::memcmp(text + p, needle.data(), n) == 0) return p;
        scan = h + 1;
    }
    return std::nullopt;
}

std::optional<std::size_t> find_plain_backward(const unsigned char* text, std::size_t end,
                                               std::string_view needle) {
    std::size_t n = needle.size();
    if (n == 0 || end < n) return std::nullopt;
    std::size_t k = rarest_index(needle);
    unsigned char key = static_cast<unsigned char>(needle[k]);
    // Candidate p in [0, end - n] has its key byte at p + k.
    std::size_t hi = end - n + k + 1; // one past the last key position looked at
    while (hi > k) {
        const void* hit = ::memrchr(text + k, key, hi - k);
        if (!hit) return std::nullopt;
        std::size_t at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - text);
        std::size_t p = at - k;
        if (std::memcmp(text + p, needle.data(), n) == 0) return p;
        hi = at;
    }
    return std::nullopt;
}

} // namespace vx::search
