// Profile files: "[Section]" and "KEY=value" lines, read and written one key at a time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::profile {

// Section and key names match without regard to case; the first match wins.
// Values are trimmed of surrounding blanks; lines starting with ';' are comments.

// The value of KEY in SECTION, or `def` when the file, section or key is missing.
// At most size - 1 characters are returned (size 0 gives an empty text).
std::string read_string(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view def, std::size_t size);

// A decimal integer: `def` when the key is missing; a value that does not begin with a
// digit (after an optional '-') reads as 0; reading stops at the first non-digit.
int read_int(const std::string& path, std::string_view section, std::string_view key, int def);

// The keys of SECTION in file order, duplicates kept, with their values.
std::vector<std::pair<std::string, std::string>> read_section(const std::string& path,
                                                              std::string_view section);

// True when the file holds a section of that name.
bool has_section(const std::string& path, std::string_view section);

// Creates or replaces KEY in SECTION, keeping every other line. The file and the section
// are created when missing. The file is replaced atomically while a lock on "<path>.lock"
// is held, so two programs writing different keys lose nothing. False on any failure;
// the old file then stays as it was.
bool write_string(const std::string& path, std::string_view section, std::string_view key,
                  std::string_view value);

// Sets several keys of SECTION as write_string sets one, in one replacement of the file under
// one lock. An entry that write_string would refuse is left out and makes the result false;
// the others are still written. A file that already holds every value is left untouched.
bool write_strings(const std::string& path, std::string_view section,
                   const std::vector<std::pair<std::string, std::string>>& entries);

// Writes `value` as "%d".
bool write_int(const std::string& path, std::string_view section, std::string_view key, int value);

// The pure parts, on text in memory (used by the file functions and the fuzz target).
struct Text {
    std::string body;
    // Finds KEY's value in SECTION of `body`; false when missing.
    bool find(std::string_view section, std::string_view key, std::string& value) const;
    std::vector<std::pair<std::string, std::string>> section(std::string_view section) const;
    bool has_section(std::string_view section) const;
    // Sets KEY in SECTION, keeping every other line and the file's line ends.
    void set(std::string_view section, std::string_view key, std::string_view value);
};

int parse_int(std::string_view value);

} // namespace vx::profile
