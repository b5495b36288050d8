// Document bytes to and from Unicode through the screen character set's code page.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::codepage {

// Character-set numbers of the screen font setting.
inline constexpr int kAnsiCharset = 0;  // Windows-1252
inline constexpr int kOemCharset = 255; // code page 437

enum class Page { Windows1252, Cp437 };

// CHARSET 255 is the OEM set (code page 437); every other value is taken as ANSI.
Page page_for_charset(int charset);

// The Unicode code point of one byte. Bytes 0-127 are ASCII; the five codes that
// Windows-1252 leaves undefined map to the C1 control of the same value, so every byte
// round-trips.
char32_t to_unicode(Page page, unsigned char byte);

// The byte for a code point, or `fallback` when the page has none.
unsigned char from_unicode(Page page, char32_t cp, unsigned char fallback = '?');

// Whole texts: bytes to UTF-8, and UTF-8 to bytes (invalid UTF-8 sequences and
// characters outside the page become `fallback`).
std::string to_utf8(Page page, std::string_view bytes);
std::string from_utf8(Page page, std::string_view utf8, unsigned char fallback = '?');

} // namespace vx::codepage
