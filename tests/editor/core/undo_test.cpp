// Undo and redo replayed through the editing operations: the cases that matter.
#include "edit_fixture.h"

namespace {

using namespace vx::core;
using vx::core::testing::EditWindow;

TEST(Undo, TypingPastTheHistoryShedsTheOldestKeystrokes) {
    EditWindow w("\n");
    std::string typed;
    for (int i = 0; i < 2100; ++i) {
        // Cycling through the alphabet makes neighbouring characters differ, so a text cut one
        // place too early or too late would not match.
        char c = static_cast<char>('a' + i % 26);
        ASSERT_TRUE(w.ed->insert_char(static_cast<unsigned char>(c)));
        typed += c;
    }
    int undos = 0;
    // undo() returns false once no record is left. The 512 shed keystrokes have no record any
    // more, so their characters stay in the text: 2100 - 1588 = 512.
    while (w.ed->undo())
        ++undos;
    EXPECT_EQ(undos, 1588);
    EXPECT_EQ(w.text(), typed.substr(0, 512) + "\n");
}

// An indent or outdent of more lines than the history holds records is one record: one Undo
// puts every line back, one Redo indents them all again.
TEST(Undo, BlockIndentOfManyLinesIsOneStep) {
    std::string text;
    // Two lines in three start with two blanks and the third with none. Outdent therefore changes
    // some lines and not others, and its undo cannot simply indent every line by the same amount.
    for (int i = 0; i < 3000; ++i)
        text += (i % 3 ? "  x" : "y") + std::to_string(i) + "\n";
    EditWindow w(text);
    for (bool outdent : {false, true}) {
        w.select(1, 1, 3001, 1);
        ASSERT_TRUE(outdent ? w.ed->back_tab() : w.ed->tab());
        const std::string done = w.text();
        // Without this check, a tab or back_tab that did nothing would pass the comparisons that
        // follow.
        ASSERT_NE(done, text);
        // This holds in the second pass too: the indent was left undone there, so the outdent's
        // record replaces it.
        EXPECT_EQ(w.ed->history().count(), 1u);
        ASSERT_TRUE(w.ed->undo());
        EXPECT_EQ(w.text(), text);
        EXPECT_FALSE(w.ed->can_undo());
        ASSERT_TRUE(w.ed->redo());
        EXPECT_EQ(w.text(), done);
        EXPECT_TRUE(w.consistent());
        // The second pass needs the original text back, since it compares with the same string.
        ASSERT_TRUE(w.ed->undo());
        w.ed->clear_selection();
    }
}

TEST(Undo, PasteIsUndoneExactlyAndTheClipboardStays) {
    EditWindow w("abc\ndef\n");
    // The \r\n in the clipboard becomes a plain line break in the text, as the expected result
    // shows.
    w.host.clipboard = "X\r\nY";
    w.at(1, 2);
    ASSERT_TRUE(w.ed->paste());
    EXPECT_EQ(w.text(), "aX\nYbc\ndef\n");
    // With other text on the clipboard, redo can only succeed by taking the pasted text from the
    // record. The later checks also show that neither undo nor redo writes to the clipboard.
    w.host.clipboard = "user's own";
    ASSERT_TRUE(w.ed->undo());
    EXPECT_EQ(w.text(), "abc\ndef\n");
    EXPECT_EQ(w.host.clipboard, "user's own");
    ASSERT_TRUE(w.ed->redo());
    EXPECT_EQ(w.text(), "aX\nYbc\ndef\n");
    EXPECT_EQ(w.host.clipboard, "user's own");
}

TEST(Undo, EachOperationIsUndoneAndRedoneExactly) {
    struct Case {
        const char* name;
        std::string text;
        std::uint32_t line, col;
        bool insert, auto_indent;
        // A plain function pointer is enough because the lambdas capture nothing. An act that
        // selects or moves the caret itself overrides line and col.
        void (*act)(EditWindow&);
        std::string want;
    } cases[] = {
        {"Delete that joined", "abc\n  def\n", 1, 4, true, true,
         [](EditWindow& w) { w.ed->delete_char(); }, "abc  def\n"},
        {"New line with indentation", "    abcd\n", 1, 7, true, true,
         [](EditWindow& w) { w.ed->new_line(); }, "    ab\n    cd\n"},
        {"overtype at the end of a line", "abc\n", 1, 4, false, true,
         [](EditWindow& w) { w.ed->insert_char('x'); }, "abcx\n"},
        {"overtype inside a line", "abc\n", 1, 2, false, true,
         [](EditWindow& w) { w.ed->insert_char('x'); }, "axc\n"},
        {"typing past the end", "abc\n", 1, 8, true, true,
         [](EditWindow& w) { w.ed->insert_char('x'); }, "abc    x\n"},
        {"Delete past the end", "abc\nd\n", 1, 6, true, true,
         [](EditWindow& w) { w.ed->delete_char(); }, "abc  \nd\n"},
        {"cut across lines", "abc\ndef\nghi\n", 1, 2, true, true,
         [](EditWindow& w) {
             w.select(1, 2, 3, 2);
             w.ed->cut();
         },
         "ahi\n"},
        {"column cut over short lines", "abcdef\nab\nabcdef\n", 1, 1, true, true,
         [](EditWindow& w) {
             // The last argument asks for a column block, here columns 2 to 4 of each line. The
             // short line "ab" has only its "b" to give, and undo must not hand it back more than
             // that.
             w.select(1, 2, 3, 5, true);
             w.ed->cut();
         },
         "aef\na\naef\n"},
        {"column paste in overtype past the end", "abcdef\nab\n", 1, 1, false, true,
         [](EditWindow& w) {
             // The first line marks the clipboard as a column block and is not pasted. At column 5
             // in overtype, XY replaces "ef", ZW needs two blanks of padding after "ab", and QR
             // needs a new line with four blanks.
             w.host.clipboard = "*Vorelix Column Block*\nXY\nZW\nQR\n";
             w.at(1, 5);
             w.ed->paste();
         },
         "abcdXY\nab  ZW\n    QR\n"},
        {"typing into the empty document", "", 1, 1, true, true,
         [](EditWindow& w) { w.ed->insert_char('a'); }, "a\n"},
        {"Tab past the end", "ab\n", 1, 5, true, true, [](EditWindow& w) { w.ed->tab(); },
         "ab      \n"},
        {"block indent", "a\nb\n", 1, 1, true, true,
         [](EditWindow& w) {
             // Ending in column 2 of the second line takes that line in, so both lines are
             // indented by eight blanks.
             w.select(1, 1, 2, 2);
             w.ed->tab();
         },
         "        a\n        b\n"},
    };
    for (const auto& c : cases) {
        EditWindow w(c.text);
        w.options.auto_indent = c.auto_indent;
        w.view->set_insert_mode(c.insert);
        w.at(c.line, c.col);
        c.act(w);
        EXPECT_EQ(w.text(), c.want) << c.name;
        // Looping until undo() fails keeps the table free of step counts: a case may leave one
        // record or several.
        while (w.ed->undo()) {
        }
        EXPECT_EQ(w.text(), c.text) << c.name;
        EXPECT_TRUE(w.consistent()) << c.name;
        // The redo starts from the fully undone text, so it rebuilds the result from the records
        // alone.
        while (w.ed->redo()) {
        }
        EXPECT_EQ(w.text(), c.want) << c.name;
        EXPECT_TRUE(w.consistent()) << c.name;
    }
}

// A replay moves the caret as the operation it repeats would: a retyped character leaves it
// after that character, a line split again leaves it at the start of the lower line.
TEST(Undo, TheCaretEndsWhereTheReplayedOperationLeavesIt) {
    struct Case {
        const char* name;
        std::string text;
        std::uint32_t line, col;
        bool insert;
        void (*act)(EditWindow&);
        bool undo; // else undo once, then redo
        // The caret is expected where the replay ends, which need not be where the user had it.
        // Delete at column 2 of "abc" leaves the caret at 2, but its undo puts "b" back and ends
        // after it, at column 3.
        std::uint32_t want_line, want_col;
    } cases[] = {
        {"redo of a typed character", "ab\n", 1, 3, true,
         [](EditWindow& w) { w.ed->insert_char('c'); }, false, 1, 4},
        {"undo of Backspace", "abc\n", 1, 4, true, [](EditWindow& w) { w.ed->backspace(); }, true,
         1, 4},
        {"undo of Delete", "abc\n", 1, 2, true, [](EditWindow& w) { w.ed->delete_char(); }, true, 1,
         3},
        {"undo of overtype", "abc\n", 1, 2, false, [](EditWindow& w) { w.ed->insert_char('x'); },
         true, 1, 3},
        {"redo of overtype", "abc\n", 1, 2, false, [](EditWindow& w) { w.ed->insert_char('x'); },
         false, 1, 3},
        {"undo of Backspace that joined", "abc\ndef\n", 2, 1, true,
         [](EditWindow& w) { w.ed->backspace(); }, true, 2, 1},
    };
    for (const auto& c : cases) {
        EditWindow w(c.text);
        w.view->set_insert_mode(c.insert);
        w.at(c.line, c.col);
        c.act(w);
        ASSERT_TRUE(w.ed->undo()) << c.name;
        if (!c.undo) {
            ASSERT_TRUE(w.ed->redo()) << c.name;
        }
        EXPECT_EQ(w.view->current_line_number(), c.want_line) << c.name;
        EXPECT_EQ(w.view->column(), c.want_col) << c.name;
        // Replaying an overtype or an insertion must leave the window in the mode it was in.
        EXPECT_EQ(w.view->insert_mode(), c.insert) << c.name;
        EXPECT_TRUE(w.consistent()) << c.name;
    }
}

// A string typed at once ends as typing it a character at a time ends: the text, the cursor,
// and the same undo steps, one per character, backwards and forwards.
TEST(Undo, AStringTypedAtOnceLeavesTheStepsOfTypingItCharacterByCharacter) {
    const struct {
        const char* name;
        std::string text;
        std::uint32_t line, column;
        bool insert, utf8, word_wrap;
        std::string typed;
    } cases[] = {
        {"at the end of a line", "abc\ndef\n", 1, 4, true, false, false, "hello, world"},
        {"past the end: padding first", "abc\n", 1, 8, true, false, false, "xyz 12"},
        {"inside a line", "abcdef\n", 1, 3, true, false, false, "XYZ"},
        {"overtype inside, then at the end", "abcd\n", 1, 3, false, false, false, "wxyz!"},
        {"after a tab and wide characters", "\t\xC3\xA4\xE6\xBC\xA2\n", 1, 12, true, true, false,
         "ab c"},
        {"an empty document", "", 1, 1, true, false, false, "first line"},
        {"tabs, line ends and UTF-8 between", "x\n", 1, 2, true, true, false,
         "a\tbc\nde f\xC3\xA9gh"},
        {"word wrap", "\n", 1, 1, true, false, true, "the quick brown fox jumps over"},
    };
    for (const auto& c : cases) {
        // Both windows start from equal text and get the same settings, so a difference later can
        // only come from how the string was put in.
        EditWindow at_once(c.text), one_by_one(c.text);
        for (EditWindow* w : {&at_once, &one_by_one}) {
            w->doc->set_utf8(c.utf8);
            w->options.word_wrap = c.word_wrap;
            w->view->set_wrap_column(12);
            w->view->set_insert_mode(c.insert);
            w->at(c.line, c.column);
        }
        ASSERT_TRUE(at_once.ed->insert_string(c.typed)) << c.name;
        for (std::size_t i = 0; i < c.typed.size(); ++i) {
            // A UTF-8 character goes in whole, as the string would put it.
            std::size_t n = 1;
            // Bytes of the form 10xxxxxx continue a UTF-8 character. For \xC3\xA9 n becomes 2, so
            // both bytes go in with one call; the mask also discards the sign bits of a negative
            // char.
            while (c.utf8 && i + n < c.typed.size() && (c.typed[i + n] & 0xC0) == 0x80)
                ++n;
            ASSERT_TRUE(one_by_one.ed->insert_string(c.typed.substr(i, n))) << c.name;
            // The loop's own ++i accounts for the last byte of the character.
            i += n - 1;
        }
        // Called after the typing and again after each step, so that the states in between must
        // agree too, not just the two ends.
        auto same = [&](const char* when) {
            EXPECT_EQ(at_once.text(), one_by_one.text()) << c.name << when;
            EXPECT_EQ(at_once.view->current_line_number(), one_by_one.view->current_line_number())
                << c.name << when;
            EXPECT_EQ(at_once.view->column(), one_by_one.view->column()) << c.name << when;
            EXPECT_TRUE(at_once.consistent()) << c.name << when;
        };
        same("");
        EXPECT_EQ(at_once.ed->history().count(), one_by_one.ed->history().count()) << c.name;
        // Equal counts would also hold if both windows packed their text into a few records. Half
        // the byte length is a loose floor that leaves room for characters of several bytes:
        // "hello, world" needs at least 6.
        EXPECT_GE(at_once.ed->history().count(), c.typed.size() / 2) << c.name;
        while (one_by_one.ed->undo()) {
            ASSERT_TRUE(at_once.ed->undo()) << c.name;
            same(": undone");
        }
        // The loop was driven by the other window, so this one must run out of steps at the same
        // moment.
        EXPECT_FALSE(at_once.ed->undo()) << c.name;
        EXPECT_EQ(at_once.text(), c.text) << c.name;
        while (one_by_one.ed->redo()) {
            ASSERT_TRUE(at_once.ed->redo()) << c.name;
            same(": redone");
        }
        EXPECT_FALSE(at_once.ed->redo()) << c.name;
    }
}

TEST(Undo, ANewEditAfterTwoUndosDropsTheirRedo) {
    EditWindow w("\n");
    // The string leaves three records. Two undos keep "a", and the "z" takes the place of "b" and
    // "c", so the count is 2.
    w.ed->insert_string("abc");
    w.ed->undo();
    w.ed->undo();
    EXPECT_TRUE(w.ed->can_redo());
    w.ed->insert_char('z');
    EXPECT_FALSE(w.ed->can_redo());
    EXPECT_EQ(w.ed->history().count(), 2u);
    EXPECT_EQ(w.text(), "az\n");
}

TEST(Undo, AllWindowsOfADocumentShareOneHistory) {
    EditWindow w("abc\n");
    // A second view of the same document with an editor of its own; the history belongs to the
    // document, not to the editor.
    auto other = EditView::create(w.doc, true);
    Editor second(*other, w.options);
    w.at(1, 4);
    w.ed->insert_char('1');
    second.go_to(1, 1);
    second.insert_char('2');
    EXPECT_EQ(w.text(), "2abc1\n");
    ASSERT_TRUE(w.ed->undo()); // the second window's edit is the last
    EXPECT_EQ(w.text(), "abc1\n");
    // Undone from the second window although the first one typed it.
    ASSERT_TRUE(second.undo());
    EXPECT_EQ(w.text(), "abc\n");
    EXPECT_FALSE(w.ed->can_undo());
}

TEST(Undo, ARecordThatNoLongerFitsClearsTheHistory) {
    EditWindow w("abc\n");
    w.at(1, 4);
    w.ed->insert_string("xyz");
    // A change the history never saw (as a merge is): the records now point past the text.
    w.at(1, 1);
    // Takes all six characters of "abcxyz", so the newest record, for the "z" in column 6, has
    // nothing left to match. The undo must fail and drop the records in both directions, as none
    // of them can be relied on now.
    w.view->remove_text(w.view->current_line(), 0, 6);
    EXPECT_FALSE(w.ed->undo());
    EXPECT_FALSE(w.ed->can_undo());
    EXPECT_FALSE(w.ed->can_redo());
}

} // namespace

