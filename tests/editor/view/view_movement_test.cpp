// Cursor movement and scrolling of the view model: clamps, scroll rules, held keys, jumps.
#include "editor/core/editing.h"
#include "tests/editor/view/view_test_doc.h"

#include <gtest/gtest.h>

namespace {

using namespace vx::view;
using namespace vx::view::testing;

struct At {
    std::uint32_t line, column, top;
    int first = 0;
};

void expect_at(ViewFixture& f, At want, const char* what = "") {
    EXPECT_EQ(f.v().current_line_number(), want.line) << what;
    EXPECT_EQ(f.v().column(), want.column) << what;
    EXPECT_EQ(f.v().top_line_number(), want.top) << what;
    EXPECT_EQ(f.v().first_column(), want.first) << what;
    std::string why;
    EXPECT_TRUE(f.v().check(&why)) << why;
    // The records under the numbers hold the numbered lines.
    if (f.line().rfind("line ", 0) == 0) {
        EXPECT_EQ(f.line(), "line " + std::to_string(f.v().current_line_number())) << what;
        EXPECT_EQ(f.top(), "line " + std::to_string(f.v().top_line_number())) << what;
    }
}

TEST(ViewMove, RightStopsAtTheLastColumnAndScrollsByTabSizeAtTheEdge) {
    ViewFixture f("abc\n", 10, 20);
    for (int i = 0; i < 19; ++i)
        f.model->right();
    expect_at(f, {1, 20, 1, 0});
    EXPECT_TRUE(f.surface.column_scrolls.empty());
    f.model->right(); // column 21 lies beyond 20 visible columns
    expect_at(f, {1, 21, 1, 8});
    EXPECT_EQ(f.surface.column_scrolls, std::vector<int>{-8});

    f.model->set_column(kMaxColumn);
    const int first = f.v().first_column();
    f.model->right();
    EXPECT_EQ(f.v().column(), kMaxColumn);
    EXPECT_EQ(f.v().first_column(), first);
}

TEST(ViewMove, LeftWrapsToThePreviousLineEndAndScrollsBack) {
    ViewFixture f("first line\nx\n", 10, 20);
    f.model->down();
    f.model->left();
    expect_at(f, {1, 11, 1, 0}, "to the end of line 1");
    f.model->left();
    EXPECT_EQ(f.v().column(), 10);

    f.model->set_column(30); // first column becomes 10
    EXPECT_EQ(f.v().first_column(), 10);
    for (int i = 0; i < 19; ++i)
        f.model->left();
    EXPECT_EQ(f.v().column(), 11);
    f.model->left(); // column 10 equals the first column: back by TABSIZE
    EXPECT_EQ(f.v().column(), 10);
    EXPECT_EQ(f.v().first_column(), 2);
    f.model->home();
    f.model->left(); // line 1, column 1: nothing above
    expect_at(f, {1, 1, 1, 0});
}

TEST(ViewMove, UpAndDownScrollOneRowAtTheEdges) {
    ViewFixture f(numbered_lines(100), 10);
    for (int i = 0; i < 9; ++i)
        f.model->down();
    expect_at(f, {10, 1, 1});
    EXPECT_TRUE(f.surface.row_scrolls.empty());
    f.model->down(); // from the last full row: the window scrolls up one row
    expect_at(f, {11, 1, 2});
    EXPECT_EQ(f.surface.row_scrolls, std::vector<int>{-1});
    EXPECT_EQ(f.surface.full, 0) << "a one-line move never repaints the window";

    for (int i = 0; i < 9; ++i)
        f.model->up();
    expect_at(f, {2, 1, 2});
    f.model->up();
    expect_at(f, {1, 1, 1});
    EXPECT_EQ(f.surface.row_scrolls.back(), 1);
    f.model->up();
    expect_at(f, {1, 1, 1});

    // Down at the last line does nothing.
    f.model->end_of_file();
    const At end{100, 9, 91};
    expect_at(f, end);
    f.model->down();
    expect_at(f, end);
}

TEST(ViewMove, HeldDownScrollsUpToThreeLinesPerRepeat) {
    ViewFixture f(numbered_lines(100), 10);
    set_held_arrow(true);
    f.model->down(); // inside the window: one line
    expect_at(f, {2, 1, 1});
    for (int i = 0; i < 8; ++i)
        f.model->down();
    expect_at(f, {10, 1, 1});
    f.model->down();
    expect_at(f, {13, 1, 4});
    EXPECT_EQ(f.surface.row_scrolls, std::vector<int>{-3});
    f.model->up();
    expect_at(f, {12, 1, 4});
    set_held_arrow(false);
}

TEST(ViewMove, WordLeftAndRight) {
    struct Case {
        const char* text;
        int from;
        bool right;
        int want;
    } cases[] = {
        {"foo bar_baz.qux  end", 1, true, 5},
        {"foo bar_baz.qux  end", 5, true, 18},
        {"foo bar_baz.qux  end", 18, true, 20}, // stops on the last character
        {"foo bar_baz.qux  end", 21, false, 18},
        {"foo bar_baz.qux  end", 18, false, 5},
        {"foo bar_baz.qux  end", 5, false, 1},
        {"   x(y)", 1, true, 4},
        {"   x(y)", 7, false, 6},
        {"   x(y)", 30, false, 6}, // from beyond the end of the text
    };
    for (const Case& c : cases) {
        ViewFixture f(std::string(c.text) + "\nnext\n");
        f.model->set_column(c.from);
        if (c.right)
            f.model->word_right();
        else
            f.model->word_left();
        EXPECT_EQ(f.v().column(), c.want) << c.text << " from " << c.from;
        EXPECT_EQ(f.v().current_line_number(), 1u);
    }
    // Past the last character: down a line to column 1; back again to the last word.
    ViewFixture f("abc def\n  next\n");
    f.model->set_column(7);
    f.model->word_right();
    expect_at(f, {2, 1, 1});
    f.model->word_left();
    expect_at(f, {1, 5, 1});
}

TEST(ViewMove, HomeAndEndRepaintWhenTheFirstColumnChanges) {
    ViewFixture f(std::string(50, 'x') + "\nshort\n", 10, 20);
    f.model->end();
    expect_at(f, {1, 51, 1, 31});
    EXPECT_EQ(f.surface.full, 1);
    f.model->down();
    f.model->end(); // column 6 lies left of the first column
    expect_at(f, {2, 6, 1, 0});
    EXPECT_EQ(f.surface.full, 2);
    f.model->up();
    f.model->end();
    f.model->home();
    expect_at(f, {1, 1, 1, 0});
}

TEST(ViewMove, PagingAndFileEnds) {
    ViewFixture f(numbered_lines(100), 10);
    f.model->page_down();
    expect_at(f, {11, 1, 11});
    f.model->down();
    f.model->page_down();
    expect_at(f, {22, 1, 21});
    f.model->page_up();
    expect_at(f, {12, 1, 11});
    f.model->set_column(5);
    f.model->page_up(); // reaches line 1: top of file instead
    expect_at(f, {2, 5, 1}, "paged exactly to the top");
    f.model->page_up();
    expect_at(f, {1, 1, 1}, "close to the top: line 1, column 1");

    f.model->end_of_file();
    expect_at(f, {100, 9, 91});
    f.model->page_down();
    expect_at(f, {100, 9, 91});
    f.model->top_of_file();
    expect_at(f, {1, 1, 1});

    ViewFixture small(numbered_lines(10), 30);
    small.model->end_of_file();
    expect_at(small, {10, 8, 1}, "short document: line 1 stays on top");
}

TEST(ViewMove, GoToLineScrollsOnlyForFarLines) {
    ViewFixture f(numbered_lines(1000), 21);
    f.model->go_to_line(15, true);
    expect_at(f, {15, 1, 1});
    EXPECT_EQ(f.surface.full, 0);
    f.model->go_to_line(500, true);
    expect_at(f, {500, 1, 490}); // the middle row: (21 − 1) / 2 = 10
    EXPECT_EQ(f.surface.full, 1);
    f.model->go_to_line(3, true);
    expect_at(f, {3, 1, 1});

    ViewFixture small(numbered_lines(50), 21);
    small.model->go_to_line(99999, true);
    EXPECT_EQ(small.v().current_line_number(), 50u);
    EXPECT_EQ(small.doc->line_count(), 50u);
}

TEST(ViewMove, CursorToPointTakesTheNearestCellBoundary) {
    ViewFixture f(numbered_lines(40), 10, 20);
    struct Case {
        int x, y;
        std::uint32_t line, column;
    } cases[] = {
        {0, 0, 1, 1},                            // the margin: column 1
        {6 + 3, 0, 1, 1},                        // left half of the first cell
        {6 + 4, 17, 2, 2},                       // right half: the next boundary
        {6 + 8 * 5, 40, 3, 6}, {50, 159, 10, 7}, // the last whole row
        {50, 500, 10, 7},                        // below the window: its last row
    };
    for (const Case& c : cases) {
        f.model->cursor_to_point(c.x, c.y);
        EXPECT_EQ(f.v().current_line_number(), c.line) << c.x << "," << c.y;
        EXPECT_EQ(f.v().column(), c.column) << c.x << "," << c.y;
    }
    f.model->set_column(30);
    f.model->cursor_to_point(0, 0);
    EXPECT_EQ(f.v().column(), f.v().first_column() + 1);
}

TEST(ViewMove, TheCaretStepsByWholeCharactersAndTabsAndNeverStopsInsideOne) {
    // "héllo wörld 日本 🙂" then "\tx日y": the columns after each Right are cells.
    ViewFixture f("h\xC3\xA9llo w\xC3\xB6rld \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82\n"
                  "\tx\xE6\x97\xA5y\n");
    f.doc->set_utf8(true);
    std::vector<int> got;
    for (int i = 0; i < 17; ++i) {
        f.model->right();
        got.push_back(f.v().column());
    }
    EXPECT_EQ(got, (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 18, 20, 21}));
    std::vector<int> back;
    for (int i = 0; i < 5; ++i) {
        f.model->left();
        back.push_back(f.v().column());
    }
    EXPECT_EQ(back, (std::vector<int>{20, 18, 17, 15, 13}));
    f.model->end();
    EXPECT_EQ(f.v().column(), 20);
    // Up and Down keep the cell column, at the start of a tab or a wide character under it.
    f.model->set_column(14); // inside 日: its start
    EXPECT_EQ(f.v().column(), 13);
    f.model->set_column(4);
    f.model->down(); // inside the tab
    EXPECT_EQ(f.v().column(), 1);
    f.model->set_column(11); // inside 日 of line 2 (cells 9-10): its start
    EXPECT_EQ(f.v().column(), 10);
    // A click inside a tab or a wide character goes to its nearer edge.
    struct Click {
        int x;
        int column;
    } clicks[] = {{6 + 8 * 3, 1}, {6 + 8 * 5, 9}, {6 + 8 * 9 + 3, 10}, {6 + 8 * 10 + 1, 12}};
    for (const Click& c : clicks) {
        f.model->cursor_to_point(c.x, 16);
        EXPECT_EQ(f.v().column(), c.column) << c.x;
    }
}

