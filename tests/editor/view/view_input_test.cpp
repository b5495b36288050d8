// The window's input without a screen: what commands, characters and clicks record, the right
// button's three cases, go to line and column, and the drag timer's rules.
#include "editor/core/editing.h"
#include "editor/resources/commands.h"
#include "editor/view/selection_cells.h"
#include "editor/view/view_input.h"
#include "platform/host/fake_host.h"
#include "tests/editor/view/view_test_doc.h"

#include <gtest/gtest.h>

namespace {

using namespace vx;
using namespace vx::view;
using namespace vx::view::testing;

// Flattens each recorded call into one string, the name and then its arguments with a space before
// each: vOrGoToLine with the argument 3 becomes "vOrGoToLine 3". The tests can then compare whole
// scripts, order included.
struct Recorder final : core::RecorderSink {
    std::vector<std::string> lines;
    // Recording is on from the start, so lines made while a test sets up its selection are kept as
    // well. Tests that want only the later ones clear the list first.
    bool recording() const override { return true; }
    void record(std::string_view name, const std::vector<std::string>& args) override {
        std::string s(name);
        for (const auto& a : args)
            s += " " + a;
        lines.push_back(s);
    }
};

// Takes the window's place and counts the requests made of it. Mouse capture and stopping the
// timer are accepted without a trace, so no test here can notice if they go missing.
struct Host final : InputHost {
    int menus = 0, helps = 0, timers = 0;
    std::uint32_t answer = 0;
    bool active = true;
    int menu_x = 0, menu_y = 0;
    void capture_mouse(bool) override {}
    void start_drag_timer() override { ++timers; }
    void stop_drag_timer() override {}
    void show_context_menu(int x, int y) override {
        ++menus;
        menu_x = x;
        menu_y = y;
    }
    void keyword_help() override { ++helps; }
    // Clamps the way the real dialog's parse does, so the input code receives a number within the
    // document, or 0 for no answer.
    std::uint32_t ask_line_number(std::uint32_t count) override { return std::min(answer, count); }
    bool is_active() const override { return active; }
};

// Members are built in this order and destroyed in reverse, so input, which is handed the model,
// editor, host and recorder, is gone before they are. Keep it last when adding members.
struct InputFixture {
    FakeHost fake;
    ViewFixture f;
    std::unique_ptr<core::Editor> editor;
    Host host;
    Recorder rec;
    std::unique_ptr<ViewInput> input;
    explicit InputFixture(const std::string& text, int rows = 10) : f(text, rows, 40) {
        editor = std::make_unique<core::Editor>(*f.ev, f.options);
        input = std::make_unique<ViewInput>(*f.model, *editor, f.options, host);
        input->set_recorder(rec);
    }
    // The pixel of a cell's left half (column from 1, row from 0) in 8 × 16 cells.
    static int px(int column) { return kMargin + (column - 1) * 8 + 1; }
    static int py(int row) { return row * 16 + 4; }
    void click(int column, int row, Modifiers m = {}) {
        // The last two arguments, 320 and 160, match a view of 40 columns of 8 pixels and 10 rows
        // of 16, the fixture's default size.
        input->left_down(px(column), py(row), m, 320, 160);
        input->left_up(px(column), py(row));
    }
};

// The drag from column 1 to column 6 covers "hello", the end column being the one just past the
// text. Typing then records three steps, ending the selection, cutting it and inserting the
// character, so that a replay removes the old text before it inserts the new.
TEST(ViewInput, TypingOverASelectionReplacesItAndRecords) {
    InputFixture t("hello world\n");
    t.input->left_down(InputFixture::px(1), InputFixture::py(0), {}, 320, 160);
    t.input->mouse_move(InputFixture::px(6), InputFixture::py(0));
    t.input->left_up(InputFixture::px(6), InputFixture::py(0));
    t.rec.lines.clear();
    t.input->character('J');
    EXPECT_EQ(t.f.doc->text(), "J world\n");
    EXPECT_EQ(t.rec.lines, (std::vector<std::string>{"vOrEndSel", "vOrCut", "vOrInsString J"}));
}

// A click still records a start and an end of selection at one place, even though an empty
// selection does not count as existing. That place stays behind as the anchor for a later
// Shift+click.
TEST(ViewInput, PlainClickSelectsNothingAndRecordsItsPlace) {
    InputFixture t(numbered_lines(20));
    t.click(4, 2);
    EXPECT_FALSE(t.editor->selection().exists);
    EXPECT_EQ(t.rec.lines,
              (std::vector<std::string>{"vOrGoToLine 3", "vOrGoToCol 4", "vOrStartSel",
                                        "vOrGoToLine 3", "vOrGoToCol 4", "vOrEndSel"}));
    // Shift+click then selects from the remembered click.
    t.input->left_down(InputFixture::px(2), InputFixture::py(4), {.shift = true}, 320, 160);
    t.input->left_up(InputFixture::px(2), InputFixture::py(4));
    ASSERT_TRUE(t.editor->selection().exists);
    EXPECT_EQ(*t.editor->selected_text(), "e 3\nline 4\nl");
}

TEST(ViewInput, WordAndColumnBlockSelectionsRecordLinesThatMakeThemAgain) {
    InputFixture t("int counter = 1;\nsecond line\nthird line\n");
    t.input->double_click(InputFixture::px(7), InputFixture::py(0));
    ASSERT_EQ(*t.editor->selected_text(), "counter");
    EXPECT_EQ(t.rec.lines, (std::vector<std::string>{"vOrGoToLine 1", "vOrGoToCol 5", "vOrStartSel",
                                                     "vOrGoToCol 12", "vOrEndSel"}));
    // Ctrl+drag: a column block, which the lines say.
    t.rec.lines.clear();
    t.input->left_down(InputFixture::px(2), InputFixture::py(1), {.control = true}, 320, 160);
    t.input->mouse_move(InputFixture::px(4), InputFixture::py(2));
    t.input->left_up(InputFixture::px(4), InputFixture::py(2));
    ASSERT_TRUE(t.editor->selection().column);
    EXPECT_EQ(t.rec.lines, (std::vector<std::string>{"vOrEndSel", "vOrGoToLine 2", "vOrGoToCol 2",
                                                     "vOrStartSel", "vOrSetColBlk", "vOrGoToLine 3",
                                                     "vOrGoToCol 4", "vOrEndSel"}));
    // Column Block clears a selection, which its script function does not: the clearing is
    // recorded (the command's own line follows from the command table).
    t.rec.lines.clear();
    t.input->perform(cmd::EditSetColumnBlock);
    EXPECT_FALSE(t.editor->selection().exists);
    EXPECT_EQ(t.rec.lines, (std::vector<std::string>{"vOrClearSel"}));
}

TEST(ViewInput, RightButtonMenuHelpOrNothing) {
    InputFixture t("word here\n");
    t.input->right_down(50, 30, {});
    EXPECT_EQ(t.host.menus, 1);
    // The menu opens a little up and to the left of the click, here by 10 and 6 pixels.
    EXPECT_EQ(t.host.menu_x, 40);
    EXPECT_EQ(t.host.menu_y, 24);
    t.input->right_down(InputFixture::px(7), 4, {.shift = true});
    EXPECT_EQ(t.host.helps, 1);
    // Shift+right click moves the caret to the clicked column as well as asking for help.
    EXPECT_EQ(t.f.v().column(), 7);
    // With Ctrl or Alt the button does nothing, so both counts below stay at 1.
    t.input->right_down(50, 30, {.control = true});
    t.input->right_down(50, 30, {.alt = true});
    EXPECT_EQ(t.host.menus, 1);
    EXPECT_EQ(t.host.helps, 1);
}

TEST(ViewInput, GoToLineAndColumnCommands) {
    InputFixture t(numbered_lines(50));
    t.host.answer = 99999;
    t.input->perform(cmd::EditGoToLine);
    EXPECT_EQ(t.f.v().current_line_number(), 50u);
    EXPECT_EQ(t.rec.lines.back(), "vOrGoToLine 50");
    t.host.answer = 0; // Cancel does nothing
    t.input->perform(cmd::EditGoToLine);
    EXPECT_EQ(t.rec.lines.back(), "vOrGoToLine 50");
    // End takes the caret away from column 1; otherwise the next check would pass even if the
    // command did nothing.
    t.input->perform(cmd::EditEnd);
    t.input->perform(cmd::EditGoToColumn);
    EXPECT_EQ(t.f.v().column(), 1);
    EXPECT_EQ(t.rec.lines.back(), "vOrGoToCol 1");
    // The column is clamped before it is recorded, so the script holds the column reached and not
    // the one asked for.
    t.input->set_column_command(kMaxColumn + 1);
    EXPECT_EQ(t.f.v().column(), kMaxColumn);
    EXPECT_EQ(t.rec.lines.back(), "vOrGoToCol " + std::to_string(kMaxColumn));
}

TEST(ViewInput, MovementClearsAHighlightedSelectionAndSelectingMovementsExtendIt) {
    InputFixture t(numbered_lines(20));
    t.input->perform(cmd::EditSelectRight);
    t.input->perform(cmd::EditSelectRight);
    t.input->perform(cmd::EditSelectDown);
    EXPECT_EQ(t.rec.lines,
              (std::vector<std::string>{"vOrStartSel", "vOrRight", "vOrRight", "vOrDownLine"}));
    EXPECT_EQ(*t.editor->selected_text(), "line 1\nli");
    t.input->perform(cmd::EditWordRight);
    EXPECT_FALSE(t.editor->selection().exists);
    EXPECT_EQ(t.rec.lines.back(), "vOrWordRight");
    // The end of the selection is recorded ahead of the movement. In the other order, a replay
    // would still be selecting when it moved and would extend the selection.
    EXPECT_EQ(t.rec.lines[t.rec.lines.size() - 2], "vOrEndSel");

    // With nothing selected, the command sets the mode for the selection that the next movement
    // starts.
    t.input->perform(cmd::EditSetColumnBlock);
    t.input->perform(cmd::EditSelectDown);
    t.input->perform(cmd::EditSelectRight);
    EXPECT_TRUE(t.editor->selection().column);

    // Go to line clears it too, so the next key does not replace text off the screen.
    t.input->perform(cmd::EditSelectDown);
    ASSERT_TRUE(t.editor->selection().exists);
    t.input->go_to_line_command(15);
    EXPECT_FALSE(t.editor->selection().exists);
    EXPECT_EQ(t.f.v().current_line_number(), 15u);
}

TEST(ViewInput, GoToLineExtendsASelectionBeingMade) {
    InputFixture t(numbered_lines(20));
    t.input->perform(cmd::EditStartSelection);
    t.input->perform(cmd::EditRight);
    t.input->go_to_line_command(3);
    t.input->perform(cmd::EditEndSelection);
    ASSERT_TRUE(t.editor->selection().exists);
    EXPECT_EQ(t.f.v().current_line_number(), 3u);
    EXPECT_NE(t.editor->selected_text()->find("line 2\n"), std::string::npos);
}

TEST(ViewInput, DragTimerSkipsItsFirstTickAndIdlesInside) {
    InputFixture t(numbered_lines(100), 10);
    // The press is on row 9, the last of the ten, and it starts the timer at once.
    t.input->left_down(InputFixture::px(1), InputFixture::py(9), {}, 320, 160);
    EXPECT_EQ(t.host.timers, 1);
    const int below = 200;
    t.input->drag_timer_tick(10, below); // the first tick only clears the skip flag
    EXPECT_EQ(t.f.v().top_line_number(), 1u);
    // The pointer's y of 200 is below the 160-pixel window, so each counted tick scrolls one line:
    // the top line goes from 1 to 2 and then to 3.
    t.input->drag_timer_tick(10, below);
    t.input->drag_timer_tick(10, below);
    EXPECT_EQ(t.f.v().top_line_number(), 3u);
    // Inside the window, a still mouse does nothing.
    const std::uint32_t line = t.f.v().current_line_number();
    // The first tick inside brings the caret to the pointer, which is why moved differs from line.
    // The second finds the pointer in the same place and changes nothing.
    t.input->drag_timer_tick(100, 50);
    const std::uint32_t moved = t.f.v().current_line_number();
    t.input->drag_timer_tick(100, 50);
    EXPECT_EQ(t.f.v().current_line_number(), moved);
    EXPECT_NE(moved, line);
    // An inactive window's timer does nothing.
    t.host.active = false;
    t.input->drag_timer_tick(10, below);
    EXPECT_EQ(t.f.v().current_line_number(), moved);
    // Releasing the button still leaves the dragged selection in place, even though the window is
    // inactive by now.
    t.input->left_up(100, 50);
    EXPECT_TRUE(t.editor->selection().exists);
}

TEST(ViewInput, EnterBreaksTheLineAndControlCharactersTypeNothing) {
    InputFixture t("abcd\n");
    // Column 3 lies between "b" and "c". Escape (27) and Tab (9) must leave the text alone, and
    // only Return (13) splits it there.
    t.f.model->set_column(3);
    t.input->character(27);
    t.input->character(9);
    t.input->character(13);
    EXPECT_EQ(t.f.doc->text(), "ab\ncd\n");
    EXPECT_EQ(t.rec.lines.back(), "vOrNewLine");
}

} // namespace

