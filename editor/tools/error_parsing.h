// Deciding whether one line of captured output reports an error, and which file, line and
// message it names, from the project's three error keys.
#pragma once

#include "editor/tools/scan_format.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vx::tools {

struct ProjectSettings;

struct ErrorParsingSettings {
    std::string format;
    // Field numbers 1-5 of file, line and message; 0 (no field) for a number outside 1-5
    // or one the order text does not give.
    int file_field = 1, line_field = 2, message_field = 3;
    std::array<std::string, 3> keywords; // slots without an item are empty
    // Prepared from the above: the format read once, the keywords in upper case with the
    // shift table of a Horspool search.
    struct Keyword {
        std::string upper;
        std::array<std::uint8_t, 256> shift{};
    };
    ScanPattern pattern;
    std::array<Keyword, 3> upper_keywords;
};

// Splits the order text ("%d,%d,%d") and the keyword list (at commas; items after the third
// are ignored; each slot holds exactly its item).
ErrorParsingSettings prepare_error_parsing(const std::string& format, const std::string& order,
                                           const std::string& text);
ErrorParsingSettings prepare_error_parsing(const ProjectSettings& p);

struct ErrorEntry {
    std::string file;      // full path of an existing file; empty when none
    std::int64_t line = 0; // 0 when none
    std::string text;      // the message field when not empty, else the whole line
};

// Makes a name from the output a full path when such a file exists; empty otherwise.
using FileResolver = std::function<std::string(const std::string& name)>;

// A resolver that takes relative names against `dir` and asks the file system.
std::string existing_file(const std::string& name, const std::string& dir);

// One line without its line end. Accepted when it names an existing file and a positive line
// number, or when one of the keywords occurs in it (ASCII case ignored).
bool parse_error_line(const ErrorParsingSettings& s, std::string_view line,
                      const FileResolver& resolve, ErrorEntry& out);

// ASCII case-blind substring test.
bool contains_ignoring_case(std::string_view haystack, std::string_view needle);

} // namespace vx::tools
