// Selections, the clipboard and the column block: the cases that matter, as tables.
#include "edit_fixture.h"

#include "editor/core/column_block.h"

namespace {

using namespace vx::core;
using vx::core::testing::EditWindow;

TEST(Selection, CopyTakesExactlyTheSelectedBytes) {
    struct Case {
        const char* name;
        LineEndKind kind;
        std::string text;
        std::uint32_t l1, c1, l2, c2;
        bool column;
        std::string want;
    } cases[] = {
        {"stream with its line ends", LineEndKind::CrLf, "line1\r\nline2\r\nline3\r\nline4\r\n", 2,
         3, 4, 2, false, "ne2\r\nline3\r\nl"},
        {"backwards selection", LineEndKind::Lf, "abc\ndef\n", 2, 2, 1, 2, false, "bc\nd"},
        {"ends past the text stop at it", LineEndKind::Lf, "abc\ndef\n", 1, 9, 2, 9, false,
         "\ndef"},
        {"column block pads short lines", LineEndKind::Lf, "abcdefgh\nab\nabcdefgh\n", 1, 3, 3, 8,
         true, "*Vorelix Column Block*\ncdefg\n     \ncdefg\n"},
        {"column block in CR LF", LineEndKind::CrLf, "abc\r\nabc\r\n", 1, 2, 2, 3, true,
         "*Vorelix Column Block*\r\nb\r\nb\r\n"},
    };
    for (const auto& c : cases) {
        EditWindow w(c.text, c.kind);
        w.select(c.l1, c.c1, c.l2, c.c2, c.column);
        ASSERT_TRUE(w.ed->copy()) << c.name;
        EXPECT_EQ(w.host.clipboard, c.want) << c.name;
        EXPECT_EQ(w.text(), c.text) << c.name;
    }
}

// Each refused call returns false and shows a message box. The number of boxes is asserted before
// boxes[0] is read, so a missing box fails the test instead of being read past the end of the
// list.
TEST(Selection, NothingSelectedTellsTheUser) {
    EditWindow w("abc\n");
    EXPECT_FALSE(w.ed->copy());
    ASSERT_EQ(w.host.boxes.size(), 1u);
    EXPECT_EQ(w.host.boxes[0].text, "Nothing selected to copy.");
    EXPECT_EQ(w.host.boxes[0].caption, "Edit Copy");
    EXPECT_FALSE(w.ed->cut());
    EXPECT_EQ(w.host.boxes.back().text, "Nothing selected to cut.");
    EXPECT_FALSE(w.ed->paste());
    EXPECT_EQ(w.host.boxes.back().text, "Nothing on clipboard to paste.");
    EXPECT_EQ(w.host.boxes.back().caption, "Edit Paste");
}

// The clipboard's line ends become the document's. In the first case the cut takes bc, a line end
// and d, leaving aef; the paste after the a then turns CR LF, LF and lone CR into one LF each. In
// the second, each LF CR pair is one line end and becomes one CR.
TEST(Selection, CutDeletesAndPasteConvertsLineEnds) {
    struct Case {
        const char* name;
        LineEndKind kind;
        std::string text;
        std::uint32_t l1, c1, l2, c2;
        std::string clip_in; // pasted at the cut's start afterwards
        std::string after_cut, after_paste;
    } cases[] = {
        {"mixed line ends and a final lone CR", LineEndKind::Lf, "abc\ndef\n", 1, 2, 2, 2,
         "1\r\n2\n3\r4\r", "aef\n", "a1\n2\n3\n4\nef\n"},
        {"LF CR text into CR", LineEndKind::Cr, "ab\rcd\r", 1, 2, 1, 2, "x\n\ry\n\r", "ab\rcd\r",
         "ax\ry\rb\rcd\r"},
        {"tabs stay tabs", LineEndKind::CrLf, "ab\r\n", 1, 1, 1, 1, "\tx", "ab\r\n", "\txab\r\n"},
        {"select all leaves one empty line", LineEndKind::Lf, "abc\ndef\n", 1, 1, 2, 4, "", "\n",
         "\n"},
    };
    for (const auto& c : cases) {
        EditWindow w(c.text, c.kind);
        w.select(c.l1, c.c1, c.l2, c.c2);
        // Equal ends select nothing and there is nothing to cut, so after_cut is then the text as
        // loaded.
        if (c.l1 != c.l2 || c.c1 != c.c2) {
            ASSERT_TRUE(w.ed->cut()) << c.name;
        }
        EXPECT_EQ(w.text(), c.after_cut) << c.name;
        EXPECT_TRUE(w.consistent()) << c.name;
        if (!c.clip_in.empty()) {
            // The cut has put its own text on the clipboard, so that is replaced before pasting.
            w.host.clipboard = c.clip_in;
            ASSERT_TRUE(w.ed->paste()) << c.name;
        }
        EXPECT_EQ(w.text(), c.after_paste) << c.name;
        EXPECT_TRUE(w.consistent()) << c.name;
    }
}

// A paste replaces the selection, so the clipboard must be looked at first. Were ab deleted before
// the empty clipboard is noticed, the refused paste would lose text.
TEST(Selection, PasteChecksTheClipboardBeforeDeletingTheSelection) {
    EditWindow w("abc\n");
    w.select(1, 1, 1, 3);
    EXPECT_FALSE(w.ed->paste());
    EXPECT_EQ(w.text(), "abc\n");
}

TEST(Selection, ColumnBlockFromCrLfPastesIntoLfAndExtendsTheDocument) {
    EditWindow from("abcd\r\nefgh\r\nijkl\r\n", LineEndKind::CrLf);
    // Columns 2 and 3 of three lines: bc, fg and jk.
    from.select(1, 2, 3, 4, true);
    ASSERT_TRUE(from.ed->copy());
    std::string block = *from.host.clipboard;
    EditWindow to("12345\n12\n", LineEndKind::Lf);
    to.host.clipboard = block;
    to.at(1, 4);
    ASSERT_TRUE(to.ed->paste());
    EXPECT_EQ(to.text(), "123bc45\n12 fg\n   jk\n");
    EXPECT_EQ(to.view->current_line_number(), 1u);
    EXPECT_EQ(to.view->column(), 4);
    EXPECT_TRUE(to.consistent());
    // Column delete takes the rectangle out again.
    to.select(1, 4, 3, 6, true);
    ASSERT_TRUE(to.ed->delete_selection());
    EXPECT_EQ(to.text(), "12345\n12 \n   \n");
}

TEST(Selection, LargePastesGoIntoNewBlocksAndReadTheSame) {
    std::string big;
    for (int i = 0; big.size() < 200000; ++i)
        big += "pasted line " + std::to_string(i) + "\n";
    EditWindow empty("");
    empty.host.clipboard = big;
    ASSERT_TRUE(empty.ed->paste());
    // big ends with a line end and the empty document's line gets its own, so one more follows.
    EXPECT_EQ(empty.text(), big + "\n");
    EditWindow w("first\nsecond\n");
    w.host.clipboard = big;
    w.at(2, 4);
    ASSERT_TRUE(w.ed->paste());
    EXPECT_EQ(w.text(), "first\nsec" + big + "ond\n");
    // More than ten blocks for some 200,000 bytes shows that the text was spread over new blocks
    // and not piled into one.
    EXPECT_GT(w.doc->block_count(), 10u);
    EXPECT_EQ(w.view->current_line_number(), 2u);
    EXPECT_EQ(w.view->column(), 4);
    EXPECT_TRUE(w.consistent());
    // A selection of any size is cut and pasted back whole.
    w.select(1, 3, 5000, 2);
    std::string before = w.text();
    // The cut leaves the cursor where the selection began, so the paste needs no move to restore
    // the text.
    ASSERT_TRUE(w.ed->cut());
    EXPECT_TRUE(w.consistent());
    ASSERT_TRUE(w.ed->paste());
    EXPECT_EQ(w.text(), before);
    EXPECT_TRUE(w.consistent());
}

TEST(Selection, CopyAndPasteOfAChainOfBlocksRoundTripByteForByte) {
    using vx::codepage::Page;
    // Each word in the document's set and in UTF-8; the texts span many small blocks.
    struct Word {
        std::string bytes, utf8;
    };
    const std::vector<Word> latin = {
        {"caf\xE9", "caf\xC3\xA9"}, {"\x80", "\xE2\x82\xAC"}, {"plain", "plain"}, {"\tx", "\tx"}};
    const std::vector<Word> unicode = {{"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
                                       {"na\xC3\xAFve", "na\xC3\xAFve"},
                                       {"plain", "plain"}};
    struct Case {
        const char* name;
        Page page;
        LineEndKind kind;
        const std::vector<Word>* words;
    } cases[] = {
        {"UTF-8, LF", Page::Utf8, LineEndKind::Lf, &unicode},
        {"UTF-8, CR LF", Page::Utf8, LineEndKind::CrLf, &unicode},
        {"Windows-1252, CR LF", Page::Windows1252, LineEndKind::CrLf, &latin},
        {"Windows-1252, LF", Page::Windows1252, LineEndKind::Lf, &latin},
    };
    for (const Case& c : cases) {
        const std::string le(line_end_of(c.kind).view());
        std::string doc_text, clip_text;
        // Every seventh line, starting with the first, holds its word once and the others twice,
        // which varies the line lengths. clip_text is the same text in UTF-8, whatever the
        // document's set.
        for (int i = 0; i < 3000; ++i) {
            const Word& w = (*c.words)[static_cast<std::size_t>(i) % c.words->size()];
            const std::string n = std::to_string(i) + " ";
            doc_text += n + w.bytes + (i % 7 == 0 ? "" : " " + w.bytes) + le;
            clip_text += n + w.utf8 + (i % 7 == 0 ? "" : " " + w.utf8) + le;
        }
        EditWindow from(doc_text, c.kind, 100);
        // Set before copying, since the document's set decides how its bytes become UTF-8: E9 in
        // Windows-1252 goes out as C3 A9.
        from.doc->set_page(c.page);
        ASSERT_GT(from.doc->block_count(), 20u) << c.name;
        from.ed->select_all();
        ASSERT_TRUE(from.ed->copy()) << c.name;
        // Select all stops before the last line end.
        EXPECT_EQ(from.host.clipboard, clip_text.substr(0, clip_text.size() - le.size())) << c.name;

        EditWindow to("", c.kind);
        to.doc->set_page(c.page);
        to.host.clipboard = from.host.clipboard;
        ASSERT_TRUE(to.ed->paste()) << c.name;
        // The clipboard lacks the last line end, and the one line of the empty document supplies
        // it.
        EXPECT_EQ(to.text(), doc_text) << c.name;
        EXPECT_GT(to.doc->block_count(), 1u) << c.name;
        EXPECT_TRUE(to.consistent()) << c.name;
        ASSERT_TRUE(to.ed->undo()) << c.name;
        EXPECT_TRUE(to.doc->empty()) << c.name;
        ASSERT_TRUE(to.ed->redo()) << c.name;
        EXPECT_EQ(to.text(), doc_text) << c.name;
        EXPECT_TRUE(to.consistent()) << c.name;
        // Again, into the middle of a line: the text round it stays as it was.
        to.at(2, 3);
        const std::string before = to.text();
        ASSERT_TRUE(to.ed->paste()) << c.name;
        ASSERT_TRUE(to.ed->undo()) << c.name;
        EXPECT_EQ(to.text(), before) << c.name;
        // Redone and undone once more, so the undo record must still hold good after it has been
        // used.
        ASSERT_TRUE(to.ed->redo()) << c.name;
        ASSERT_TRUE(to.ed->undo()) << c.name;
        EXPECT_EQ(to.text(), before) << c.name;
        EXPECT_TRUE(to.consistent()) << c.name;
    }
}

TEST(Selection, PastedUtf8WithMixedLineEndsTakesTheDocumentsSetAndLineEnd) {
    EditWindow w("ab\r\n", LineEndKind::CrLf);
    w.doc->set_page(vx::codepage::Page::Windows1252);
    w.host.clipboard = "\xC3\xA9\r\n\xC3\xA0\n\xC3\xBC\r\xE4\xB8\xAD\n\r";
    w.at(1, 2);
    // The CR LF, LF and CR ends each become one CR LF; the closing LF CR gives two here, leaving
    // an empty line before b. The character E4 B8 AD is not in Windows-1252 and becomes a single
    // question mark.
    ASSERT_TRUE(w.ed->paste());
    EXPECT_EQ(w.text(), "a\xE9\r\n\xE0\r\n\xFC\r\n?\r\n\r\nb\r\n");
    EXPECT_TRUE(w.consistent());
    // Overlong forms of NUL and LF are no characters: they neither end the text nor a line.
    w.host.clipboard = "x\xC0\x80y\xC0\x8Az";
    // Each of the four bytes in the two overlong forms becomes a question mark of its own.
    ASSERT_TRUE(w.ed->paste());
    EXPECT_NE(w.text().find("x??y??z"), std::string::npos) << w.text();
    EXPECT_TRUE(w.consistent());
    ASSERT_TRUE(w.ed->undo());
    ASSERT_TRUE(w.ed->undo());
    EXPECT_EQ(w.text(), "ab\r\n");
}

TEST(Selection, ALineTooLongIsRefusedWhole) {
    EditWindow w("abc\n");
    // Joined to abc, the pasted text would make a line of kMaxLineLength - 2 + 3 bytes, one past
    // the limit even before its line end is counted.
    w.host.clipboard = std::string(kMaxLineLength - 2, 'x');
    EXPECT_FALSE(w.ed->paste());
    EXPECT_EQ(w.text(), "abc\n");
    EXPECT_FALSE(w.ed->can_undo());
}

TEST(Selection, CopyLineAndCutLine) {
    EditWindow w("one\ntwo\nthree\n");
    w.at(2, 2);
    ASSERT_TRUE(w.ed->copy_line());
    EXPECT_EQ(w.host.clipboard, "two\n");
    EXPECT_FALSE(w.ed->selection().exists);
    ASSERT_TRUE(w.ed->cut_line());
    EXPECT_EQ(w.text(), "one\nthree\n");
    w.at(2, 1);
    ASSERT_TRUE(w.ed->cut_line()); // the last line
    EXPECT_EQ(w.host.clipboard, "three\n");
    EXPECT_EQ(w.text(), "one\n");
    EXPECT_TRUE(w.consistent());
}

// Column 7 is the underscore inside my_name2, and column 3 the equals sign, which selects nothing.
// Marks given to set_inword count as word characters, so with a dot a.b.c is one word.
TEST(Selection, SelectWordUsesWordCharactersAndUnderscore) {
    struct Case {
        std::string text;
        std::uint32_t col;
        const char* inword;
        std::string want; // empty: nothing selected
    } cases[] = {
        {"x = my_name2 + 1\n", 7, "", "my_name2"},
        {"x = my_name2 + 1\n", 3, "", ""},
        {"a.b.c d\n", 3, ".", "a.b.c"},
        {"caf\xe9 bar\n", 2, "", "caf\xe9"},
    };
    for (const auto& c : cases) {
        EditWindow w(c.text);
        w.options.set_inword(c.inword);
        w.at(1, c.col);
        bool got = w.ed->select_word();
        EXPECT_EQ(got, !c.want.empty()) << c.text;
        if (got) {
            EXPECT_EQ(w.ed->selected_text(), c.want) << c.text;
        }
    }
}

// The current word: a short one-line selection wins; else the word at the cursor or the one
// it just follows, with "_" and INWORD's marks.
TEST(Selection, CurrentWordIsAShortSelectionOrTheWordAtTheCursor) {
    // Column 13 is the space just after my_name2, so the word before it is taken; at column 3
    // neither the equals sign nor the space before it belongs to a word. Column 9 lies well beyond
    // the text of its line, so nothing is found.
    struct Case {
        std::string text;
        std::uint32_t col;
        std::string want;
    } at_cursor[] = {
        {"x = my_name2 + 1\n", 7, "my_name2"},
        {"x = my_name2 + 1\n", 13, "my_name2"},
        {"x = my_name2 + 1\n", 3, ""},
        {"$v = 1\n", 1, ""},
        {"end\n", 4, "end"},
        {"end\n", 9, ""},
        {"caf\xe9 bar\n", 2, "caf\xe9"},
    };
    for (const auto& c : at_cursor) {
        EditWindow w(c.text);
        w.at(1, c.col);
        EXPECT_EQ(w.ed->current_word(), c.want) << c.text << " col " << c.col;
    }
    EditWindow marked("$v = 1\n");
    marked.options.set_inword("$");
    marked.at(1, 1);
    EXPECT_EQ(marked.ed->current_word(), "$v");

    EditWindow w("alpha beta\ngamma\n");
    w.select(1, 3, 1, 9);
    EXPECT_EQ(w.ed->current_word(), "pha be");
    w.select(1, 3, 2, 2); // over a line end: the word at the cursor
    EXPECT_EQ(w.ed->current_word(), "gamma");
    // The length limit holds for the selection only: the word at column 41 comes back with all of
    // its 50 bytes.
    EditWindow long_line(std::string(50, 'a') + " b\n");
    long_line.select(1, 1, 1, 41); // 40 bytes: too long, the word at the cursor instead
    EXPECT_EQ(long_line.ed->current_word(), std::string(50, 'a'));
}

TEST(Selection, TheAnchorSurvivesEditsAndAnotherWindow) {
    EditWindow w("aaa\nbbb\nccc\n");
    w.select(1, 2, 3, 2);
    auto other = EditView::create(w.doc, true);
    Editor second(*other, w.options);
    second.go_to(2, 1);
    second.delete_char();
    second.new_line();
    // The first window's selection is still lines and columns, read afresh.
    EXPECT_EQ(w.ed->selected_text(), "aa\n\nb");
    EXPECT_TRUE(w.consistent());
}

} // namespace
