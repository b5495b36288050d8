/*
 * Converts text between a code page's bytes and UTF-8. Two loops do the work, encode towards UTF-8
 * and decode back, and both are templates over a sink that either counts bytes or writes them. A
 * size call and its fill call thus run the same code and agree on the length, which matters
 * because the writing sink checks no bounds. Runs of ASCII are copied whole; other bytes go one
 * character at a time through the page tables and the reverse maps built from them.
 */
#include "platform/host/codepage.h"

#include <array>
#include <cstring>
#include <unordered_map>

namespace vx::codepage {
namespace {

// Indexed by byte minus 0x80 and ends at 0x9F, since from 0xA0 on the byte equals its code point.
constexpr std::array<char16_t, 32> kWin1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Indexed by byte minus 0x80 and covers the whole upper half, so to_unicode needs no range check
// for this page.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Built on first use by running to_unicode over the upper half, so the two directions cannot drift
// apart. ASCII is left out because from_unicode answers it before looking here. Any page but Cp437
// gets the Windows-1252 map, so Utf8 has to be dealt with by the caller.
const std::unordered_map<char32_t, unsigned char>& reverse(Page page) {
    static const auto build = [](Page p) {
        std::unordered_map<char32_t, unsigned char> m;
        for (int b = 128; b < 256; ++b)
            m[to_unicode(p, static_cast<unsigned char>(b))] = static_cast<unsigned char>(b);
        return m;
    };
    static const auto win = build(Page::Windows1252);
    static const auto oem = build(Page::Cp437);
    return page == Page::Cp437 ? oem : win;
}

// Where converted text goes: counted (the size pass) or written (the fill pass).
struct Counter {
    std::size_t n = 0;
    void put(char) { ++n; }
    void put(std::string_view s) { n += s.size(); }
};
// The buffer must hold at least what Counter reports for the same page and text. After the run p
// is the end of the output.
struct Writer {
    char* p;
    void put(char c) { *p++ = c; }
    void put(std::string_view s) {
        std::memcpy(p, s.data(), s.size());
        p += s.size();
    }
};

// Six bits go into each following byte and the rest into the first: 0x20AC gives 0xE2 (0x20AC >>
// 12 is 2), then 0x82, then 0xAC.
template <class Sink> void put_utf8(Sink& out, char32_t cp) {
    if (cp < 0x80) {
        out.put(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.put(static_cast<char>(0xC0 | (cp >> 6)));
        out.put(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.put(static_cast<char>(0xE0 | (cp >> 12)));
        out.put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.put(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.put(static_cast<char>(0xF0 | (cp >> 18)));
        out.put(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.put(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.put(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The end of the run of ASCII bytes that starts at i: they pass every conversion unchanged.
std::size_t ascii_end(std::string_view s, std::size_t i) {
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    while (i + 8 <= s.size()) {
        std::uint64_t w;
        // memcpy because the text may start at any address, where a direct 64-bit read could be
        // misaligned.
        std::memcpy(&w, s.data() + i, 8);
        // Some byte of the eight is above 127; the loop below finds which one, and also handles a
        // tail shorter than eight.
        if (w & kHigh) break;
        i += 8;
    }
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

// The length of the well-formed UTF-8 character at i, or 0.
std::size_t utf8_length_at(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return 1;
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up would pass 0x10FFFF, so none
    // of them starts a character.
    std::size_t len = c >= 0xC2 && c <= 0xDF   ? 2
                      : c >= 0xE0 && c <= 0xEF ? 3
                      : c >= 0xF0 && c <= 0xF4 ? 4
                                               : 0;
    if (!len || i + len > s.size()) return 0;
    // Four lead bytes narrow the range of the second byte: 0xE0 and 0xF0 to shut out overlong
    // forms, 0xED to shut out surrogates, 0xF4 to stay within 0x10FFFF.
    unsigned char lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    unsigned char hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    return len;
}

} // namespace

Page page_for_charset(int charset) {
    if (charset == kUtf8Charset) return Page::Utf8;
    return charset == kOemCharset ? Page::Cp437 : Page::Windows1252;
}

char32_t to_unicode(Page page, unsigned char byte) {
    if (byte < 0x80) return byte;
    // Has to precede the table choice: encode comes here under Utf8 with a byte that belongs to no
    // well-formed character.
    if (page == Page::Utf8) page = Page::Windows1252;
    if (page == Page::Cp437) return kCp437High[byte - 0x80];
    if (byte < 0xA0) return kWin1252High[byte - 0x80];
    return byte; // 0xA0-0xFF are Latin-1
}

// For example 0x20AC gives 0x80 under Windows-1252, while code page 437 lacks it and gives the
// fallback.
unsigned char from_unicode(Page page, char32_t cp, unsigned char fallback) {
    if (cp < 0x80) return static_cast<unsigned char>(cp);
    if (page == Page::Utf8) return fallback; // no single byte
    const auto& m = reverse(page);
    auto it = m.find(cp);
    return it == m.end() ? fallback : it->second;
}

namespace {

template <class Sink> void encode(Page page, std::string_view bytes, Sink& out) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (std::size_t j = ascii_end(bytes, i); j > i) {
            out.put(bytes.substr(i, j - i));
            i = j;
            continue;
        }
        if (page == Page::Utf8) {
            if (std::size_t n = utf8_length_at(bytes, i)) {
                out.put(bytes.substr(i, n));
                i += n;
                continue;
            }
        }
        // Takes one byte only, so the bytes after a bad one get their own chance. Under Utf8 a
        // lone 0xE9 before "A" becomes 0xC3 0xA9, and the "A" passes unchanged.
        put_utf8(out, to_unicode(page, static_cast<unsigned char>(bytes[i])));
        ++i;
    }
}

template <class Sink>
void decode(Page page, std::string_view s, Sink& out, unsigned char fallback) {
    for (std::size_t i = 0; i < s.size();) {
        if (std::size_t j = ascii_end(s, i); j > i) {
            out.put(s.substr(i, j - i));
            i = j;
            continue;
        }
        // Only a well-formed character counts: an overlong form (C0 80 for NUL, C0 8A for LF)
        // or a surrogate is no character, so no control byte can come out of one.
        const std::size_t len = utf8_length_at(s, i);
        if (len == 0) {
            // One fallback for each bad byte, not for each sequence: the surrogate form ED A0 80
            // gives three.
            out.put(static_cast<char>(fallback));
            ++i;
            continue;
        }
        if (page == Page::Utf8) {
            out.put(s.substr(i, len));
            i += len;
            continue;
        }
        const auto c = static_cast<unsigned char>(s[i]);
        // The mask strips the length bits of the lead byte: for E2 82 AC, len is 3 and the mask
        // 0x0F, leaving 2; the loop then makes 0x82 and 0x20AC.
        char32_t cp = c & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.put(static_cast<char>(from_unicode(page, cp, fallback)));
        i += len;
    }
}

} // namespace

std::size_t utf8_size(Page page, std::string_view bytes) {
    Counter c;
    encode(page, bytes, c);
    return c.n;
}

char* to_utf8_into(Page page, std::string_view bytes, char* out) {
    Writer w{out};
    encode(page, bytes, w);
    return w.p;
}

std::size_t from_utf8_size(Page page, std::string_view utf8) {
    Counter c;
    // Any fallback would do here: it fills exactly one byte whatever its value, so the count also
    // fits a fill call that is given another one.
    decode(page, utf8, c, '?');
    return c.n;
}

char* from_utf8_into(Page page, std::string_view utf8, char* out, unsigned char fallback) {
    Writer w{out};
    decode(page, utf8, w, fallback);
    return w.p;
}

std::string to_utf8(Page page, std::string_view bytes) {
    // The length is final before the fill pass, which writes straight into the string; both passes
    // must get the same page and bytes.
    std::string out(utf8_size(page, bytes), '\0');
    to_utf8_into(page, bytes, out.data());
    return out;
}

std::string from_utf8(Page page, std::string_view s, unsigned char fallback) {
    std::string out(from_utf8_size(page, s), '\0');
    from_utf8_into(page, s, out.data(), fallback);
    return out;
}

} // namespace vx::codepage
