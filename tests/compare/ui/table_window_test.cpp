/*
 * Drives a real TableWindow with synthetic mouse and key events and checks both its visible state
 * and what it tells its surroundings. The fixture places the table in a parent window, and the
 * owner and that parent are both recorders. The table pulls its size, columns and cell texts from
 * the owner and pushes selection and closing calls back to it, while keys it does not use end up
 * in the parent. Each test sets the owner's row counts before it calls new_data, then sends events
 * or prints and compares the records.
 */
#include "compare/ui/qt/table_window.h"
#include "tests/support/qt_test_app.h"

#include <QKeyEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>

namespace vx::compare::ui {
namespace {

// An owner with `rows` rows of three columns; it counts what it is asked.
struct Owner : TableOwner {
    std::int32_t rows = 0;
    int fixed_rows = 0;
    // Sorted, so begin and rbegin give the lowest and highest row asked for, whatever the order of
    // the requests.
    std::set<std::int32_t> fetched;
    int changed = 0, entered = 0, closing = 0;
    // Written by both the changed and the entered callback, so it holds the selection of whichever
    // came last.
    Selection last;
    bool table_size(TableProps& p) override {
        p.rows = rows;
        p.columns = 3;
        p.fixed_rows = fixed_rows;
        p.fixed_columns = 1;
        p.style = kStyleWholeRows;
        p.notify_scroll = true;
        return true;
    }
    // Three columns of 40 characters are wider than the 500 pixel table, which gives the Right key
    // something to scroll.
    bool table_columns(std::int32_t, int, std::span<ColumnDesc> c) override {
        for (ColumnDesc& d : c)
            d.width_chars = 40;
        return true;
    }
    bool table_cells(std::int32_t, std::int32_t row, int first, std::span<Cell> cells,
                     bool) override {
        fetched.insert(row);
        // The span may begin at a later column: with `first` 1, cells[0] of row 150 becomes
        // "row150.1". Fixed rows read HEAD in each cell, so a repeated heading can be found in
        // printed text.
        for (std::size_t i = 0; i < cells.size(); ++i)
            cells[i].text = row < fixed_rows ? "HEAD"
                                             : "row" + std::to_string(row) + "." +
                                                   std::to_string(first + int(i));
        return true;
    }
    void table_selection_changed(const Selection& s) override {
        ++changed;
        last = s;
    }
    void table_selection_entered(const Selection& s) override {
        ++entered;
        last = s;
    }
    void table_closing(std::int32_t) override { ++closing; }
    void table_scrolled(std::int32_t) override {}
};

// A parent that records the keys its child passes on.
struct Parent : QWidget {
    std::vector<int> keys;
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

// Members are destroyed in reverse order: the parent goes first and takes its child table with it,
// and only then the owner that the table refers to.
struct Table : ::testing::Test {
    Owner owner;
    std::unique_ptr<Parent> parent;
    TableWindow* table = nullptr;
    void SetUp() override {
        // Qt needs its application object before the first widget is built.
        vx::testing::qt_app();
        parent = std::make_unique<Parent>();
        table = new TableWindow(owner, parent.get());
        parent->resize(500, 400);
        table->resize(500, 400);
        parent->show();
    }
    // Sizes the table so that it has `n` screen rows.
    void screen_rows(int n) {
        // The part of the height the viewport does not get. Adding it back makes the viewport
        // exactly n - 1 rows high, and the table counts one screen row more: 30 screen rows need
        // 29 row heights. A failed ASSERT here leaves only this helper, not the calling test.
        const int frame = table->height() - table->viewport()->height();
        table->resize(500, (n - 1) * table->row_height() + frame);
        ASSERT_EQ(table->screen_rows(), n);
    }
    // Aims at the middle of the row, away from its edges: with a row height of 20, screen row 3
    // gives y = 70.
    QPoint row_point(int screen_row) {
        return {100, screen_row * table->row_height() + table->row_height() / 2};
    }
};

TEST_F(Table, AHundredThousandRowsScrollOnAScaledThumbAndOnlyRowsOnScreenAreFetched) {
    owner.rows = 100000;
    table->new_data(2);
    screen_rows(30);
    EXPECT_EQ(table->vertical_scale(), 16);
    // The last full screen starts at row 100000 - 30 = 99970, which makes 99971 possible top rows;
    // divided by the scale of 16 that is a maximum of 6248.
    EXPECT_EQ(table->verticalScrollBar()->maximum(), 99971 / 16);
    table->verticalScrollBar()->setValue(3000);
    // One unit of the bar's value stands for 16 rows: 3000 * 16 = 48000.
    EXPECT_EQ(table->top_row(), 48000);
    // Forgets rows fetched by earlier painting. The grab below paints at once, so the set then
    // shows what this view alone needs: 30 screen rows, 48000 to 48029 at most.
    owner.fetched.clear();
    table->viewport()->grab();
    ASSERT_FALSE(owner.fetched.empty());
    EXPECT_EQ(*owner.fetched.begin(), 48000);
    EXPECT_LE(*owner.fetched.rbegin(), 48029);
    // A step of the bar is one row, whatever the scale.
    table->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(table->top_row(), 48001);
}

TEST_F(Table, ReleasingAwayFromThePressedRowClearsTheSelection) {
    owner.rows = 50;
    table->new_data(2);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, row_point(3));
    EXPECT_EQ(table->selection().row, 3);
    EXPECT_EQ(table->selection().rows, 1);
    // Row 3 is still selected here, so the empty result also shows that a broken-off click does
    // not bring the earlier selection back.
    QTest::mousePress(table->viewport(), Qt::LeftButton, {}, row_point(2));
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, {}, row_point(6));
    EXPECT_EQ(table->selection().rows, 0);
    EXPECT_EQ(owner.last.rows, 0) << "the owner hears of it";
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row_point(4));
    EXPECT_EQ(owner.entered, 1);
    EXPECT_EQ(owner.last.row, 4);
}