TEST(ViewMove, ScrollBarsMoveTheWindowAndCarryTheCursor) {
    ViewFixture f(numbered_lines(100), 10, 20);
    f.model->vertical_scroll(ScrollAction::LineForward); // the cursor sat on the top line
    expect_at(f, {2, 1, 2});
    f.model->vertical_scroll(ScrollAction::LineBack);
    expect_at(f, {2, 1, 1});
    f.model->vertical_scroll(ScrollAction::LineBack); // at line 1: the cursor moves up
    expect_at(f, {1, 1, 1});
    f.model->vertical_scroll(ScrollAction::ThumbPosition, 49);
    EXPECT_EQ(f.v().current_line_number(), 50u);

    f.model->horizontal_scroll(ScrollAction::LineForward);
    EXPECT_EQ(f.v().first_column(), 8);
    EXPECT_EQ(f.v().column(), 9); // reached by the first column: moved to first + 1
    f.model->horizontal_scroll(ScrollAction::PageForward);
    EXPECT_EQ(f.v().first_column(), 18);
    f.model->horizontal_scroll(ScrollAction::PageBack);
    f.model->horizontal_scroll(ScrollAction::LineBack);
    f.model->horizontal_scroll(ScrollAction::LineBack);
    EXPECT_EQ(f.v().first_column(), 0);
    EXPECT_EQ(f.v().column(), 19);
    f.model->horizontal_scroll(ScrollAction::ThumbPosition, kMaxColumn - 2);
    f.model->horizontal_scroll(ScrollAction::LineForward); // not past the last − TABSIZE
    EXPECT_EQ(f.v().first_column(), kMaxColumn - 2);
}

