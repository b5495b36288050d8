// Editing on the cell grid: tabs stay one byte, UTF-8 characters are whole caret units, columns
// are cells, and the undo records hold bytes.
#include "editor/core/column_block.h"
#include "editor/core/document_files.h"
#include "tests/editor/core/edit_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace vx::core;
using vx::core::testing::EditWindow;

// "héllo wörld 日本 🙂": é and ö two bytes, 日 and 本 three bytes and two cells, 🙂
// four bytes and two cells.
const std::string kHello = "h\xC3\xA9llo w\xC3\xB6rld \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82";

struct Utf8Window : EditWindow {
    explicit Utf8Window(const std::string& text) : EditWindow(text) { doc->set_utf8(true); }
};

TEST(CellEditing, TypingDeletingAndBackspaceTakeWholeCharacters) {
    struct Case {
        const char* what;
        std::uint32_t column; // the caret's cell column
        const char* typed;    // typed there (empty: none)
        int deletes, backspaces;
        std::string want;
        int want_column;
    } cases[] = {
        {"between the two wide characters", 15, "-", 0, 0,
         "h\xC3\xA9llo w\xC3\xB6rld \xE6\x97\xA5-\xE6\x9C\xAC \xF0\x9F\x99\x82\n", 16},
        {"a column inside a wide character is its start", 14, "-", 0, 0,
         "h\xC3\xA9llo w\xC3\xB6rld -\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82\n", 14},
        {"Delete takes the whole wide character", 13, "", 1, 0,
         "h\xC3\xA9llo w\xC3\xB6rld \xE6\x9C\xAC \xF0\x9F\x99\x82\n", 13},
        {"Backspace takes the whole two-byte character", 3, "", 0, 1,
         "hllo w\xC3\xB6rld \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82\n", 2},
        {"Backspace after the emoji", 20, "", 0, 1,
         "h\xC3\xA9llo w\xC3\xB6rld \xE6\x97\xA5\xE6\x9C\xAC \n", 18},
        {"typing a whole character", 1, "\xE2\x82\xAC", 0, 0, "\xE2\x82\xAC" + kHello + "\n", 2},
    };
    for (const Case& c : cases) {
        Utf8Window w(kHello + "\n");
        w.at(1, c.column);
        if (*c.typed) {
            ASSERT_TRUE(w.ed->insert_char(std::string_view(c.typed))) << c.what;
        }
        for (int i = 0; i < c.deletes; ++i)
            ASSERT_TRUE(w.ed->delete_char()) << c.what;
        for (int i = 0; i < c.backspaces; ++i)
            ASSERT_TRUE(w.ed->backspace()) << c.what;
        EXPECT_EQ(w.text(), c.want) << c.what;
        EXPECT_EQ(w.view->column(), c.want_column) << c.what;
        // One record per character: one undo gives the text back.
        ASSERT_TRUE(w.ed->undo()) << c.what;
        EXPECT_EQ(w.text(), kHello + "\n") << c.what;
        EXPECT_TRUE(w.consistent()) << c.what;
    }
}

TEST(CellEditing, AMarkJoinsItsBaseAndInvalidBytesAreUnitsOfTheirOwn) {
    Utf8Window w("e\xCC\x81x\xE9y\n"); // e + combining acute, x, a Latin-1 byte, y
    w.at(1, 1);
    ASSERT_TRUE(w.ed->delete_char()); // the e with its mark
    EXPECT_EQ(w.text(), "x\xE9y\n");
    w.at(1, 2);
    ASSERT_TRUE(w.ed->delete_char()); // the byte shown as <E9>, four cells wide
    EXPECT_EQ(w.text(), "xy\n");
    // An 8-bit document: the same byte is one character of one cell.
    EditWindow b("x\xE9y\n");
    b.at(1, 3);
    ASSERT_TRUE(b.ed->insert_char('-'));
    EXPECT_EQ(b.text(), "x\xE9-y\n");
}

TEST(CellEditing, ColumnsAfterTabsAreCells) {
    EditWindow w("\tab\tc\n");
    w.options.tab_size = 4;
    w.at(1, 5); // after the first tab
    ASSERT_TRUE(w.ed->insert_char('x'));
    EXPECT_EQ(w.text(), "\txab\tc\n");
    EXPECT_EQ(w.view->column(), 6);
    w.at(1, 2); // inside the tab: its start
    ASSERT_TRUE(w.ed->insert_char('y'));
    EXPECT_EQ(w.text(), "y\txab\tc\n");
    // Overtype over a tab replaces the whole tab with the typed character.
    w.view->set_insert_mode(false);
    w.at(1, 2);
    ASSERT_TRUE(w.ed->insert_char('z'));
    EXPECT_EQ(w.text(), "yzxab\tc\n");
    // Past the text: one space per cell pads the line.
    w.view->set_insert_mode(true);
    w.at(1, 12);
    ASSERT_TRUE(w.ed->insert_char('!'));
    EXPECT_EQ(w.text(), "yzxab\tc  !\n"); // the tab spans cells 5-7, c is cell 8
    EXPECT_TRUE(w.consistent());
}

