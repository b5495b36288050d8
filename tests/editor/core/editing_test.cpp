// Typing, new lines, delete and backspace, tabs, insert string and word wrap: the cases
// that matter, as tables.
#include "edit_fixture.h"

#include "editor/core/editing_commands.h"

namespace {

using namespace vx::core;
using vx::core::testing::EditWindow;

// The text is a view of a literal: GCC 12 at -O3 takes the std::string members of a large
// table of these for uninitialised (-Wmaybe-uninitialized) when their brace lists omit them.
struct Key {
    // Type and String read `text`; the other kinds ignore it.
    enum Kind { Type, Enter, Del, Back, Tab, BackTab, String } kind;
    std::string_view text = {};
};

// Type sends the bytes one by one through insert_char, while String hands over the whole text.
// That decides how CR LF counts: two new lines when typed, one as a string.
void press(Editor& ed, const Key& k) {
    switch (k.kind) {
    case Key::Type:
        // The cast keeps bytes above 127 from becoming negative numbers on the way.
        for (char c : k.text)
            ed.insert_char(static_cast<unsigned char>(c));
        break;
    case Key::Enter:
        ed.new_line();
        break;
    case Key::Del:
        ed.delete_char();
        break;
    case Key::Back:
        ed.backspace();
        break;
    case Key::Tab:
        ed.tab();
        break;
    case Key::BackTab:
        ed.back_tab();
        break;
    case Key::String:
        ed.insert_string(k.text);
        break;
    }
}

// Each row gets a fresh window, so no row depends on another. The rows count on the default
// options, among them a tab of 8 and auto indent. The cursor may be placed past the line's end,
// which is what the padding rows need.
TEST(Editing, KeysAtTheCursor) {
    struct Case {
        const char* name;
        std::string text;
        std::uint32_t line, col;
        bool insert;
        Key key;
        std::string want;
        std::uint32_t want_line, want_col;
    } cases[] = {
        {"overtype at the end appends", "abc\n", 1, 4, false, {Key::Type, "x"}, "abcx\n", 1, 5},
        {"overtype inside replaces", "abc\n", 1, 2, false, {Key::Type, "x"}, "axc\n", 1, 3},
        {"typing past the end pads", "abc\n", 1, 10, true, {Key::Type, "x"}, "abc      x\n", 1, 11},
        {"Enter past the end does not pad",
         "abc\ndef\n",
         1,
         9,
         true,
         {Key::Enter},
         "abc\n\ndef\n",
         2,
         1},
        {"Enter indents at most to the cursor",
         "      ab\n",
         1,
         3,
         true,
         {Key::Enter},
         "  \n      ab\n",
         2,
         3},
        {"Enter in the middle of the only line",
         "abcd\n",
         1,
         3,
         true,
         {Key::Enter},
         "ab\ncd\n",
         2,
         1},
        {"Delete at the end of the last line", "ab\n", 1, 3, true, {Key::Del}, "ab\n", 1, 3},
        {"Backspace at the start does nothing", "ab\n", 1, 1, true, {Key::Back}, "ab\n", 1, 1},
        {"Delete past the end pads", "abc\nd\n", 1, 10, true, {Key::Del}, "abc      \nd\n", 1, 10},
        {"Delete at the end joins", "abc\nd\n", 1, 4, true, {Key::Del}, "abcd\n", 1, 4},
        {"Backspace at column 1 joins", "abc\nd\n", 2, 1, true, {Key::Back}, "abcd\n", 1, 4},
        {"Backspace past the end pads", "abc\n", 1, 8, true, {Key::Back}, "abc   \n", 1, 7},
        {"Backspace deletes before", "abc\n", 1, 3, true, {Key::Back}, "ac\n", 1, 2},
        {"Tab at column 3 inserts 6", "ab\n", 1, 3, true, {Key::Tab}, "ab      \n", 1, 9},
        {"Back tab at 9 goes to 1", "ab\n", 1, 9, true, {Key::BackTab}, "ab\n", 1, 1},
        {"Back tab at 10 goes to 9", "ab\n", 1, 10, true, {Key::BackTab}, "ab\n", 1, 9},
        {"typed line ends make new lines",
         "ab\n",
         1,
         2,
         true,
         {Key::Type, "\r\n"},
         "a\n\nb\n",
         3,
         1},
        {"string: CR LF is one new line",
         "\n",
         1,
         1,
         true,
         {Key::String, "x\r\ny\rz\n"},
         "x\ny\nz\n\n",
         4,
         1},
        {"string: backspace and escape",
         "\n",
         1,
         1,
         true,
         {Key::String, "ab\bc\x1b"},
         "ac\n",
         1,
         3},
        {"string: a tab is the Tab key",
         "\n",
         1,
         1,
         true,
         {Key::String, "a\tb"},
         "a       b\n",
         1,
         10},
        {"empty document: typing makes the text", "", 1, 1, true, {Key::Type, "a"}, "a\n", 1, 2},
        {"empty document: Enter", "", 1, 1, true, {Key::Enter}, "\n\n", 2, 1},
    };
    for (const auto& c : cases) {
        EditWindow w(c.text);
        w.view->set_insert_mode(c.insert);
        // Has to come before the key is pressed, as a fresh window's cursor is not at the place
        // most rows ask for.
        w.at(c.line, c.col);
        press(*w.ed, c.key);
        EXPECT_EQ(w.text(), c.want) << c.name;
        EXPECT_EQ(w.view->current_line_number(), c.want_line) << c.name;
        EXPECT_EQ(w.view->column(), c.want_col) << c.name;
        EXPECT_TRUE(w.consistent()) << c.name;
    }
}

// Enter and Backspace must add and remove the whole line end, which is two bytes in two of the
// kinds. The LF in the inserted string has to come out as the document's own kind.
TEST(Editing, EveryLineEndKindSplitsAndJoinsExactly) {
    for (auto kind : {LineEndKind::CrLf, LineEndKind::LfCr, LineEndKind::Lf, LineEndKind::Cr}) {
        std::string le(line_end_of(kind).view());
        EditWindow w("abcd" + le, kind);
        w.at(1, 3);
        w.ed->new_line();
        EXPECT_EQ(w.text(), "ab" + le + "cd" + le);
        // The cursor is at column 1 of the new line after Enter, so Backspace joins the halves
        // again and leaves it at column 3 for the next insert.
        w.ed->backspace();
        EXPECT_EQ(w.text(), "abcd" + le);
        w.ed->insert_string("1\n2");
        EXPECT_EQ(w.text(), "ab1" + le + "2cd" + le);
        EXPECT_TRUE(w.consistent());
    }
}

// The refusals must show in the return values and also leave no trace in the text, the modified
// flag or the history.
TEST(Editing, ReadOnlyDocumentRefusesEveryEdit) {
    EditWindow w("abc\n");
    w.doc->set_read_only(true);
    EXPECT_FALSE(w.ed->insert_char('x'));
    EXPECT_FALSE(w.ed->new_line());
    EXPECT_FALSE(w.ed->delete_char());
    w.host.clipboard = "p";
    EXPECT_FALSE(w.ed->paste());
    // Cut still copies; only the delete is refused, and the selection goes.
    w.select(1, 1, 1, 3);
    EXPECT_FALSE(w.ed->cut());
    EXPECT_EQ(w.host.clipboard, "ab");
    EXPECT_FALSE(w.ed->selection().exists);
    EXPECT_EQ(w.text(), "abc\n");
    EXPECT_FALSE(w.doc->modified());
    EXPECT_FALSE(w.ed->can_undo());
    ASSERT_FALSE(w.host.statuses.empty());
    EXPECT_EQ(w.host.statuses.back(), "Cannot edit a readonly file");
    // One beep for each refused call: character, new line, delete, paste and cut.
    EXPECT_EQ(w.host.beeps, 5);
}

// The edit goes through the first window only, so the second view has to learn that what it holds
// may be out of date.
TEST(Editing, AChangeSetsModifiedAndMarksTheOtherViewStale) {
    EditWindow w("abc\n");
    auto second = EditView::create(w.doc, true);
    w.ed->insert_char('x');
    EXPECT_TRUE(w.doc->modified());
    EXPECT_TRUE(second->stale());
    EXPECT_TRUE(w.doc->views_stale());
}

TEST(Editing, AnotherWindowsEditAboveTheCursorIsCountedIn) {
    // Two blocks: the other window's edit lies outside this window's cached lines.
    EditWindow w("l1\nl2\nl3\nl4\nl5\n", LineEndKind::Lf, 6);
    auto other = EditView::create(w.doc, true);
    Editor second(*other, w.options);
    w.at(5, 2);
    // Column 3 is the end of "l1", so Delete there joins the two lines and each line below moves
    // up by one.
    second.go_to(1, 3);
    second.delete_char(); // joins lines 1 and 2
    w.ed->sync_view();
    // The cursor stays on "l5", whose number falls from 5 to 4.
    EXPECT_EQ(w.view->current_line_number(), 4u);
    EXPECT_EQ(w.view->current_line()->visible(w.doc->line_end()), "l5");
    w.ed->insert_char('x');
    EXPECT_EQ(w.text(), "l1l2\nl3\nl4\nlx5\n");
    // The history belongs to the document, so the second window undoes the first window's "x" and
    // then its own join.
    ASSERT_TRUE(second.undo());
    ASSERT_TRUE(second.undo());
    EXPECT_EQ(w.text(), "l1\nl2\nl3\nl4\nl5\n");
}

TEST(Editing, BlockIndentAndOutdent) {
    EditWindow w("a\nb\nc\nd\n");
    w.options.tab_size = 4;
    w.select(1, 1, 4, 1); // ends at column 1 of line 4: that line stays
    w.ed->tab();
    EXPECT_EQ(w.text(), "    a\n    b\n    c\nd\n");
    // The selection survives the indent, which lets Back tab work on the same lines without
    // selecting again.
    EXPECT_TRUE(w.ed->selection().exists);
    w.ed->back_tab();
    EXPECT_EQ(w.text(), "a\nb\nc\nd\n");
    w.select(1, 1, 2, 2, true);
    EXPECT_FALSE(w.ed->tab()); // nothing happens to a column block
    EXPECT_EQ(w.text(), "a\nb\nc\nd\n");
}

// The wrap happens while typing: "the quick brown fox" takes 19 columns and the next space is the
// twentieth. The break falls after "brown ", so 16 characters stay on the first line.
TEST(Editing, WordWrapMovesTheLastWordButNeverBreaksOneLongWord) {
    EditWindow w("\n");
    w.options.word_wrap = true;
    w.options.auto_indent = false;
    w.view->set_wrap_column(20);
    w.ed->insert_string("the quick brown fox jumps");
    // The space typed at column 20 takes the cursor past it: "fox " moves down.
    EXPECT_EQ(w.text(), "the quick brown \nfox jumps\n");
    EXPECT_EQ(w.view->current_line_number(), 2u);
    // "fox jumps" has nine characters, so the cursor stands at column 10 of the new line.
    EXPECT_EQ(w.view->column(), 10);
    EditWindow one("\n");
    one.options.word_wrap = true;
    one.view->set_wrap_column(20);
    // 26 letters pass column 20 with no space to break at, so the line stays whole.
    one.ed->insert_string("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(one.text(), "abcdefghijklmnopqrstuvwxyz\n");
}

TEST(Editing, JoiningIntoAVeryShortBlockLosesNoLine) {
    // Blocks of one short line each: the join pulls lines across block ends.
    EditWindow w("\nx\n\ny\n", LineEndKind::Lf, 1);
    // Guards the setup: with fewer blocks the joins would not cross the block ends this test is
    // about.
    ASSERT_GE(w.doc->block_count(), 3u);
    w.at(2, 1);
    w.ed->backspace();
    EXPECT_EQ(w.text(), "x\n\ny\n");
    w.at(2, 1);
    w.ed->backspace();
    EXPECT_EQ(w.text(), "x\ny\n");
    EXPECT_EQ(w.view->current_line_number(), 1u);
    // The joined line was empty, so the cursor stands right after the "x".
    EXPECT_EQ(w.view->column(), 2);
    EXPECT_TRUE(w.consistent());
}

// Two pastes of just under half the limit leave room for four more characters, so the refusal
// comes after a few keys.
TEST(Editing, ALineThatCannotGrowRefusesTypingAndLeavesNoRecord) {
    EditWindow w("\n");
    w.host.clipboard = std::string(kMaxLineLength / 2 - 2, 'x');
    ASSERT_TRUE(w.ed->paste());
    ASSERT_TRUE(w.ed->paste());
    std::size_t records = w.ed->history().count();
    std::string before = w.text();
    int typed = 0;
    // The bound of 2000 ends the loop if the refusal does not come, and the count below then
    // fails.
    while (w.ed->insert_char('y') && typed < 2000)
        ++typed;
    EXPECT_EQ(typed, 4); // up to the longest line exactly
    // Each accepted character adds one record. The refused one must add none, or a later undo
    // would have a step with nothing to take back.
    EXPECT_EQ(w.ed->history().count(), records + static_cast<std::size_t>(typed));
    EXPECT_EQ(w.text().size(), before.size() + static_cast<std::size_t>(typed));
    EXPECT_TRUE(w.consistent());
    // Undoes the typing and both pastes, until the history has no more to give.
    while (w.ed->undo()) {
    }
    EXPECT_EQ(w.text(), "\n");
}

// The caret cannot pass the last column, and no line reaches it (the longest line of tabs at
// TABSIZE 12 ends short of it): typing there would pad the line past the longest line, so it
// is refused with nothing changed, in either mode, and no padding is made on the way.
TEST(Editing, TypingAtTheLastColumnIsRefusedWithNothingChanged) {
    EditWindow w("abc\n");
    w.options.tab_size = 12;
    w.at(1, kMaxColumn);
    EXPECT_EQ(w.view->column(), kMaxColumn);
    EXPECT_FALSE(w.ed->insert_char('a'));
    // Overtype has no character under the cursor here and would have to pad as well, so it needs
    // the same refusal.
    w.view->set_insert_mode(false);
    EXPECT_FALSE(w.ed->insert_char('b'));
    EXPECT_EQ(w.text(), "abc\n");
    EXPECT_EQ(w.view->column(), kMaxColumn);
    EXPECT_FALSE(w.ed->can_undo());
    EXPECT_TRUE(w.consistent());
}

// The block starts with 300 lines of 200 bytes. The 6000 characters typed at the end of the last
// line bring the text to 66000 bytes, so the block has to be split on the way without losing a
// character.
TEST(Editing, TypingAtTheEndOfAFullBlockSplitsItInTime) {
    std::string line(199, 'a');
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += line + "\n"; // 60000 bytes in one block
    EditWindow w(text, LineEndKind::Lf, 65000);
    // Guards the setup: the count must start at one for the later check to show a split.
    ASSERT_EQ(w.doc->block_count(), 1u);
    w.at(300, 200);
    for (int i = 0; i < 6000; ++i)
        ASSERT_TRUE(w.ed->insert_char('b'));
    EXPECT_GT(w.doc->block_count(), 1u);
    EXPECT_EQ(w.text().size(), text.size() + 6000);
    EXPECT_TRUE(w.consistent());
}

// A recorder that captures the lines, as the macro recorder would write them.
struct Lines final : RecorderSink {
    // One entry for each command, in the form name("a","b"). Arguments are put between quotes as
    // they are, without escaping.
    std::vector<std::string> got;
    // Reports that recording is on from the start.
    bool recording() const override { return true; }
    void record(std::string_view name, const std::vector<std::string>& args) override {
        std::string s(name);
        s += "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            s += (i ? ",\"" : "\"") + args[i] + "\"";
        got.push_back(s + ")");
    }
};

// The length counts bytes from the place given, line ends included, and the cursor ends after the
// new text. Each case is then undone and redone to show that the whole replacement is one step.
TEST(ReplaceRange, ReplacesInOneUndoStepAndCursorFollows) {
    struct Case {
        const char* name;
        const char* text;
        std::uint32_t line, column, length;
        const char* with;
        const char* want;
        std::uint32_t want_line, want_column;
    } cases[] = {
        {"same length", "abcd\n", 1, 2, 2, "XY", "aXYd\n", 1, 4},
        {"longer", "abcd\n", 1, 2, 1, "XYZ", "aXYZcd\n", 1, 5},
        {"shorter", "abcd\n", 1, 2, 3, "", "a\n", 1, 2},
        {"over a line end", "ab\ncd\n", 1, 2, 3, "-", "a-d\n", 1, 3},
        {"making lines", "abcd\n", 1, 3, 0, "1\r\n2\n3", "ab1\n2\n3cd\n", 3, 2},
    };
    for (const Case& c : cases) {
        EditWindow w(c.text, LineEndKind::Lf, 4); // small blocks: lines in several blocks
        // The range is given as a block and an offset in it, so the line and column are turned
        // into those first.
        Editor::LinePos p = w.ed->locate(c.line, c.column);
        auto got = w.ed->replace_range({p.block, p.offset}, c.length, c.with);
        ASSERT_TRUE(got) << c.name;
        EXPECT_EQ(w.text(), c.want) << c.name;
        EXPECT_EQ(w.view->current_line_number(), c.want_line) << c.name;
        EXPECT_EQ(w.view->column(), static_cast<int>(c.want_column)) << c.name;
        EXPECT_TRUE(w.consistent()) << c.name;
        ASSERT_TRUE(w.ed->undo()) << c.name;
        EXPECT_EQ(w.text(), c.text) << c.name;
        // Nothing is left after one undo, so the removal and the insert share a step.
        EXPECT_FALSE(w.ed->can_undo()) << c.name;
        ASSERT_TRUE(w.ed->redo()) << c.name;
        EXPECT_EQ(w.text(), c.want) << c.name;
    }
}

TEST(ReplaceRange, ALineThatCannotGrowLeavesTextAndHistoryAlone) {
    // A line one byte short of the longest; the replacement fits neither as a longer line nor
    // broken in two.
    const std::string text = std::string(kMaxLineLength - 1, 'a') + "\n";
    const std::string longer(8000, 'b');
    // The first text makes a single line too long. The second breaks in two, but its last part
    // plus the rest of the old line, 8000 bytes and nearly a full line, is too long as well.
    for (const std::string& with : {longer, longer + "\n" + longer}) {
        EditWindow w("a\n");
        // Inserted through the view and not the Editor: this leaves the history empty, so the
        // check of can_undo() below speaks for the refused replacement alone.
        ASSERT_TRUE(
            w.view->insert_text(w.view->current_line(), 0, std::string(kMaxLineLength - 2, 'a')));
        ASSERT_EQ(w.doc->text().size(), text.size());
        Editor::LinePos p = w.ed->locate(1, 5);
        EXPECT_FALSE(w.ed->replace_range({p.block, p.offset}, 1, with));
        EXPECT_TRUE(w.text() == text); // no dump of 65 000 bytes
        EXPECT_FALSE(w.ed->can_undo());
        EXPECT_TRUE(w.consistent());
    }
}

// Checks what each command writes for playback, which depends on the state: the same copy or cut
// command records the line form when nothing is selected.
TEST(EditCommands, ReportTheirScriptNames) {
    EditWindow w("abc\n");
    Lines rec;
    EditCommands cmd(*w.ed, w.options, rec);
    cmd.character('a');
    cmd.character('b');
    cmd.character('\r');
    // Selected through the Editor and not through the commands, so the list below holds no call
    // for starting the selection.
    w.select(1, 1, 1, 3);
    // Recorded as three calls: end the selection, cut it, then insert the "z".
    cmd.character('z'); // typing over a selection
    cmd.copy();         // nothing selected: copy line
    cmd.undo();
    cmd.toggle_insert();
    cmd.cut(); // nothing selected: cut line, which plays back as itself
    EXPECT_EQ(rec.got, (std::vector<std::string>{"vOrInsString(\"a\")", "vOrInsString(\"b\")",
                                                 "vOrNewLine()", "vOrEndSel()", "vOrCut()",
                                                 "vOrInsString(\"z\")", "vOrCopyLine()",
                                                 "vOrUndo()", "vOrToggleIns()", "vOrCutLine()"}));
    // The toggle has to reach the options and not only the recorded list.
    EXPECT_FALSE(w.options.insert);
}

} // namespace