namespace {

// Undoing back to the text the file holds clears the modified mark, redoing away sets it;
// a history that moved past the saved point (a new edit after undo, shedding, a merge) never
// claims the file's text again.
TEST(Undo, TheModifiedMarkFollowsTheSavedPointOfTheHistory) {
    EditWindow w("abc\n");
    // Runs one undo or redo, passed as a member pointer, checks that it did something and returns
    // the modified mark it left behind.
    auto modified_after = [&](bool (Editor::*step)()) {
        EXPECT_TRUE(((*w.ed).*step)());
        return w.doc->modified();
    };
    ASSERT_TRUE(w.ed->insert_char('x'));
    EXPECT_TRUE(w.doc->modified());
    // The text the window was created with counts as saved, so one undo gets back to it.
    EXPECT_FALSE(modified_after(&Editor::undo));
    EXPECT_TRUE(modified_after(&Editor::redo));

    mark_saved(*w.doc); // saved with the x
    w.doc->set_modified(false);
    // The saved point is now the state with the x, so the directions swap: undo leaves it and redo
    // returns to it.
    EXPECT_TRUE(modified_after(&Editor::undo));
    EXPECT_FALSE(modified_after(&Editor::redo));

    EXPECT_TRUE(modified_after(&Editor::undo));
    ASSERT_TRUE(w.ed->insert_char('y')); // the saved state is gone with the redo
    // This undo brings back the text from before the x, which is no longer what was saved, so the
    // mark stays set.
    EXPECT_TRUE(modified_after(&Editor::undo));
    EXPECT_TRUE(modified_after(&Editor::redo));

    mark_saved(*w.doc);
    forget_saved(*w.doc); // a merge: no record carries its text
    ASSERT_TRUE(w.ed->insert_char('z'));
    // The undo returns to the very state that was marked saved above, and only forget_saved keeps
    // it from counting as the file's text.
    EXPECT_TRUE(modified_after(&Editor::undo));
}

TEST(Undo, UndoingPastShedRecordsLeavesTheDocumentModified) {
    EditWindow w("\n");
    for (int i = 0; i < 2100; ++i)
        ASSERT_TRUE(w.ed->insert_char('a'));
    // This runs the history down to its first remaining record. Being at the bottom must not be
    // taken for the saved state, since the state the document started in was lost with the shed
    // records.
    while (w.ed->undo()) {
    }
    EXPECT_TRUE(w.doc->modified()) << "the first 512 keystrokes are still in the text";
}

} // namespace
