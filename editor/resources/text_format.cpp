/*
 * Expands printf-style formats piece by piece, with parse as the one reader of conversions for
 * both public functions, so format_shape judges a format by the same rules that format_args prints
 * it with. Each supported conversion takes the next argument in order. Texts are padded here,
 * while integers go to snprintf through a conversion rebuilt from the parsed parts; the caller's
 * format is never handed over itself.
 */
#include "editor/resources/text_format.h"

#include <algorithm>
#include <cstdio>

namespace vx {
namespace {

// One parsed conversion: format[begin, end) is its text, from the '%' to the letter.
struct Conversion {
    std::size_t begin = 0, end = 0;
    std::string flags;
    int width = -1;     // -1: none
    int precision = -1; // -1: none
    int length = 0;     // count of 'l' (1 or 2), or -1 for 'h', -2 for "hh"
    char letter = 0;    // 0 when the conversion is not supported
};

bool is_number_letter(char c) {
    return c == 'c' || c == 'd' || c == 'i' || c == 'u' || c == 'x' || c == 'X' || c == 'o';
}

// Cutting inside the loop keeps n from overflowing however many digits follow: 99999 reads as 9,
// 99, 999 and then stays at 1024. No digits give 0.
int read_count(std::string_view f, std::size_t& i) {
    long long n = 0;
    while (i < f.size() && f[i] >= '0' && f[i] <= '9') {
        n = std::min<long long>(n * 10 + (f[i] - '0'), kMaxFieldWidth);
        ++i;
    }
    return static_cast<int>(n);
}

// Parses the conversion that starts at f[i] == '%' (not "%%").
Conversion parse(std::string_view f, std::size_t i) {
    Conversion c;
    c.begin = i++;
    while (i < f.size() && std::string_view("-+ #0").find(f[i]) != std::string_view::npos)
        c.flags += f[i++];
    if (i < f.size() && f[i] >= '0' && f[i] <= '9') c.width = read_count(f, i);
    // A dot without digits means precision 0, so "%.s" prints an empty text.
    if (i < f.size() && f[i] == '.') {
        ++i;
        c.precision = read_count(f, i);
    }
    if (i < f.size() && f[i] == 'h') {
        c.length = -1;
        if (++i < f.size() && f[i] == 'h') c.length = -2, ++i;
    } else if (i < f.size() && f[i] == 'l') {
        c.length = 1;
        if (++i < f.size() && f[i] == 'l') c.length = 2, ++i;
    }
    if (i < f.size() && (f[i] == 's' || is_number_letter(f[i]))) {
        c.letter = f[i];
        c.end = i + 1;
    } else {
        // The unsupported letter belongs to the span, so "%5q" is later copied whole; at the end
        // of the format the span stops there. Either way end lies past begin, which keeps the
        // callers' loops moving forward.
        c.end = std::min(i + (i < f.size() ? 1 : 0), f.size());
    }
    return c;
}

// Serves texts and "%c". Of the flags only '-' counts here, the fill is spaces even with '0', and
// a body wider than the width is left whole.
void pad(std::string& out, std::string_view body, const Conversion& c) {
    std::size_t width = c.width > 0 ? static_cast<std::size_t>(c.width) : 0;
    bool left = c.flags.find('-') != std::string::npos;
    std::size_t fill = width > body.size() ? width - body.size() : 0;
    if (!left) out.append(fill, ' ');
    out.append(body);
    if (left) out.append(fill, ' ');
}

void put_number(std::string& out, const Conversion& c, long long value) {
    if (c.letter == 'c') {
        char ch = static_cast<char>(value);
        pad(out, std::string_view(&ch, 1), c);
        return;
    }
    // The format handed to snprintf is built here from checked parts only.
    std::string conversion = "%" + c.flags;
    if (c.width >= 0) conversion += std::to_string(c.width);
    if (c.precision >= 0) conversion += "." + std::to_string(c.precision);
    // The value is passed as a 64-bit number in both branches, so "ll" stands in for the format's
    // own length letters, which only choose the narrowing below.
    conversion += "ll";
    conversion += c.letter;
    // Width and precision are each at most 1024, so these 2112 bytes hold the longest result.
    char buf[kMaxFieldWidth * 2 + 64];
    int n;
    if (c.letter == 'd' || c.letter == 'i') {
        // Narrowing comes first, as printf would do it: 65535 prints -1 with "%hd" and 4294967297
        // prints 1 with "%d". With l or ll the whole value stays.
        long long v = value;
        if (c.length == -1)
            v = static_cast<short>(v);
        else if (c.length == -2)
            v = static_cast<signed char>(v);
        else if (c.length == 0)
            v = static_cast<int>(v);
        n = std::snprintf(buf, sizeof buf, conversion.c_str(), v);
    } else {
        // The same for unsigned letters: -1 prints 4294967295 with "%u" and 255 with "%hhu".
        unsigned long long v = static_cast<unsigned long long>(value);
        if (c.length == -1)
            v = static_cast<unsigned short>(v);
        else if (c.length == -2)
            v = static_cast<unsigned char>(v);
        else if (c.length == 0)
            v = static_cast<unsigned int>(v);
        n = std::snprintf(buf, sizeof buf, conversion.c_str(), v);
    }
    if (n > 0) out.append(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1));
}

} // namespace

FormatShape format_shape(std::string_view format) {
    FormatShape shape;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        Conversion c = parse(format, i);
        if (c.letter == 0)
            shape.ok = false;
        else
            shape.kinds.push_back(c.letter == 's' ? ConversionKind::Text : ConversionKind::Number);
        // The loop's own ++i then lands on the first character after the conversion.
        i = c.end - 1;
    }
    return shape;
}

std::string format_args(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Conversion c = parse(format, i);
        i = c.end - 1;
        if (c.letter == 0) {
            out.append(format.substr(c.begin, c.end - c.begin));
            continue;
        }
        const FormatArg* arg = next < args.size() ? &args[next] : nullptr;
        // Counted even when the argument is missing or of the wrong kind, so later conversions
        // keep their own: "%d %s" given two texts prints a space and the second text.
        ++next;
        if (c.letter == 's') {
            if (const auto* s = arg ? std::get_if<std::string_view>(arg) : nullptr) {
                std::string_view body = *s;
                // The cut comes before the padding: "%5.2s" with "abc" gives three spaces and
                // "ab".
                if (c.precision >= 0 && body.size() > static_cast<std::size_t>(c.precision))
                    body = body.substr(0, static_cast<std::size_t>(c.precision));
                pad(out, body, c);
            }
        } else if (const auto* n = arg ? std::get_if<long long>(arg) : nullptr) {
            put_number(out, c, *n);
        }
    }
    return out;
}

} // namespace vx
