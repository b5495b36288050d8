// The menu text an extension library answers: the menu-file format (editor/script/menu_text.h)
// with a command number where a menu file has a script, and only menus at the top level:
//
//   menu "&File"
//       item "&New" 5001
//       separator
//       item "&Count words" "Counts the words of the document" 1524
//   end
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::app {

inline constexpr std::size_t kMaxMenuTextBytes = 65536;
inline constexpr std::size_t kMaxExtensionHelp = 80;

struct MenuNode {
    enum class Kind { Item, Separator, Popup };
    Kind kind = Kind::Item;
    std::string text;            // Item and Popup, as written ("&New"); UTF-8
    int id = 0;                  // Item: its CommandId, 1-65535
    std::vector<MenuNode> items; // Popup
};

struct ExtensionMenu {
    std::vector<MenuNode> popups;    // the bar: popups only
    std::map<int, std::string> help; // the items' help by CommandId, cut to 80 bytes
};

struct MenuTextError {
    int line = 0;       // 1-based
    std::string reason; // a short English phrase
};

// The menu from its text, or none with the line and reason of the first fault. An empty
// bar is a fault: a menu must have something to show.
std::optional<ExtensionMenu> parse_extension_menu(std::string_view text, MenuTextError* error);

} // namespace vx::app