TEST(ViewMove, VerticalScaleForLargeDocuments) {
    ViewFixture f(numbered_lines(64000), 30);
    EXPECT_EQ(f.doc->scroll_scale(), 3u);
    EXPECT_EQ(f.model->vertical_maximum(), 21332);
    f.model->end_of_file();
    EXPECT_EQ(f.model->vertical_position(), 21332);
    f.model->vertical_scroll(ScrollAction::ThumbPosition, 10000);
    EXPECT_EQ(f.v().current_line_number(), 30001u);
    expect_at(f, {30001, 11, 29987});
}

TEST(ViewMove, WalkingAManyBlockDocumentKeepsNumbersAndCacheTrue) {
    ViewFixture f(numbered_lines(20000), 25);
    for (int i = 0; i < 12000; ++i)
        f.model->down();
    expect_at(f, {12001, 1, 11977});
    EXPECT_LE(f.v().cached_lines(), 2000u + 3000u);
    for (int i = 0; i < 12000; ++i)
        f.model->up();
    expect_at(f, {1, 1, 1});
}

TEST(ViewMove, ZeroCellSizeAndTinyWindowsNeverDivideByZero) {
    ViewFixture f(numbered_lines(20), 10);
    f.model->set_cell({0, 0});
    f.model->resize(0, 0);
    EXPECT_EQ(f.model->visible_rows(), 1);
    EXPECT_EQ(f.model->visible_columns(), 1);
    f.model->cursor_to_point(100, 100);
    f.model->page_down();
    f.model->right();
    f.model->down();
    f.model->end_of_file();
    EXPECT_EQ(f.v().current_line_number(), 20u);
    EXPECT_EQ(f.v().wrap_column(), 65);
    std::string why;
    EXPECT_TRUE(f.v().check(&why)) << why;
}

} // namespace

