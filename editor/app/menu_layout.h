// The two menu bars of the frame as data: popups, their items and separators, by CommandId.
#pragma once

#include "editor/resources/commands.h"

#include <span>
#include <string_view>

namespace vx::app {

// One item of a popup; id 0 is a separator line.
struct MenuItem {
    int id;
};

struct MenuPopup {
    int title_text; // text number of the popup's title ("&File" is 4000)
    std::span<const MenuItem> items;
    bool window_list; // the popup after whose items the document windows are listed
};

// The full menu, attached while a document window exists.
std::span<const MenuPopup> full_menu();
// The short menu, attached while no document window exists.
std::span<const MenuPopup> short_menu();

// The desktop's window and font commands, whose menu texts and status help have numbers of
// their own.
struct DesktopItemTexts {
    int id, menu_text, help_text;
};
inline constexpr DesktopItemTexts kDesktopItemTexts[] = {
    {cmd::WindowPrevious, 3974, 2980},
    {cmd::ViewFontLarger, 3975, 2981},
    {cmd::ViewFontSmaller, 3976, 2982},
    {cmd::ViewFontReset, 3977, 2983},
};

// A menu item's text number: the command id less 2000 (Stop and the desktop commands have
// their own).
constexpr int item_text_number(int id) {
    for (const DesktopItemTexts& d : kDesktopItemTexts)
        if (d.id == id) return d.menu_text;
    return id == cmd::RunStop ? cmd::kRunStopMenuText : id - 2000;
}

// A menu item's status help number: the command id (Stop and the desktop commands have their
// own).
constexpr int item_help_number(int id) {
    for (const DesktopItemTexts& d : kDesktopItemTexts)
        if (d.id == id) return d.help_text;
    return id == cmd::RunStop ? cmd::kRunStopHelpText : id;
}

} // namespace vx::app
