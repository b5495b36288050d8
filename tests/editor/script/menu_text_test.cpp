/*
 * Checks the parser that turns the text of a user menu into a tree of items, submenus and
 * separators plus one start-up script. One large sample covers the accepted syntax and the line
 * numbers kept with the entries, and a table of small faulty texts covers the messages. A parse
 * gives either a menu or an error with its line, and on an error the tests expect no entries at
 * all. The tree is also flattened to a list of its items, whose order is checked against the
 * sample.
 */
#include "editor/script/menu_text.h"

#include <gtest/gtest.h>

namespace vx::script {
namespace {

using Kind = MenuEntry::Kind;

// The sample mixes CRLF and LF line ends, upper and lower case keywords, indentation by blanks and
// tabs, and a last line without a line end. All of these must parse alike.
TEST(MenuText, ReadsItemsSubmenusSeparatorsBlocksAndTheStartUpScript) {
    const MenuParse p = parse_menu_text("# tools\r\n"
                                        "STARTUP wSetStatus('ready')\r\n"
                                        "\r\n"
                                        "item \"&Date\" \"Inserts \\\"today\\\" \\\\ now\" "
                                        "vOrInsString(os.date('%F')) -- \"x\"\r\n"
                                        "  Separator   # between\n"
                                        "menu \"&Lines\"\n"
                                        "\titem \"&Two\" <<LUA\n"
                                        "vOrNewLine()\n"
                                        "  LUA_not_the_end\n"
                                        "vOrNewLine()\n"
                                        "  LUA  \n"
                                        "\tmenu \"Deeper\"\n"
                                        "\t\titem \"x|y\" print(1 | 2)\n"
                                        "\tend\n"
                                        "end\n"
                                        "item \"Last\" wFileSave()");
    ASSERT_TRUE(p.ok) << p.error_line << ": " << p.error;
    EXPECT_EQ(p.menu.startup, "wSetStatus('ready')");
    EXPECT_EQ(p.menu.startup_line, 2);
    const std::vector<MenuEntry>& top = p.menu.entries;
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0].kind, Kind::Item);
    EXPECT_EQ(top[0].title, "&Date");
    EXPECT_EQ(top[0].help, "Inserts \"today\" \\ now");
    // The script is the rest of the line as written, so the Lua comment with its quotes stays in
    // it.
    EXPECT_EQ(top[0].script, "vOrInsString(os.date('%F')) -- \"x\"");
    EXPECT_EQ(top[0].line, 4);
    EXPECT_EQ(top[1].kind, Kind::Separator);
    EXPECT_EQ(top[2].kind, Kind::Submenu);
    EXPECT_EQ(top[2].title, "&Lines");
    ASSERT_EQ(top[2].children.size(), 2u);
    const MenuEntry& two = top[2].children[0];
    EXPECT_EQ(two.help, "");
    // A block ends at the line that holds just its end word once the blanks around it are dropped.
    // "  LUA_not_the_end" merely begins with the word, so it stays in the script with its
    // indentation.
    EXPECT_EQ(two.script, "vOrNewLine()\n  LUA_not_the_end\nvOrNewLine()\n");
    EXPECT_EQ(two.line, 7);
    EXPECT_EQ(two.script_line, 8);
    ASSERT_EQ(top[2].children[1].children.size(), 1u);
    EXPECT_EQ(top[2].children[1].children[0].script, "print(1 | 2)");
    EXPECT_EQ(top[3].line, 16);

    // Items are numbered depth first, the way the menu shows them.
    std::vector<std::string> order;
    // The list holds items alone: the separator and both submenus are left out, but a submenu's
    // items take its place in the order.
    for (const MenuEntry* e : menu_items_in_order(p.menu))
        order.push_back(e->title);
    EXPECT_EQ(order, (std::vector<std::string>{"&Date", "&Two", "x|y", "Last"}));
}

TEST(MenuText, AnEmptyFileIsAnEmptyMenu) {
    for (const char* text : {"", "\n\n", "# only a comment\r\n"}) {
        const MenuParse p = parse_menu_text(text);
        EXPECT_TRUE(p.ok) << text;
        EXPECT_TRUE(p.menu.entries.empty());
        EXPECT_TRUE(p.menu.startup.empty());
    }
}

TEST(MenuText, ErrorsNameTheLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        int line;
        const char* reason; // a part of the message
    };
    const Case cases[] = {
        {"item \"A\" x()\nitme \"B\" y()\n", 2, "unknown keyword 'itme'"},
        {"\"A\" x()\n", 1, "keyword"},
        {"item A x()\n", 1, "title in double quotes"},
        {"item \"\" x()\n", 1, "empty"},
        {"item \"A x()\n", 1, "no closing quote"},
        {"item \"A\" \"help\"   \n", 1, "no script"},
        {"item \"A\"\n", 1, "no script"},
        {"menu \"A\"\nitem \"B\" x()\n", 1, "\"A\" has no 'end'"},
        {"menu \"A\" extra\nend\n", 1, "unexpected text"},
        {"separator x\n", 1, "unexpected text"},
        {"item \"A\" x()\nend\n", 2, "without a 'menu'"},
        {"\n\nitem \"A\" <<EOF\nx()\nEOFX\n", 3, "no line 'EOF' ends"},
        {"item \"A\" <<EOF\nEOF\n", 1, "no script"},
        {"startup x()\nstartup y()\n", 2, "second start-up"},
        {"menu \"A\"\nstartup x()\nend\n", 2, "outside the submenus"},
        {"startup\n", 1, "start-up script is empty"},
        {"item \"A\x01\" x()\n", 1, "control character"},
    };
    for (const Case& c : cases) {
        const MenuParse p = parse_menu_text(c.text);
        EXPECT_FALSE(p.ok) << c.text;
        EXPECT_EQ(p.error_line, c.line) << c.text;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.text << " -> " << p.error;
        EXPECT_TRUE(p.menu.entries.empty());
    }
    // A binary file stops at its first line with a NUL byte.
    const std::string binary("item \"A\" x()\n\x7f"
                             "ELF\0\x01\x02\n",
                             20);
    // The length is given because a plain C string would end at the NUL. The first line takes 13
    // bytes and the second is cut after 7, before its line end.
    const MenuParse p = parse_menu_text(binary);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error_line, 2);
}

TEST(MenuText, NestingHasALimit) {
    std::string text;
    for (int i = 0; i < kMaxMenuDepth; ++i)
        text += "menu \"m\"\n";
    text += "item \"deep\" x()\n";
    for (int i = 0; i < kMaxMenuDepth; ++i)
        text += "end\n";
    EXPECT_TRUE(parse_menu_text(text).ok);
    const MenuParse p = parse_menu_text("menu \"top\"\n" + text + "end\n");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.error_line, kMaxMenuDepth + 1);
}

} // namespace
} // namespace vx::script
