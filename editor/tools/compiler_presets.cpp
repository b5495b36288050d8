#include "editor/tools/compiler_presets.h"

#include <array>

namespace vx::tools {
namespace {

// Rows 7 and 8 read "file:line:" (the column, when there, is skipped) and the lines of a
// Python traceback. Their keywords name only summary lines that no source excerpt, echoed
// command or file name carries: the linker's failure, make's "***" lines and unresolved
// symbols.
constexpr std::array<CompilerPreset, kPresetCount> kPresets{{
    {"Microsoft or compatible", "%[^(](%[0-9]) : %[^~]", "1,2,3", "warning,error"},
    {"Zortech", "%[^(](%[0-9]) : %[^~]", "1,2,3", "warning,error"},
    {"Borland C++", "%s%s%[^:]:%[^~]", "2,3,4", "Warning,Error"},
    {"Borland Turbo Pascal", "%[^(](%[0-9]): %[^~]", "1,2,3", "Error"},
    {"Borland Turbo Assembler", "%s %[^(](%[0-9])%[^~]", "2,3,4", "Warning,Error"},
    {"Clipper", "%[^(](%[0-9]) %[^~]", "1,2,3", "Warning,Error"},
    {"Custom...", "", "", ""},
    {"GNU (gcc, clang, make)", "%[^:]:%[0-9]:%*[0-9]: %[^~]", "1,2,3",
     "collect2: error:,: *** ,undefined reference"},
    {"Python traceback", "%*[ ]File \"%[^\"]\", line %[0-9]", "1,2,3", ""},
}};

constexpr std::array<int, kPresetCount> kListOrder{0, 1, 2, 3, 4, 5, 7, 8, 6};

} // namespace

int preset_index(int stored) {
    return stored >= 0 && stored < kPresetCount ? stored : 0;
}

const CompilerPreset& preset(int index) {
    return kPresets[static_cast<std::size_t>(preset_index(index))];
}

std::span<const int> preset_list_order() {
    return kListOrder;
}

int preset_at_list_position(std::size_t position) {
    return position < kListOrder.size() ? kListOrder[position] : -1;
}

std::size_t list_position_of(int index) {
    const int i = preset_index(index);
    for (std::size_t p = 0; p < kListOrder.size(); ++p)
        if (kListOrder[p] == i) return p;
    return 0;
}

} // namespace vx::tools
