// The known compilers' error patterns, by the index ERRORSTYLE stores, and the order in which
// the Compiler list shows them.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace vx::tools {

struct CompilerPreset {
    std::string_view name;   // as the Compiler list shows it
    std::string_view format; // ERRORFORMAT
    std::string_view order;  // ERRORORDER
    std::string_view text;   // ERRORTEXT
};

inline constexpr int kCustomPreset = 6; // "Custom...": the project's own three values
inline constexpr int kGnuPreset = 7;    // the default of a new project and of missing keys
inline constexpr int kPresetCount = 9;

// The row of a stored index; an index outside 0-8 takes row 0. Row 6 has empty values.
const CompilerPreset& preset(int index);
// The stored index of an index read from a project: itself for 0-8, else 0.
int preset_index(int stored);

// The Compiler list shows the rows 0-5, then 7 and 8, then "Custom..." last.
std::span<const int> preset_list_order();
int preset_at_list_position(std::size_t position); // -1 outside the list
std::size_t list_position_of(int index);           // of preset_index(index)

} // namespace vx::tools
