// The line hash, line equality and blank lines.
#include "compare/engine/line_hash.h"

#include <cstring>
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define VX_HASH_AVX2 1
#endif

namespace vx::compare {
namespace {
inline bool blank_char(char c) {
    return c == ' ' || c == '\t';
}
} // namespace

bool is_blank(const char* text, std::size_t length) {
    std::size_t i = 0;
    while (i < length && blank_char(text[i]))
        ++i;
    return i == length || text[i] == '\r' || text[i] == '\n';
}

namespace {

// The running state of the hash: sum so far, the next byte's multiplier and position.
struct HashState {
    std::uint32_t sum = 0;
    std::uint32_t multiplier = kHashMultiplier;
    std::uint32_t position = 1;
};

inline std::uint32_t signed_byte(unsigned char c) {
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)));
}

#if VX_HASH_AVX2
// kHashMultiplier to the powers 0 to 8: the lanes' multipliers and the lanes' step.
struct Powers {
    alignas(32) std::uint32_t lane[8];
    std::uint32_t step;
    Powers() {
        std::uint32_t m = 1;
        for (std::uint32_t& l : lane) {
            l = m;
            m *= kHashMultiplier;
        }
        step = m;
    }
};
const Powers powers;

// The same sum with eight lanes in one vector register, for processors that have AVX2.
__attribute__((target("avx2"))) void hash_bytes_avx2(HashState& h, const unsigned char* p,
                                                     std::size_t& i, std::size_t n) {
    __m256i vm =
        _mm256_mullo_epi32(_mm256_set1_epi32(static_cast<int>(h.multiplier)),
                           _mm256_load_si256(reinterpret_cast<const __m256i*>(powers.lane)));
    __m256i vq = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(h.position)),
                                  _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i step_m = _mm256_set1_epi32(static_cast<int>(powers.step));
    const __m256i step_q = _mm256_set1_epi32(8);
    __m256i sum = _mm256_setzero_si256();
    for (; i + 8 <= n; i += 8) {
        __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + i));
        __m256i b = _mm256_cvtepi8_epi32(bytes); // signed bytes
        sum = _mm256_add_epi32(sum, _mm256_mullo_epi32(_mm256_mullo_epi32(b, vm), vq));
        vm = _mm256_mullo_epi32(vm, step_m);
        vq = _mm256_add_epi32(vq, step_q);
    }
    __m128i s4 = _mm_add_epi32(_mm256_castsi256_si128(sum), _mm256_extracti128_si256(sum, 1));
    s4 = _mm_add_epi32(s4, _mm_shuffle_epi32(s4, 0x4E));
    s4 = _mm_add_epi32(s4, _mm_shuffle_epi32(s4, 0xB1));
    h.sum += static_cast<std::uint32_t>(_mm_cvtsi128_si32(s4));
    h.multiplier = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(vm)));
    h.position = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(vq)));
}

// Asked once; the feature table may not be filled yet when static constructors run.
const bool have_avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

// Adds n bytes to the hash. Four lanes, each a quarter of the positions, keep the
// multiplications independent; the result is the plain sum.
void hash_bytes(HashState& h, const unsigned char* p, std::size_t n) {
    std::size_t i = 0;
#if VX_HASH_AVX2
    if (have_avx2 && n >= 16) hash_bytes_avx2(h, p, i, n);
#endif
    if (n - i >= 8) {
        const std::uint32_t c = kHashMultiplier;
        const std::uint32_t c4 = c * c * c * c;
        std::uint32_t m0 = h.multiplier, m1 = m0 * c, m2 = m1 * c, m3 = m2 * c;
        std::uint32_t q0 = h.position, q1 = q0 + 1, q2 = q0 + 2, q3 = q0 + 3;
        std::uint32_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (; i + 4 <= n; i += 4) {
            s0 += signed_byte(p[i]) * m0 * q0;
            s1 += signed_byte(p[i + 1]) * m1 * q1;
            s2 += signed_byte(p[i + 2]) * m2 * q2;
            s3 += signed_byte(p[i + 3]) * m3 * q3;
            m0 *= c4, m1 *= c4, m2 *= c4, m3 *= c4;
            q0 += 4, q1 += 4, q2 += 4, q3 += 4;
        }
        h.sum += s0 + s1 + s2 + s3;
        h.multiplier = m0;
        h.position = q0;
    }
    for (; i < n; ++i) {
        h.sum += signed_byte(p[i]) * h.multiplier * h.position;
        h.multiplier *= kHashMultiplier;
        ++h.position;
    }
}

} // namespace

std::uint32_t line_hash(const char* text, std::size_t length, bool ignore_blanks) {
    HashState h;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    if (!ignore_blanks) {
        hash_bytes(h, p, length);
        return h.sum;
    }
    // Spaces and tabs neither contribute nor count: hash the other bytes, gathered in pieces.
    unsigned char kept[512];
    std::size_t k = 0;
    for (std::size_t i = 0; i < length; ++i) {
        kept[k] = p[i];
        k += !blank_char(text[i]);
        if (k == sizeof kept) {
            hash_bytes(h, kept, k);
            k = 0;
        }
    }
    hash_bytes(h, kept, k);
    return h.sum;
}

bool texts_equal(const char* a, std::size_t la, const char* b, std::size_t lb, bool ignore_blanks) {
    if (la == lb && std::memcmp(a, b, la) == 0) return true;
    if (!ignore_blanks) return false;
    std::size_t i = 0, j = 0;
    for (;;) {
        while (i < la && blank_char(a[i]))
            ++i;
        while (j < lb && blank_char(b[j]))
            ++j;
        if (i == la || j == lb) return i == la && j == lb;
        if (a[i] != b[j]) return false;
        ++i;
        ++j;
    }
}

} // namespace vx::compare
