// The toolbar as data: its buttons, and the TOOLBAR and DOCK settings it is placed from and
// written back to.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vx::app {

struct ToolbarButton {
    int picture;    // the picture's numbered text ("NEW", "OPEN" ...)
    int command;    // the CommandId it sends
    int tooltip;    // its tooltip's numbered text
    bool group_end; // a separator follows
};

// The editor's 21 buttons in order. Run Program ends its group only on screens wider than
// 640 pixels; `wide_screen` false gives it none.
std::array<ToolbarButton, 21> toolbar_buttons(bool wide_screen);

// The freedesktop icon name for a picture name ("NEW" -> "document-new"); "" when no
// standard name means that picture.
std::string_view theme_icon_name(std::string_view picture);

// Docking sides: 0 floating or none, 1 top, 2 bottom, 3 left, 4 right.
enum class DockSide { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };

struct ToolbarRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The floating rectangle of TOOLBAR ("l,t,r,b", missing numbers 0), or none when it is
// unusable: left * 2 + top + right is 0 in 16-bit arithmetic.
std::optional<ToolbarRect> floating_rect(std::string_view toolbar);

// DOCK's side at start-up: LEFT, RIGHT or BOTTOM in any case; everything else stays at top.
DockSide start_side(std::string_view dock);
// DOCK's side when the toolbar is shown or hidden: empty gives top, an unknown text none.
DockSide toggle_side(std::string_view dock);

// What the exit writer stores: DOCK (none: left unchanged) and TOOLBAR.
struct ToolbarSave {
    std::optional<std::string> dock;
    std::string toolbar;
};
// Floating writes its rectangle and keeps DOCK; docked writes the side and 0,0,0,0.
ToolbarSave toolbar_save(DockSide side, const ToolbarRect& floating);

} // namespace vx::app