TEST_F(Table, KeysMoveTheSelectionScrollSidewaysAndTheRestGoToTheOwnersWindow) {
    owner.rows = 200;
    table->new_data(2);
    screen_rows(20);
    table->setFocus();
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->selection().row, 0) << "the first row on screen when none was selected";
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(table->selection().row, 1);
    // Row 199 is the last of 200. last_row is one past the last row shown, hence the minus one in
    // the check below.
    QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(table->selection().row, 199);
    EXPECT_EQ(table->last_row() - 1, 199) << "shown at the bottom";
    QTest::keyClick(table, Qt::Key_Right);
    EXPECT_EQ(table->selection().row, 199);
    EXPECT_GT(table->horizontalScrollBar()->value(), 0) << "whole rows: Right scrolls";
    QTest::keyClick(table, Qt::Key_Return);
    EXPECT_EQ(owner.entered, 1);
    QTest::keyClick(table, Qt::Key_Escape);
    QTest::keyClick(table, Qt::Key_F8);
    // QTest presses Control itself as a key of its own for the modified End, and the table passes
    // that on too. What remains must be exactly the two unused keys, so Down, End, Right and
    // Return were kept by the table.
    std::erase(parent->keys, Qt::Key_Control);
    EXPECT_EQ(parent->keys, (std::vector<int>{Qt::Key_Escape, Qt::Key_F8}));
}

TEST_F(Table, PrintingRepeatsTheFixedRowOnEveryPageWithPageNumbers) {
    // Row 0 is the fixed row and 1 to 150 are data, so "row150.1" can only come from the last row.
    owner.rows = 151;
    owner.fixed_rows = 1;
    table->new_data(2);
    // The process id keeps test runs at the same time from writing the same file.
    const std::string pdf =
        (std::filesystem::temp_directory_path() / ("table-" + std::to_string(::getpid()) + ".pdf"))
            .string();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    PrintRequest request;
    request.id = 1;
    request.header = {QStringLiteral("LEFT : RIGHT"), kAlignCentre};
    // The # becomes the page number and the $ the page count: the second of four pages reads "Page
    // 2 of 4".
    request.footer = {QStringLiteral("Page # of $"), kAlignRight};
    std::vector<std::pair<int, int>> pages;
    ASSERT_TRUE(table->print(request, printer, [&](int p, int n) {
        pages.emplace_back(p, n);
        return true;
    }));
    // With a single page the repeated heading would prove nothing.
    ASSERT_GE(pages.size(), 2u);
    const int n = pages.back().second;
    EXPECT_EQ(pages.back().first, n);
    const std::string text_file = pdf + ".txt";
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + text_file + "'").c_str()), 0);
    std::ifstream in(text_file);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> page_texts;
    std::size_t start = 0;
    // pdftotext ends each page with a form feed, the last one included, so the pieces cut here
    // match the pages one to one.
    for (std::size_t ff; (ff = all.find('\f', start)) != std::string::npos; start = ff + 1)
        page_texts.push_back(all.substr(start, ff - start));
    ASSERT_EQ(static_cast<int>(page_texts.size()), n);
    for (int p = 0; p < n; ++p) {
        EXPECT_NE(page_texts[p].find("HEAD"), std::string::npos) << "page " << p + 1;
        EXPECT_NE(page_texts[p].find("LEFT : RIGHT"), std::string::npos);
        EXPECT_NE(page_texts[p].find("Page " + std::to_string(p + 1) + " of " + std::to_string(n)),
                  std::string::npos);
    }
    EXPECT_NE(all.find("row150.1"), std::string::npos) << "the last row is printed";
    std::filesystem::remove(pdf);
    std::filesystem::remove(text_file);
}

TEST_F(Table, DraggingAColumnBorderSetsItsWidthButNotLeftOfTheColumn) {
    owner.rows = 10;
    table->new_data(2);
    QWidget* port = table->viewport();
    const int left = table->column_left(1), right = table->column_right(1);
    // A height inside the first row: a press taken for a row click instead of a border drag would
    // select that row and raise `changed` above 1.
    const int y = table->row_height() / 2;
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(right, y));
    QTest::mouseMove(port, QPoint(left - 5, y));
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(left - 5, y));
    EXPECT_EQ(table->column_right(1), right) << "the line does not follow left of the column";
    QTest::mousePress(port, Qt::LeftButton, {}, QPoint(right, y));
    QTest::mouseMove(port, QPoint(left + 30, y));
    QTest::mouseRelease(port, Qt::LeftButton, {}, QPoint(left + 30, y));
    // The border lands where the mouse was released, so column 1 is now 30 pixels wide.
    EXPECT_EQ(table->column_right(1), left + 30);
    EXPECT_EQ(table->column_left(2), left + 30) << "the next column follows";
    EXPECT_EQ(owner.changed, 1) << "a drag selects nothing (only the new data cleared it)";
}

TEST_F(Table, ClosingAsksTheOwnerOnceAndLeavesNoData) {
    owner.rows = 5;
    table->new_data(2);
    table->new_data(2);
    EXPECT_EQ(owner.closing, 0) << "new data replaces without the closing query";
    table->close_data();
    EXPECT_EQ(owner.closing, 1);
    EXPECT_FALSE(table->has_data());
}

} // namespace
} // namespace vx::compare::ui
