// The editor hand-off's command: the Editor setting split into arguments and filled in.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::compare::ui {

// Splits the setting into words as a shell would without expanding anything: blanks
// separate words, '...' keeps everything literally, "..." keeps all but \" and \\, and a
// backslash outside quotes takes the next character literally. None when a quote is left
// open.
std::optional<std::vector<std::string>> split_command(std::string_view line);

// Fills in one word: "%p" and "%f" become the path, "%l" the line in decimal, "%" and any
// other character that character; everything else is copied. A word stays one argument
// whatever the path holds.
std::string fill_word(std::string_view word, std::string_view path, long line);

// The argument vector for the editor; none when the setting is empty or badly quoted.
std::optional<std::vector<std::string>> editor_argv(std::string_view setting, std::string_view path,
                                                    long line);

} // namespace vx::compare::ui
