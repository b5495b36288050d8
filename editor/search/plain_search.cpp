// Plain-text search by the needle's rarest byte.
#include "editor/search/plain_search.h"

#include <array>
#include <cstring>

namespace vx::search {
namespace {

// Rough frequency rank of bytes in program text: higher is more common.
constexpr std::array<unsigned char, 256> make_ranks() {
    std::array<unsigned char, 256> r{};
    for (int c = 0; c < 256; ++c) r[static_cast<std::size_t>(c)] = c < 128 ? 40 : 5;
    for (int c = 'A'; c <= 'Z'; ++c) r[static_cast<std::size_t>(c)] = 90;
    for (int c = '0'; c <= '9'; ++c) r[static_cast<std::size_t>(c)] = 110;
    const char* common = "etaoinsrlhdcupmfgbywvkxqjz"; // most common first
    for (int k = 0; common[k]; ++k)
        r[static_cast<unsigned char>(common[k])] = static_cast<unsigned char>(250 - 5 * k);
    const char* punct = "();,._=*{}\"'-/<>:[]&+!#";
    for (int k = 0; punct[k]; ++k)
        r[static_cast<unsigned char>(punct[k])] = static_cast<unsigned char>(200 - 4 * k);
    r[' '] = 255;
    r['\n'] = 230;
    r['\r'] = 220;
    return r;
}
constexpr auto kRanks = make_ranks();

std::size_t rarest_index(std::string_view needle) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < needle.size(); ++i)
        if (kRanks[static_cast<unsigned char>(needle[i])] <
            kRanks[static_cast<unsigned char>(needle[best])])
            best = i;
    return best;
}

} // namespace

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
