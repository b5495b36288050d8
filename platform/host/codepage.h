// Document bytes to and from Unicode through the screen character set's code page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx::codepage {

// Character-set numbers of the screen font setting.
inline constexpr int kAnsiCharset = 0;  // Windows-1252
inline constexpr int kOemCharset = 255; // code page 437
inline constexpr int kUtf8Charset = 65001;

enum class Page { Windows1252, Cp437, Utf8 };

// CHARSET 255 is the OEM set (code page 437), 65001 UTF-8; every other value is taken as ANSI.
Page page_for_charset(int charset);

// The Unicode code point of one byte. Bytes 0-127 are ASCII; the five codes that
// Windows-1252 leaves undefined map to the C1 control of the same value, so every byte
// round-trips. Under UTF-8 a single byte above 127 is no character: it reads as its
// Windows-1252 meaning (what an 8-bit file opened as UTF-8 most likely holds).
char32_t to_unicode(Page page, unsigned char byte);

// The byte for a code point, or `fallback` when the page has none.
unsigned char from_unicode(Page page, char32_t cp, unsigned char fallback = '?');

// Whole texts: bytes to UTF-8, and UTF-8 to bytes (invalid UTF-8 sequences and
// characters outside the page become `fallback`). Under UTF-8 well-formed text passes
// unchanged; a byte of no well-formed character is read as Windows-1252.
std::string to_utf8(Page page, std::string_view bytes);
std::string from_utf8(Page page, std::string_view utf8, unsigned char fallback = '?');

// The same conversions written into a buffer the caller sized with the matching size call,
// so that a large text is converted once, into its final place. Each returns the end of what
// it wrote. A piece may end anywhere but inside a character.
std::size_t utf8_size(Page page, std::string_view bytes);
char* to_utf8_into(Page page, std::string_view bytes, char* out);
std::size_t from_utf8_size(Page page, std::string_view utf8);
char* from_utf8_into(Page page, std::string_view utf8, char* out, unsigned char fallback = '?');

} // namespace vx::codepage
