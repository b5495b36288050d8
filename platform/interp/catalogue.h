// The names a script may use, read from the editor's function table: 24-byte entries
// (number, kind, value, flags, name length, 14 bytes of name; little-endian) ended by the
// number 9999.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vx::interp {

struct ScriptFunction {
    int number = 0;
    int arguments = 0;
};

class Catalogue {
  public:
    // Reads a table; entries that do not make sense (a name longer than its field, a kind
    // other than 2 or 3) are skipped. At most `max_entries` are read when the end marker
    // is missing.
    static Catalogue from_table(const void* table, std::size_t max_entries = 4096);

    void add_function(std::string_view name, int number, int arguments);
    void add_constant(std::string_view name, int value); // name with its '@'

    // Case-blind (ASCII) lookups.
    std::optional<ScriptFunction> function(std::string_view name) const;
    // `name` without the '@'.
    std::optional<int> constant(std::string_view name) const;

    bool empty() const { return functions_.empty() && constants_.empty(); }

  private:
    std::map<std::string, ScriptFunction> functions_; // lower case
    std::map<std::string, int> constants_;            // lower case, without '@'
};

// ASCII lower case.
std::string lower(std::string_view s);

} // namespace vx::interp