namespace {

// Regression: a second window's cache went stale when the first one split its blocks; moving
// or painting in it must read the text as it now is, never freed records.
TEST(ViewMove, AStaleSecondWindowCatchesUpBeforeItMoves) {
    ViewFixture a(numbered_lines(3000), 20);
    auto second = vx::core::EditView::create(a.doc, true);
    RecordingSurface surface;
    ViewModel b(*second, a.options, surface);
    b.set_cell({8, 16});
    b.resize(640, 320);
    b.go_to_line(1500, true);

    vx::core::Editor editor(*a.ev, a.options);
    a.model->go_to_line(1400, true);
    for (int i = 0; i < 700; ++i)
        editor.new_line(); // splits the block under the second window
    editor.insert_string("moved");
    EXPECT_TRUE(second->stale());

    b.page_down();
    std::string why;
    EXPECT_TRUE(second->check(&why)) << why;
    // Every row shows the document's line of that number.
    std::vector<std::string> lines;
    {
        const std::string text = a.doc->text();
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end - at));
            at = end + 1;
        }
    }
    for (int row = 0; row < b.visible_rows(); ++row) {
        const vx::core::LineRecord* r = b.line_at_row(row);
        ASSERT_NE(r, nullptr);
        const std::size_t n = second->top_line_number() + static_cast<std::uint32_t>(row);
        ASSERT_LE(n, lines.size());
        EXPECT_EQ(r->visible(second->line_end()), lines[n - 1]) << "row " << row;
    }
}

} // namespace
