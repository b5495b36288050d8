/*
 * Drives CompareView without a window: a recording table takes the place of the real one, and the
 * tests read back cell texts, the selection and the top row. One fixture starts inside the
 * expanded view of a single pair of files, the other in the outline of two directories. The view
 * keeps using the settings object it was made with, so a test changes a field there and then calls
 * refilter to make the change count. Both fixtures create the view, point the table at it and
 * attach the finished list, in that order.
 */
#include "compare/ui/compare_view.h"
#include "tests/compare/ui/view_fixture.h"

#include <gtest/gtest.h>

namespace vx::compare::ui {
namespace {

using testing::RecordingTable;
using testing::TempDir;

// Starts in the expanded view of one pair, 16 rows long. Rows 0 to 2 are the right copy of a moved
// block and rows 12 to 14 its left copy; row 6 is in the left file alone and row 9 in the right
// file alone.
struct Expanded : ::testing::Test {
    TempDir dir;
    RecordingTable table;
    ViewSettings settings;
    // Declared last, so it is destroyed before the table and the settings it was given.
    std::unique_ptr<CompareView> view;

    void SetUp() override {
        settings.blanks = false;
        view = std::make_unique<CompareView>(table, settings);
        table.view = view.get();
        auto list = CompareList::compare_paths(dir.write("l.txt", testing::kLeftText),
                                               dir.write("r.txt", testing::kRightText), false);
        ASSERT_TRUE(list);
        ASSERT_TRUE(view->attach(std::move(list)));
        view->select_row(0);
        ASSERT_TRUE(view->expand_selected());
        // Clears the selection that was needed for expanding, so that each test begins without
        // one.
        view->selection({});
    }
    // Joins line number, marker and text with bars, which lets one string check a whole row.
    std::string row(std::int32_t r) {
        return view->cell_text(r, 0) + "|" + view->cell_text(r, 1) + "|" + view->cell_text(r, 2);
    }
};

// The number column follows the chosen file. Row 0 belongs to the right file, so its left number
// appears as (9); with right numbers it shows a plain 1, and row 12, the left copy, shows (1). A
// line that has no counterpart in the chosen file gets an empty number.
TEST_F(Expanded, RowsCarryNumbersMarkersAndTextByLineNumberMode) {
    ASSERT_EQ(view->row_count(), 16);
    // Left numbers: the moved copy at its right place shows its left number in parentheses.
    EXPECT_EQ(row(0), "(9)| -> |m1");
    EXPECT_EQ(row(3), "1|    |one");
    EXPECT_EQ(row(6), "4| <! |gone");
    EXPECT_EQ(row(9), "| !> |new");
    EXPECT_EQ(row(12), "9| <- |m1");
    settings.line_mode = kRightLineNumbers;
    view->refilter();
    EXPECT_EQ(row(0), "1| -> |m1");
    EXPECT_EQ(row(6), "| <! |gone");
    EXPECT_EQ(row(12), "(1)| <- |m1");
    settings.line_mode = kNoLineNumbers;
    view->refilter();
    // Without line numbers their column is gone altogether, so cell 0 now holds the marker and
    // cell 1 the text.
    TableProps p;
    ASSERT_TRUE(view->table_size(p));
    EXPECT_EQ(p.columns, 2);
    EXPECT_EQ(p.fixed_columns, 0);
    std::vector<Cell> cells(2);
    cells[0].buffer_size = cells[1].buffer_size = 64;
    ASSERT_TRUE(view->table_cells(kScreenId, 6, 0, cells, false));
    EXPECT_EQ(cells[0].text, " <! ");
    EXPECT_EQ(cells[1].text, "gone");
    EXPECT_EQ(cells[0].props.background, rgb(255, 0, 0));
    ASSERT_TRUE(view->table_cells(kPrintId, 6, 0, cells, true));
    EXPECT_EQ(cells[0].props.flags, 0) << "no colours when printing";
}

// Without a selection the search behaves as if row 0 were selected. That row lies in the first
// moved block, so the first stop is row 6. Going back from row 12 ends on row 2, the last row of
// that block, and not on its first.
TEST_F(Expanded, NextGoesToTheFirstRowOfEachChangeAndPreviousToTheLastRowOfTheOneBefore) {
    std::vector<std::int32_t> next;
    while (view->next_change())
        next.push_back(view->selected_row());
    EXPECT_EQ(next, (std::vector<std::int32_t>{6, 9, 12}));
    EXPECT_EQ(view->selected_row(), 12) << "the selection stays when nothing follows";
    std::vector<std::int32_t> previous;
    while (view->previous_change())
        previous.push_back(view->selected_row());
    EXPECT_EQ(previous, (std::vector<std::int32_t>{9, 6, 2}));
}

// The jump works both ways and keeps the offset within the block: row 12 leads to row 0, and row
// 1, the second line, leads to row 13. An unmoved row has nowhere to jump to.
TEST_F(Expanded, JumpSelectsTheOtherCopyOfAMovedBlock) {
    view->select_row(12);
    ASSERT_TRUE(view->jump_to_moved());
    EXPECT_EQ(view->selected_row(), 0);
    view->select_row(1);
    ASSERT_TRUE(view->jump_to_moved());
    EXPECT_EQ(view->selected_row(), 13) << "the same line's other copy";
    view->select_row(3);
    EXPECT_FALSE(view->jump_to_moved());
}

// The top row is kept by file line and not by index. With the left file alone, the three rows of
// the right copy and row 9 drop out, 16 - 4 = 12, and "four" moves from row 7 to row 4.
TEST_F(Expanded, ChangingModesKeepsTheSameFileLineAtTheTop) {
    table.top = 7; // "four", left line 5
    settings.line_mode = kRightLineNumbers;
    view->refilter();
    EXPECT_EQ(table.top, 7);
    settings.expand_mode = kLeftFileOnly;
    view->refilter();
    EXPECT_EQ(view->row_count(), 12);
    EXPECT_EQ(view->cell_text(table.top, 2), "four");
}

TEST_F(Expanded, LinesHiddenOrOnlyInParenthesesHaveNoRow) {
    EXPECT_EQ(view->row_for_line(Side::Left, 4), 6);
    EXPECT_EQ(view->row_for_line(Side::Left, 9), 12) << "not the parenthesised copy at row 0";
    settings.expand_mode = kRightFileOnly;
    view->refilter();
    EXPECT_EQ(view->row_for_line(Side::Left, 4), -1);
    EXPECT_EQ(view->row_for_line(Side::Left, 9), -1);
    EXPECT_EQ(view->row_for_line(Side::Right, 9), 8);
}

TEST_F(Expanded, EditorLinesComeFromTheSelectedRowAsPositiveNumbers) {
    EXPECT_EQ(view->line_for_editor(Side::Left), 9) << "row 0 without a selection";
    view->select_row(13);
    EXPECT_EQ(view->line_for_editor(Side::Left), 10);
    EXPECT_EQ(view->line_for_editor(Side::Right), 2);
    view->select_row(9);
    EXPECT_EQ(view->line_for_editor(Side::Left), 0);
}

// Tab stops are 8 columns apart and count characters, not bytes. In the width case the 8 digits
// end right on a stop, so the tab goes on to column 16 and the x makes 17.
TEST(DisplayText, TabsGoToTheNextTabStopBadBytesShowAsEscapesAndLineEndsGo) {
    EXPECT_EQ(display_text("a\tb\r\n"), "a       b");
    EXPECT_EQ(display_text("\xc3\xa9\tx\n"), "\xc3\xa9       x") << "a UTF-8 character is one";
    EXPECT_EQ(display_text("caf\xe9\x01!"), "caf<E9><01>!");
    EXPECT_EQ(display_width("12345678\tx"), 17);
    EXPECT_EQ(display_width("\xe4\xb8\xad"), 2) << "a wide character";
}

// Starts in the outline of two directories with five names: one identical pair, two differing
// pairs, one file on the left alone and one on the right alone.
struct Outline : ::testing::Test {
    TempDir dir;
    RecordingTable table;
    ViewSettings settings;
    std::unique_ptr<CompareView> view;

