// The comparison program's view settings and window placements, kept in the settings file's
// section "Bivista", and the last directories in WIN.INI's section of that name.
#pragma once

#include <string>

namespace vx::compare::ui {

// Menu command ids that double as setting values.
inline constexpr int kLeftLineNumbers = 185;
inline constexpr int kRightLineNumbers = 186;
inline constexpr int kNoLineNumbers = 187;
inline constexpr int kLeftFileOnly = 188;
inline constexpr int kRightFileOnly = 189;
inline constexpr int kBothFiles = 190;

// Outline filter bits.
inline constexpr int kShowSame = 1;
inline constexpr int kShowDifferent = 2;
inline constexpr int kShowLeftOnly = 4;
inline constexpr int kShowRightOnly = 8;

inline constexpr const char* kSection = "Bivista";
inline constexpr const char* kDefaultEditor = "vorelix --wait %p -#:%l";
inline constexpr std::size_t kEditorSize = 256; // the command line holds up to 255 bytes

struct ViewSettings {
    int line_mode = kLeftLineNumbers;
    int expand_mode = kBothFiles; // not stored
    int filter = kShowSame | kShowDifferent | kShowLeftOnly | kShowRightOnly;
    bool picture = true;
    bool blanks = true;
    std::string editor = kDefaultEditor;
    bool hidden = false; // names beginning with "." take part
    bool refine = true;  // the refinement pass of the line comparison

    // Reads every stored setting from `path`; values out of range fall back to the default.
    void read(const std::string& path);
};

// A window placement as stored: show state (1 normal, 2 minimised, 3 maximised), the
// maximised position and the normal rectangle.
struct Placement {
    int show = 1;
    int max_x = 0, max_y = 0;
    int left = -1, top = -1, right = -1, bottom = -1;
};

// `prefix` is "Outline" or "Expand"; the flag key is "OutlineSaved" or "ExpandedSaved".
// read_placement gives false when no placement was stored.
bool read_placement(const std::string& path, bool expanded, Placement& out);
void write_placement(const std::string& path, bool expanded, const Placement& p);

} // namespace vx::compare::ui
