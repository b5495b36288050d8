// The settings the editing operations read; the frame fills them from the settings store.
#pragma once

#include "editor/core/cell_map.h"

#include "editor/core/tab_expander.h"

#include <array>
#include <string_view>

namespace vx::core {

struct EditOptions {
    int tab_size = kDefaultTabSize; // TABSIZE, 1..12 from Preferences
    bool word_wrap = false;         // WORDWRAP
    bool auto_indent = true;        // AUTOINDENT
    bool insert = true;             // INSERT: the mode new views start in
    bool tab_chars = false;         // TABS: the Tab key inserts a tab character
    // Characters marked by INWORD, besides letters and digits of the character set.
    std::array<bool, 256> extra_word_chars{};

    // Marks each byte of an INWORD value.
    void set_inword(std::string_view value) {
        for (unsigned char c : value)
            extra_word_chars[c] = true;
    }
    int tab() const { return sane_tab_size(tab_size); } // outside 1-12: 8, as everywhere

    // A character of a word: under UTF-8 a letter or digit of any script (or an INWORD byte
    // below 128); in an 8-bit set the byte's rule below.
    bool is_word_code(char32_t c, bool utf8) const {
        if (!utf8 || c < 0x80) return c < 256 && is_word_char(static_cast<unsigned char>(c));
        return is_letter_or_digit(c);
    }

    // Letters and digits of the ANSI character set (Windows-1252), plus INWORD's marks.
    bool is_word_char(unsigned char c) const {
        if (extra_word_chars[c]) return true;
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
        switch (c) {
        case 0x83:
        case 0x8A:
        case 0x8C:
        case 0x8E:
        case 0x9A:
        case 0x9C:
        case 0x9E:
        case 0x9F:
        case 0xAA:
        case 0xB5:
        case 0xBA:
            return true;
        default:
            return c >= 0xC0 && c != 0xD7 && c != 0xF7;
        }
    }
    // Word characters and "_": what the current word, a double click and word movement take.
    bool is_name_char(unsigned char c) const { return c == '_' || is_word_char(c); }
};

} // namespace vx::core