TEST(CellEditing, TabKeyInsertsATabWhereTheRulesSaySoElseSpacesToTheStop) {
    struct Case {
        const char* what;
        bool tabs_setting, tab_document, utf8;
        std::string text;
        std::uint32_t column;
        std::string want;
    } cases[] = {
        {"spaces to the next stop", false, false, false, "ab\n", 3, "ab      \n"},
        {"TABS", true, false, false, "ab\n", 3, "ab\t\n"},
        {"a makefile or tab-indented file", false, true, false, "ab\n", 3, "ab\t\n"},
        {"the stop counts cells, not bytes", false, false, true, "\xE6\x97\xA5x\n", 4,
         "\xE6\x97\xA5x     \n"},
    };
    for (const Case& c : cases) {
        EditWindow w(c.text);
        w.options.tab_chars = c.tabs_setting;
        w.doc->set_tab_key_inserts_tab(c.tab_document);
        w.doc->set_utf8(c.utf8);
        w.at(1, c.column);
        ASSERT_TRUE(w.ed->tab()) << c.what;
        EXPECT_EQ(w.text(), c.want) << c.what;
    }
}

TEST(CellEditing, NewLineCopiesTheIndentationBytesAndOutdentTakesALeadingTab) {
    EditWindow w("\t  x\n");
    w.at(1, 12);
    ASSERT_TRUE(w.ed->new_line());
    EXPECT_EQ(w.text(), "\t  x\n\t  \n");
    EXPECT_EQ(w.view->column(), 11); // after a tab (8 cells) and two spaces
    ASSERT_TRUE(w.ed->undo());
    EXPECT_EQ(w.text(), "\t  x\n");
    ASSERT_TRUE(w.ed->redo());
    EXPECT_EQ(w.text(), "\t  x\n\t  \n");

    EditWindow o("\tone\n  two\nthree\n");
    o.doc->set_tab_key_inserts_tab(true);
    o.select(1, 1, 3, 6);
    ASSERT_TRUE(o.ed->back_tab());
    EXPECT_EQ(o.text(), "one\ntwo\nthree\n");
    ASSERT_TRUE(o.ed->tab()); // indent inserts what the Tab key would: a tab here
    EXPECT_EQ(o.text(), "\tone\n\ttwo\n\tthree\n");
}

TEST(CellEditing, UndoRecordsHoldBytesSoATabSizeChangeCannotCorruptTheText) {
    EditWindow w("\tabc\n\tdef\n");
    w.options.tab_size = 8;
    w.at(1, 10); // after "\ta"
    ASSERT_TRUE(w.ed->insert_char('X'));
    w.at(2, 9);
    ASSERT_TRUE(w.ed->delete_char());
    EXPECT_EQ(w.text(), "\taXbc\n\tef\n");
    w.options.tab_size = 3; // every cell column moves; the bytes do not
    ASSERT_TRUE(w.ed->undo());
    ASSERT_TRUE(w.ed->undo());
    EXPECT_EQ(w.text(), "\tabc\n\tdef\n");
    ASSERT_TRUE(w.ed->redo());
    ASSERT_TRUE(w.ed->redo());
    EXPECT_EQ(w.text(), "\taXbc\n\tef\n");
    EXPECT_TRUE(w.consistent());
}

TEST(CellEditing, AColumnBlockOverTabsAndWideCharactersIsExactlyItsWidth) {
    // Cells 3..6 (columns 3 to 7): the tab of line 1 spans cells 2-3, 日 of line 2 cells 4-5.
    Utf8Window w("ab\tcdefgh\nabcd\xE6\x97\xA5xyz\nab\n");
    w.options.tab_size = 4;
    w.select(1, 4, 3, 8, true);
    auto t = w.ed->selected_text();
    ASSERT_TRUE(t);
    ColumnBlock b = parse_column_block(*t, "\n");
    EXPECT_EQ(b.width, 4u);
    // The tab's cell inside the block is a space; the wide character fits whole.
    EXPECT_EQ(b.rows, (std::vector<std::string>{" cde", "d\xE6\x97\xA5x", "    "}));
    // Cut and pasted back at the same place, the line with the wide character is whole again
    // (the short line keeps the padding the paste gave it).
    ASSERT_TRUE(w.ed->cut());
    w.host.clipboard = *t;
    w.at(1, 4);
    ASSERT_TRUE(w.ed->paste());
    std::string back = w.text();
    EXPECT_EQ(back.substr(back.find('\n') + 1), "abcd\xE6\x97\xA5xyz\nab     \n");
    EXPECT_TRUE(w.consistent());
}

