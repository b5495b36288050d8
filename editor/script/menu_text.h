// Menu files: a small text format for menus whose items run scripts. One entry a line:
//
//   # a comment (blank lines are ignored too)
//   startup <script>                  the start-up script (at most one, top level only)
//   item "&Title" "Help text" <script> an item; the help text may be left out
//   separator                         a line between items
//   menu "&Title"                     a submenu, up to its matching
//   end
//
// Keywords are case-blind. Titles and help texts are in double quotes; inside them \" is a
// quote and \\ a backslash. A script is the rest of the line, or, when that is <<WORD, the
// lines that follow up to a line holding only WORD (blanks around it allowed). Qt-free: the
// interpreter library and the extension library read the same format.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx::script {

struct MenuEntry {
    enum class Kind { Item, Separator, Submenu };
    Kind kind = Kind::Item;
    std::string title;               // items and submenus
    std::string help;                // items; empty when none was given
    std::string script;              // items
    int line = 0;                    // the line the entry starts on (from 1)
    int script_line = 0;             // the line the script's first line is on
    std::vector<MenuEntry> children; // submenus
};

struct MenuText {
    std::string startup;  // empty when the file has no start-up script
    int startup_line = 0; // the line the start-up script's first line is on
    std::vector<MenuEntry> entries;
};

struct MenuParse {
    bool ok = false;
    MenuText menu;
    int error_line = 0; // where parsing stopped, from 1
    std::string error;  // what is wrong there, in English
};

// Deepest nesting of submenus a menu text may have.
inline constexpr int kMaxMenuDepth = 8;

// Parses a menu text (lines ended by LF or CR LF).
MenuParse parse_menu_text(std::string_view text);

// The items (not separators or submenus) in the order the menu shows them, depth first: the
// k-th of them takes the k-th command number of the menu's range.
std::vector<const MenuEntry*> menu_items_in_order(const MenuText& menu);

} // namespace vx::script