namespace {

// Between the start and end commands, plain movements extend the selection instead of clearing it.
// They give the same text as the selecting movements do, and the script differs only by its
// closing vOrEndSel.
TEST(ViewInput, StartAndEndSelectionAroundPlainMovements) {
    InputFixture t(numbered_lines(5));
    t.input->perform(cmd::EditStartSelection);
    t.input->perform(cmd::EditRight);
    t.input->perform(cmd::EditRight);
    t.input->perform(cmd::EditDown);
    t.input->perform(cmd::EditEndSelection);
    ASSERT_TRUE(t.editor->selection().exists);
    EXPECT_EQ(*t.editor->selected_text(), "line 1\nli");
    EXPECT_EQ(t.rec.lines, (std::vector<std::string>{"vOrStartSel", "vOrRight", "vOrRight",
                                                     "vOrDownLine", "vOrEndSel"}));
}

// Text dragged within a window: where the drop lands once the text has been taken out.
TEST(DroppedMove, TheDropPointFollowsTheTextTakenOutBeforeIt) {
    // The removed text runs from from up to, but not including, end, and places are compared by
    // line first and then by byte. A drop point inside that range, its start included, has no
    // result; one exactly at end is allowed and becomes from.
    struct Case {
        TextPlace from, end, to;
        std::optional<TextPlace> want;
    };
    const Case cases[] = {
        {{3, 4}, {3, 9}, {5, 12}, TextPlace{5, 12}}, // a later line: as it was
        {{3, 4}, {3, 9}, {3, 12}, TextPlace{3, 7}},  // later on the same line: 5 bytes back
        {{3, 4}, {3, 9}, {3, 9}, TextPlace{3, 4}},   // right at the end
        {{3, 4}, {3, 9}, {3, 2}, TextPlace{3, 2}},   // before it: untouched
        {{1, 0}, {2, 0}, {1, 0}, std::nullopt},      // at its start: inside
        {{3, 4}, {3, 9}, {3, 6}, std::nullopt},      // inside
        {{2, 5}, {4, 3}, {4, 10}, TextPlace{2, 12}}, // over lines: onto the start's line
        {{2, 5}, {4, 3}, {7, 1}, TextPlace{5, 1}},   // two lines fewer
        {{2, 5}, {4, 3}, {3, 0}, std::nullopt},      {{2, 5}, {4, 3}, {1, 40}, TextPlace{1, 40}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(place_after_removal(c.from, c.end, c.to), c.want)
            << c.to.line << ":" << c.to.byte;
}

} // namespace
