#include "editor/app/word_chars.h"

namespace vx {

bool is_charset_alnum(unsigned char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case 0x83: // f with hook
    case 0x8A: // S caron
    case 0x8C: // OE
    case 0x8E: // Z caron
    case 0x9A: // s caron
    case 0x9C: // oe
    case 0x9E: // z caron
    case 0x9F: // Y diaeresis
    case 0xAA: // feminine ordinal
    case 0xB5: // micro
    case 0xBA: // masculine ordinal
        return true;
    default:
        break;
    }
    return c >= 0xC0 && c != 0xD7 && c != 0xF7; // accented letters, not the two signs
}

void WordChars::mark(std::string_view extra) {
    for (char c : extra)
        marked_[static_cast<unsigned char>(c)] = true;
}

WordChars& word_chars() {
    static WordChars table;
    return table;
}

} // namespace vx
