// Which characters count as word characters: letters and digits, plus the INWORD setting's.
#pragma once

#include <array>
#include <string_view>

namespace vx {

// Letters and digits of the character set (Windows-1252): ASCII letters and digits, and the
// letters 0x83, 0x8A, 0x8C, 0x8E, 0x9A, 0x9C, 0x9E, 0x9F, 0xAA, 0xB5, 0xBA, 0xC0-0xD6,
// 0xD8-0xF6 and 0xF8-0xFF.
bool is_charset_alnum(unsigned char c);

// The letter-or-digit test plus a table of marked characters that can only grow.
class WordChars {
  public:
    // Marks every character of `extra` (codes 128-255 included).
    void mark(std::string_view extra);
    bool test(unsigned char c) const { return marked_[c] || is_charset_alnum(c); }

  private:
    std::array<bool, 256> marked_{}; // one entry per character code, all unmarked at start
};

// The program-wide table, filled from INWORD once at start-up.
WordChars& word_chars();

// The program-wide test. Callers add their own extras ("_", in places ".") as they need.
inline bool is_word_char(unsigned char c) {
    return word_chars().test(c);
}

} // namespace vx
