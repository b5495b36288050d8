// Keyword help's look-up: the commands of [KeywordHelp] in VORELIX.INI for a document's
// extension, run without a shell on the current word, their output made plain text.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::script {

inline constexpr std::string_view kKeywordHelpSection = "KeywordHelp";

// The command lines to try in order for a file name's extension: the section's key of that
// extension (case-blind), else its key "*", else the built-in ones (c, h, cc, cpp:
// "man -s 3 -- %w" then "man -- %w"; py: "pydoc3 -- %w"; others "man -- %w"). A value holds
// one or more command lines separated by '|'.
std::vector<std::string> keyword_commands(const std::string& settings_file,
                                          std::string_view file_name);

// A word that may be handed to a command: not empty, no '/', not starting with '-'.
bool acceptable_keyword(std::string_view word);

// A command line split at blanks (double quotes group words), each "%w" in a word replaced
// by the word; the word always stays inside its one argument.
std::vector<std::string> keyword_argv(std::string_view command, std::string_view word);

// Output as plain text: overstrike ("X\bX", "_\bX") and terminal escape sequences removed.
std::string plain_help_text(std::string_view output);

struct KeywordRun {
    std::string temp_dir;                   // working directory and the output's place
    std::function<void()> keep_alive;       // while the command runs
    std::chrono::milliseconds limit{15000}; // then it is stopped
};

// Runs the commands in turn until one ends with status 0 and some output: that output as
// plain text; none when no command gave any.
std::optional<std::string> look_up_keyword(const std::vector<std::string>& commands,
                                           std::string_view word, const KeywordRun& run);

} // namespace vx::script
