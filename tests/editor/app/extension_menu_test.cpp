// The menu text an extension library answers: menus of items with command numbers, their
// help, and the line and reason of the first fault.
#include "editor/app/extension_menu.h"

#include <gtest/gtest.h>

namespace vx::app {
namespace {

using Kind = MenuNode::Kind;

TEST(ExtensionMenu, MenusItemsSeparatorsSubmenusAndHelp) {
    // The text also covers an upper-case keyword, escaped quotes, and blanks around a number.
    const auto menu = parse_extension_menu("# a comment\n"
                                           "menu \"&File\"\n"
                                           "    item \"&New\" 5001\n"
                                           "    separator\n"
                                           "    MENU \"&More\"\n"
                                           "        item \"Say \\\"hi\\\"\" \"Says hi\"  1524 \n"
                                           "        item \"Again\" \"later\" 1524\n"
                                           "    end\n"
                                           "end\n"
                                           "menu \"&Help\"\n"
                                           "    item \"&About\" 5089\n"
                                           "end\n",
                                           nullptr);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->popups.size(), 2u);
    const MenuNode& file = menu->popups[0];
    EXPECT_EQ(file.text, "&File");
    // The submenu counts as one item of its parent, so New, the separator and More make three.
    ASSERT_EQ(file.items.size(), 3u);
    EXPECT_EQ(file.items[0].text, "&New");
    EXPECT_EQ(file.items[0].id, 5001);
    EXPECT_EQ(file.items[1].kind, Kind::Separator);
    const MenuNode& more = file.items[2];
    ASSERT_EQ(more.kind, Kind::Popup);
    ASSERT_EQ(more.items.size(), 2u);
    EXPECT_EQ(more.items[0].text, "Say \"hi\"");
    EXPECT_EQ(more.items[0].id, 1524);
    EXPECT_EQ(menu->popups[1].items[0].id, 5089);
    // Help is kept by command number, not by item: 1524 stands on two items, and the second one's
    // "later" is dropped.
    EXPECT_EQ(menu->help.at(1524), "Says hi") << "the first help of a number counts";
    // An item without a help string leaves no entry at all, not an empty one.
    EXPECT_EQ(menu->help.count(5001), 0u);
}

TEST(ExtensionMenu, HelpIsCutAtEightyBytesOnACharacterBoundary) {
    // 79 letters and a two-byte character make 81 bytes. A cut at exactly 80 would keep half of
    // that character, so it is dropped whole and 79 bytes remain.
    const std::string long_help = std::string(79, 'a') + "\xC3\xA9" + "tail";
    const auto menu =
        parse_extension_menu("menu \"x\"\nitem \"y\" \"" + long_help + "\" 1524\nend\n", nullptr);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->help.at(1524), std::string(79, 'a'));
}

TEST(ExtensionMenu, FaultsNameTheirLine) {
    // Lines count from 1. `reason` is compared in full, so rewording a parser message means
    // changing it here too.
    struct Case {
        const char* text;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"", 1, "no menu"},
        {"# only a comment\n", 1, "no menu"},
        {"menu \"x\"\nend\nitem \"y\" 5001\n", 3, "the menu bar holds menus only"},
        {"separator\n", 1, "the menu bar holds menus only"},
        {"startup wSetStatus('x')\nmenu \"x\"\nend\n", 1,
         "an extension's menu has no start-up script"},
        {"menu \"x\"\n  item \"y\" 0\nend", 2, "an item's command number (1-65535) expected"},
        {"menu \"x\"\n  item \"y\" 65536\nend", 2, "an item's command number (1-65535) expected"},
        {"menu \"x\"\n  item \"y\" vOrNewLine()\nend", 2,
         "an item's command number (1-65535) expected"},
        {"menu \"x\"\n  item \"y\" 5001\n", 1, "the menu \"x\" has no 'end'"},
    };
    for (const Case& c : cases) {
        // A fresh error for each case, so a line or reason left from the one before cannot make it
        // pass.
        MenuTextError error;
        EXPECT_FALSE(parse_extension_menu(c.text, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_EQ(error.reason, c.reason) << c.text;
    }
}

TEST(ExtensionMenu, ALongerTextIsRefused) {
    MenuTextError error;
    // One byte over the limit. The text holds no menu either, so the expected reason also shows
    // that the length fault wins over "no menu".
    EXPECT_FALSE(parse_extension_menu(std::string(kMaxMenuTextBytes + 1, '\n'), &error));
    EXPECT_EQ(error.reason, "menu text longer than 65536 bytes");
}

} // namespace
} // namespace vx::app
