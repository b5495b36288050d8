// The built-in numbered texts of the editor and of the comparison program.
#pragma once

#include <span>
#include <string_view>

namespace vx {

struct NumberedText {
    int number;
    std::string_view text; // the bytes exactly as shown (Windows-1252), no terminating zero needed
};

// Every numbered text of the editor, sorted by number, each number once.
std::span<const NumberedText> builtin_text_table();

// The comparison program's menu texts, numbered by their menu command ids. Kept apart from
// the editor's table because the numbers overlap (201-204 name other texts there).
std::span<const NumberedText> compare_text_table();

// The text with that number in a sorted table; empty when the table does not hold it.
std::string_view find_numbered_text(std::span<const NumberedText> table, int number);

} // namespace vx
