// The editor's command line: file names and patterns, and the options # M P W.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx::app {

// An option is "-" or "/" with one of the letters # M P W in either case, then ":" and the
// value in the same word, or nothing more in the word and the value in the next word. Any
// other word that begins with "/" is an absolute file name; any other word that begins with
// "-" is an option we do not know and is skipped. The first of two like options counts.
struct CommandLine {
    std::vector<std::string> names;     // file names and wildcard patterns, in order
    long line = 0;                      // -#: go to this line afterwards; 0 or less: do nothing
    std::optional<std::string> macro;   // -M: a macro file to run
    std::optional<std::string> print;   // -P: a file to print, then close the editor
    std::optional<std::string> project; // -W: a project file to use

    bool operator==(const CommandLine&) const = default;
};

// Parses an argument list (the words exactly as the program received them).
CommandLine parse_arguments(std::span<const std::string> args);

// Splits the one-string form that scripts and the macro library send: a text that begins
// with a double quote loses it and its last character first; words are then separated by
// spaces, and a word that begins with a double quote runs to the next one (a name with
// spaces in it).
std::vector<std::string> split_command_text(std::string_view text);

inline CommandLine parse_command_text(std::string_view text) {
    std::vector<std::string> words = split_command_text(text);
    return parse_arguments(words);
}

// The value of the # option as a number: leading digits after an optional '-'; 0 when
// there are none; values beyond the range of a line number are capped.
long parse_line_value(std::string_view value);

// The full paths the names stand for, in order: a plain name is qualified against `cwd`;
// a pattern with "*" or "?" stands for every regular file matching it, in name order, and
// for nothing when none matches. Case is kept.
std::vector<std::string> resolve_names(std::span<const std::string> names, const std::string& cwd);

} // namespace vx::app