TEST(CellEditing, TheClipboardCarriesUtf8ThroughEachDocumentsOwnSet) {
    // "é €" in each set: the clipboard holds the same UTF-8 text whatever the document's set.
    const std::string utf8 = "\xC3\xA9 \xE2\x82\xAC";
    struct Case {
        const char* what;
        vx::codepage::Page page;
        std::string bytes;  // the document's form of the text
        std::string pasted; // what a paste of it leaves (a character the set lacks is "?")
    } cases[] = {
        {"UTF-8", vx::codepage::Page::Utf8, utf8, utf8},
        {"Windows-1252", vx::codepage::Page::Windows1252, "\xE9 \x80", "\xE9 \x80"},
        {"code page 437", vx::codepage::Page::Cp437, "\x82 ?", "\x82 ?"},
    };
    for (const Case& c : cases) {
        EditWindow w("x\n");
        w.doc->set_page(c.page);
        w.host.clipboard = utf8;
        w.at(1, 1);
        ASSERT_TRUE(w.ed->paste()) << c.what;
        EXPECT_EQ(w.text(), c.pasted + "x\n") << c.what;
        // Copy and Copy line give the clipboard UTF-8 again.
        EditWindow src(c.bytes + "\n");
        src.doc->set_page(c.page);
        src.select(1, 1, 1, 4, false);
        ASSERT_TRUE(src.ed->copy()) << c.what;
        EXPECT_EQ(src.host.clipboard, c.page == vx::codepage::Page::Cp437 ? "\xC3\xA9 ?" : utf8)
            << c.what;
        src.at(1, 1);
        ASSERT_TRUE(src.ed->copy_line()) << c.what;
        EXPECT_EQ(src.host.clipboard->substr(0, 2), "\xC3\xA9") << c.what;
    }
}

TEST(CellEditing, AColumnPasteInsideATabTurnsThatTabIntoItsSpacesFirst) {
    // TABSIZE 4. Each row lands at its cell: a tab the block's left edge cuts becomes its
    // spaces, a tab the edge meets at its start stays; one undo gives the tabs back.
    const std::string kText = "a\tb\n\tcd\nxyz\n";
    struct Case {
        const char* what;
        std::uint32_t column;
        bool overtype;
        std::string want;
    } cases[] = {
        {"inside the tabs", 3, false, "a XY  b\n  XY  cd\nxyXYz\n"},
        {"overtyping inside the tabs", 3, true, "a XYb\n  XYcd\nxyXY\n"},
        {"at a tab's first cell", 2, false, "aXY\tb\n XY   cd\nxXYyz\n"},
        {"after the tabs", 5, false, "a\tXYb\n\tXYcd\nxyz XY\n"},
    };
    for (const Case& c : cases) {
        EditWindow w(kText);
        w.options.tab_size = 4;
        w.host.clipboard = make_column_block({"XY", "XY", "XY"}, "\n");
        w.at(1, c.column);
        w.view->set_insert_mode(!c.overtype);
        ASSERT_TRUE(w.ed->paste()) << c.what;
        EXPECT_EQ(w.text(), c.want) << c.what;
        EXPECT_TRUE(w.consistent()) << c.what;
        ASSERT_TRUE(w.ed->undo()) << c.what;
        EXPECT_EQ(w.text(), kText) << c.what;
        ASSERT_TRUE(w.ed->redo()) << c.what;
        EXPECT_EQ(w.text(), c.want) << c.what;
    }
}

TEST(CellEditing, SelectWordTakesLettersOfAnyScript) {
    Utf8Window w("na\xC3\xAFve caf\xC3\xA9-\xE6\x97\xA5\xE6\x9C\xAC\n");
    w.at(1, 3);
    ASSERT_TRUE(w.ed->select_word());
    EXPECT_EQ(w.ed->selected_text(), "na\xC3\xAFve");
    w.at(1, 13);
    ASSERT_TRUE(w.ed->select_word());
    EXPECT_EQ(w.ed->selected_text(), "\xE6\x97\xA5\xE6\x9C\xAC");
}

TEST(CellEditing, MakefileNamesAndTabIndentedTextTurnOnTheTabCharacter) {
    for (const char* name : {"Makefile", "/src/makefile", "GNUmakefile", "rules.mk"})
        EXPECT_TRUE(is_makefile_name(name)) << name;
    for (const char* name : {"Makefile.txt", "mk", "/a.mk/x.c"})
        EXPECT_FALSE(is_makefile_name(name)) << name;
    EXPECT_TRUE(indents_with_tabs(*EditWindow("a\n\tb\n\tc\n  d\n").doc));
    EXPECT_FALSE(indents_with_tabs(*EditWindow("a\n    b\n\tc\n  d\n").doc));
    EXPECT_FALSE(indents_with_tabs(*EditWindow("a\nb\n").doc));
}

} // namespace