    void SetUp() override {
        dir.write("l/a.txt", "same\n");
        dir.write("r/a.txt", "same\n");
        dir.write("l/b.txt", "left only\n");
        dir.write("l/c.txt", "short\n");
        dir.write("r/c.txt", "longer text\n");
        dir.write("r/d.txt", "right only\n");
        dir.write("l/e.txt", "x\n");
        dir.write("r/e.txt", "xyz\n");
        view = std::make_unique<CompareView>(table, settings);
        table.view = view.get();
        // The callback feeds the view while the comparison is still running, before the list is
        // attached. Returning false lets the comparison go on.
        auto list = CompareList::compare_paths(dir.str() + "/l", dir.str() + "/r", false,
                                               [&](const CompareItem& item) {
                                                   view->item_added(const_cast<CompareItem&>(item));
                                                   view->outline_refresh();
                                                   return false;
                                               });
        ASSERT_TRUE(list);
        ASSERT_TRUE(view->attach(std::move(list)));
    }
    std::vector<std::string> tags() {
        std::vector<std::string> out;
        for (std::int32_t r = 0; r < view->row_count(); ++r)
            out.push_back(view->cell_text(r, 1));
        return out;
    }
};

// Rows are numbered from 1 in column 0. A filter of 0 hides every row but leaves the list
// attached, so setting the bits again needs no new comparison.
TEST_F(Outline, FilterBitsChooseTheVerdictsShown) {
    EXPECT_EQ(view->row_count(), 5);
    EXPECT_EQ(view->cell_text(1, 0), "2");
    settings.filter = kShowDifferent | kShowLeftOnly;
    view->refilter();
    EXPECT_EQ(tags(), (std::vector<std::string>{"./b.txt", "./c.txt", "./e.txt"}));
    settings.filter = 0;
    view->refilter();
    EXPECT_EQ(view->row_count(), 0);
    EXPECT_NE(view->list(), nullptr);
}

// Files found on one side alone are passed over: from ./c.txt the next stop is ./e.txt, although
// ./d.txt lies between them.
TEST_F(Outline, NextAndPreviousChangeStopOnlyAtDifferentSizes) {
    ASSERT_TRUE(view->next_change());
    EXPECT_EQ(view->cell_text(view->selected_row(), 1), "./c.txt");
    ASSERT_TRUE(view->next_change());
    EXPECT_EQ(view->cell_text(view->selected_row(), 1), "./e.txt");
    EXPECT_FALSE(view->next_change());
    ASSERT_TRUE(view->previous_change());
    EXPECT_EQ(view->cell_text(view->selected_row(), 1), "./c.txt");
    EXPECT_FALSE(view->previous_change());
}

// A binary pair has no lines to show, so the expanded view holds one row with the result text, and
// changes, jumps and editor lines find nothing there.
TEST_F(Outline, ABinaryPairExpandsToItsVerdictInOneRow) {
    dir.write("l/z.bin", std::string("ab\0cd\n", 6));
    dir.write("r/z.bin", std::string("ab\0ce\n", 6));
    view = std::make_unique<CompareView>(table, settings);
    // The assignment above destroyed the view the fixture made, so the table must be pointed at
    // the new one before it is used.
    table.view = view.get();
    ASSERT_TRUE(
        view->attach(CompareList::compare_paths(dir.str() + "/l", dir.str() + "/r", false)));
    ASSERT_EQ(view->cell_text(view->row_count() - 1, 1), "./z.bin");
    ASSERT_TRUE(view->expand(view->row_item(view->row_count() - 1)));
    ASSERT_EQ(view->row_count(), 1);
    EXPECT_EQ(view->cell_text(0, 2), view->current_item()->result());
    EXPECT_FALSE(view->next_change());
    view->select_row(0);
    EXPECT_FALSE(view->jump_to_moved());
    EXPECT_EQ(view->line_for_editor(Side::Left), 0);
}

// Returning to the outline selects the expanded item's row again, both in the view and in the
// table.
TEST_F(Outline, BackFromAnExpandedItemSelectsItsRow) {
    view->select_row(2);
    ASSERT_TRUE(view->expand_selected());
    EXPECT_FALSE(view->expand_selected()) << "already expanded";
    view->show_outline();
    EXPECT_EQ(table.last.row, 2);
    EXPECT_EQ(view->selected_row(), 2);
    TableProps p;
    view->table_size(p);
    EXPECT_EQ(p.style, kStyleWholeRows);
    std::vector<ColumnDesc> cols(3);
    view->table_columns(kScreenId, 0, cols);
    EXPECT_EQ(cols[0].width_chars, 6);
    // The tag column follows the longest tag: 7 characters, plus 7 / 20, which is 0 in whole
    // numbers, plus 1, gives 8.
    EXPECT_EQ(cols[1].width_chars, 7 + 7 / 20 + 1) << "the longest tag, ./b.txt";
    EXPECT_EQ(cols[2].props.font, kFixedFont);
}

} // namespace
} // namespace vx::compare::ui
