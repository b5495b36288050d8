#include "platform/host/codepage.h"

#include <array>
#include <unordered_map>

namespace vx::codepage {
namespace {

constexpr std::array<char16_t, 32> kWin1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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

void append_utf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The length of the well-formed UTF-8 character at i, or 0.
std::size_t utf8_length_at(std::string_view s, std::size_t i) {
    auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t len = c >= 0xC2 && c <= 0xDF   ? 2
                      : c >= 0xE0 && c <= 0xEF ? 3
                      : c >= 0xF0 && c <= 0xF4 ? 4
                                               : 0;
    if (!len || i + len > s.size()) return 0;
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
    if (page == Page::Utf8) page = Page::Windows1252;
    if (page == Page::Cp437) return kCp437High[byte - 0x80];
    if (byte < 0xA0) return kWin1252High[byte - 0x80];
    return byte; // 0xA0-0xFF are Latin-1
}

unsigned char from_unicode(Page page, char32_t cp, unsigned char fallback) {
    if (cp < 0x80) return static_cast<unsigned char>(cp);
    if (page == Page::Utf8) return fallback; // no single byte
    const auto& m = reverse(page);
    auto it = m.find(cp);
    return it == m.end() ? fallback : it->second;
}

std::string to_utf8(Page page, std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    if (page == Page::Utf8) {
        for (std::size_t i = 0; i < bytes.size();) {
            std::size_t n = utf8_length_at(bytes, i);
            if (n) {
                out.append(bytes.substr(i, n));
                i += n;
            } else {
                append_utf8(out,
                            to_unicode(Page::Windows1252, static_cast<unsigned char>(bytes[i])));
                ++i;
            }
        }
        return out;
    }
    for (char c : bytes)
        append_utf8(out, to_unicode(page, static_cast<unsigned char>(c)));
    return out;
}

std::string from_utf8(Page page, std::string_view s, unsigned char fallback) {
    std::string out;
    out.reserve(s.size());
    if (page == Page::Utf8) {
        for (std::size_t i = 0; i < s.size();) {
            std::size_t n = utf8_length_at(s, i);
            if (n) {
                out.append(s.substr(i, n));
                i += n;
            } else {
                out += static_cast<char>(fallback);
                ++i;
            }
        }
        return out;
    }
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out += static_cast<char>(fallback);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out += static_cast<char>(fallback);
            ++i;
            continue;
        }
        out += static_cast<char>(from_unicode(page, cp, fallback));
        i += static_cast<std::size_t>(len);
    }
    return out;
}

} // namespace vx::codepage
