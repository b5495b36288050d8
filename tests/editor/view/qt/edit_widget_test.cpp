// The document window offscreen: typing, keys through the key table, clicks, drags, Shift+click,
// Ctrl+drag column blocks, double click, auto-scroll, and the pixels that show them.
#include "editor/core/editing.h"
#include "editor/keys/key_file.h"
#include "editor/keys/virtual_keys.h"
#include "editor/view/qt/edit_widget.h"
#include "editor/view/qt/goto_line_dialog.h"
#include "editor/view/qt/key_translator.h"
#include "editor/view/qt/screen_font.h"
#include "platform/host/fake_host.h"
#include "tests/editor/view/view_test_doc.h"
#include "tests/support/qt_test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <cmath>

namespace {

using namespace vx;
using namespace vx::view;
using vx::view::testing::make_document;
using vx::view::testing::numbered_lines;

QApplication& app() {
    return vx::testing::qt_app();
}

struct Window {
    FakeHost host;
    std::shared_ptr<core::Document> doc;
    std::unique_ptr<core::EditView> ev;
    core::EditOptions options;
    std::unique_ptr<core::Editor> editor;
    std::unique_ptr<EditWidget> widget;
    keys::KeyTable table = keys::default_key_table();
    std::unique_ptr<KeyTranslator> translator;
    std::vector<std::uint16_t> greyed; // commands whose menu items are greyed

    explicit Window(const std::string& text, QSize size = {640, 400}) {
        app();
        doc = make_document(text);
        ev = core::EditView::create(doc, true);
        editor = std::make_unique<core::Editor>(*ev, options);
        widget = std::make_unique<EditWidget>(*ev, *editor, options);
        widget->resize(size);
        widget->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
        widget->setFocus();
        translator = std::make_unique<KeyTranslator>(
            widget.get(), [this] { return &table; },
            keys::TranslateHooks{{},
                                 [this](std::uint16_t c) {
                                     return std::find(greyed.begin(), greyed.end(), c) !=
                                            greyed.end();
                                 },
                                 [this](std::uint16_t c) { widget->perform(c); }});
        translator->install();
        QApplication::processEvents();
    }
    ~Window() { qApp->removeEventFilter(translator.get()); }

    QWidget* port() { return widget->viewport(); }
    CellSize cell() { return widget->model().geometry().cell; }
    // The centre-left point of a cell (column and row from 1 and 0).
    QPoint cell_point(int column, int row) {
        return {kMargin + (column - 1) * cell().w() + 1, row * cell().h() + cell().h() / 2};
    }
    // Device pixels per window pixel (QT_SCALE_FACTOR runs the suite at other ratios).
    qreal ratio() { return port()->devicePixelRatio(); }
    // A client coordinate in the pixels of shot() and on_screen().
    int px(int client) { return static_cast<int>(std::lround(client * ratio())); }
    // The window painted into an image at its ratio, as into a backing store (rows written
    // straight in).
    QImage shot() {
        QApplication::processEvents();
        QImage img(port()->size() * ratio(), QImage::Format_RGB32);
        img.setDevicePixelRatio(ratio());
        img.fill(Qt::red);
        port()->render(&img);
        img.setDevicePixelRatio(1);
        return img;
    }
    // What the screen shows of the window now (the backing store, with every pixel scroll and
    // partial repaint that made it).
    QImage on_screen() {
        QApplication::processEvents();
        const QPoint at = port()->mapTo(widget->window(), QPoint(0, 0));
        QPaintDevice* store = widget->window()->backingStore()->paintDevice();
        if (!store || store->devType() != QInternal::Image) return {};
        QImage img = static_cast<QImage*>(store)
                         ->copy(QRect(at * ratio(), port()->size() * ratio()))
                         .convertToFormat(QImage::Format_RGB32);
        img.setDevicePixelRatio(1);
        return img;
    }
    // The window painted through its own buffer (a device that is not a plain image).
    QImage buffered_shot() {
        QApplication::processEvents();
        QImage img = port()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        img.setDevicePixelRatio(1);
        return img;
    }
    // The share of dark pixels in a cell (column from 1, row from 0).
    double dark(const QImage& img, int column, int row) {
        int darkn = 0, all = 0;
        const int x0 = kMargin + (column - 1) * cell().w(), y0 = row * cell().h();
        for (int y = px(y0); y < px(y0 + cell().h()); ++y)
            for (int x = px(x0); x < px(x0 + cell().w()); ++x) {
                ++all;
                if (qGray(img.pixel(x, y)) < 128) ++darkn;
            }
        return double(darkn) / all;
    }
    std::string text() const { return doc->text(); }
    std::uint32_t line() const { return ev->current_line_number(); }
    int column() const { return ev->column(); }
};

TEST(EditWidget, TypesCharactersAndPaintsThemInTheirCells) {
    Window w("");
    QTest::keyClicks(w.port(), "abc");
    EXPECT_EQ(w.text(), "abc\n");
    EXPECT_EQ(w.column(), 4);
    QTest::keyClick(w.port(), Qt::Key_Return);
    QTest::keyClicks(w.port(), "de");
    EXPECT_EQ(w.text(), "abc\nde\n");
    EXPECT_EQ(w.line(), 2u);

    w.widget->clearFocus(); // no caret (it blinks) in the two pictures compared
    const QImage img = w.shot();
    EXPECT_EQ(img, w.buffered_shot()) << "both ways of painting give the same pixels";
    for (int c = 1; c <= 3; ++c)
        EXPECT_GT(w.dark(img, c, 0), 0.02) << "ink in cell " << c;
    EXPECT_EQ(w.dark(img, 5, 0), 0.0) << "no ink past the text";
    EXPECT_EQ(w.dark(img, 1, 2), 0.0) << "no ink below the last line";
    // The margin stays clear.
    for (int y = 0; y < w.cell().h(); ++y)
        for (int x = 0; x < kMargin - 1; ++x)
            EXPECT_GT(qGray(img.pixel(x, y)), 128);
}

TEST(EditWidget, KeysRunTheirAssignedCommands) {
    Window w(numbered_lines(200));
    QTest::keyClick(w.port(), Qt::Key_Down);
    QTest::keyClick(w.port(), Qt::Key_Right);
    QTest::keyClick(w.port(), Qt::Key_Right);
    EXPECT_EQ(w.line(), 2u);
    EXPECT_EQ(w.column(), 3);
    QTest::keyClick(w.port(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w.line(), 200u);
    EXPECT_EQ(w.widget->verticalScrollBar()->value(), 199);
    QTest::keyClick(w.port(), Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(w.line(), 1u);
    EXPECT_EQ(w.widget->verticalScrollBar()->value(), 0);
    // Backspace and Delete go through the table too; the typed text lands.
    QTest::keyClick(w.port(), Qt::Key_End);
    QTest::keyClick(w.port(), Qt::Key_Backspace);
    QTest::keyClicks(w.port(), "X");
    EXPECT_EQ(w.text().substr(0, 7), "line X\n");
    // Ctrl+Z undoes.
    QTest::keyClick(w.port(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.text().substr(0, 6), "line \n");
}

TEST(EditWidget, AHeldDownKeyScrollsThreeLinesPerRepeatAtTheBottom) {
    Window w(numbered_lines(200), {400, 200});
    const int rows = w.widget->model().visible_rows();
    for (int i = 0; i < rows - 1; ++i)
        QTest::keyClick(w.port(), Qt::Key_Down);
    ASSERT_EQ(w.ev->top_line_number(), 1u);
    auto repeat = [&] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(w.port(), &press);
    };
    repeat();
    EXPECT_EQ(w.ev->top_line_number(), 4u);
    repeat();
    EXPECT_EQ(w.ev->top_line_number(), 7u);
    EXPECT_EQ(w.line(), 6u + rows);
    QTest::keyClick(w.port(), Qt::Key_Down); // a fresh press is one line again
    EXPECT_EQ(w.ev->top_line_number(), 8u);
}

TEST(EditWidget, GreyedCommandsAndUnassignedKeys) {
    Window w("abc\n");
    w.greyed = {5017}; // Cut greyed: Control+X does nothing and types nothing
    QTest::keyClick(w.port(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(w.text(), "abc\n");
    // Insert has no record once removed, and still toggles insert mode by the accelerator.
    w.table.remove(5051, "Ins");
    ASSERT_TRUE(w.ev->insert_mode());
    QTest::keyClick(w.port(), Qt::Key_Insert);
    EXPECT_FALSE(w.ev->insert_mode());
    QTest::keyClicks(w.port(), "X");
    EXPECT_EQ(w.text(), "Xbc\n");
    // Tab is the editor's key: it indents, the focus stays.
    QTest::keyClick(w.port(), Qt::Key_Home);
    QTest::keyClick(w.port(), Qt::Key_Tab);
    EXPECT_EQ(w.text(), "        Xbc\n");
    EXPECT_TRUE(w.widget->hasFocus());
    // A reassigned key runs its new command.
    w.table.assign('Q', keys::kControl, 5032); // EditEndOfFile
    QTest::keyClick(w.port(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(w.column(), 12);
}

// An extension library's accelerator table takes the place of the built-in one.
TEST(EditWidget, AnAcceleratorTableReplacesTheBuiltInOne) {
    Window w("abc\n");
    w.table.remove(5051, "Ins");
    keys::KeyTable accelerators;
    accelerators.assign(keys::vk::F12, 0, 5032); // end of file
    w.translator->set_accelerators(accelerators);
    QTest::keyClick(w.port(), Qt::Key_F12);
    EXPECT_EQ(w.column(), 4);
    QTest::keyClick(w.port(), Qt::Key_Insert);
    EXPECT_TRUE(w.ev->insert_mode()) << "Insert is not in that table";
    w.translator->set_accelerators(std::nullopt);
    QTest::keyClick(w.port(), Qt::Key_Insert);
    EXPECT_FALSE(w.ev->insert_mode());
}

// The right button goes to the extension library first, with the keys held and the point on
// the screen; Alt keeps it from the library.
TEST(EditWidget, RightButtonGoesToTheExtensionFirst) {
    Window w("abc\n");
    std::vector<std::pair<int, QPoint>> calls;
    set_right_click_hook([&](int code, QPoint at) {
        calls.emplace_back(code, at);
        return true; // handled: no context menu
    });
    const QPoint at(30, 5);
    QTest::mouseClick(w.port(), Qt::RightButton, Qt::ControlModifier, at);
    QTest::mouseClick(w.port(), Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, at);
    QTest::mouseClick(w.port(), Qt::RightButton, Qt::AltModifier, at);
    set_right_click_hook({});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].first, 1336);
    EXPECT_EQ(calls[1].first, 1338);
    EXPECT_EQ(calls[0].second, w.port()->mapToGlobal(at));
}

TEST(EditWidget, ClickPlacesTheCursorAndSelectsNothing) {
    Window w(numbered_lines(20));
    QTest::mouseClick(w.port(), Qt::LeftButton, {}, w.cell_point(5, 2));
    EXPECT_EQ(w.line(), 3u);
    EXPECT_EQ(w.column(), 5);
    EXPECT_FALSE(w.editor->selection().exists);
    // The caret: 3 pixels wide, one cell high, inverted at the cursor's cell.
    EXPECT_TRUE(w.widget->caret_shown());
    if (w.widget->caret_shown()) {
        const QImage img = w.shot();
        const int x = kMargin + 4 * w.cell().w(), y = 2 * w.cell().h();
        int dark = 0;
        for (int yy = w.px(y); yy < w.px(y + w.cell().h()); ++yy)
            for (int xx = w.px(x); xx < w.px(x + kCaretWidth); ++xx)
                dark += qGray(img.pixel(xx, yy)) < 128;
        EXPECT_GT(dark, w.px(kCaretWidth) * w.px(w.cell().h()) * 3 / 4);
    }
    // A click in the margin puts the cursor in column 1.
    QTest::mouseClick(w.port(), Qt::LeftButton, {}, QPoint(1, 5));
    EXPECT_EQ(w.column(), 1);
    EXPECT_EQ(w.line(), 1u);
}

TEST(EditWidget, DragSelectsAStreamShownInverted) {
    Window w(numbered_lines(20));
    QTest::mousePress(w.port(), Qt::LeftButton, {}, w.cell_point(3, 1));
    QTest::mouseMove(w.port(), w.cell_point(4, 3));
    QTest::mouseRelease(w.port(), Qt::LeftButton, {}, w.cell_point(4, 3));
    const auto& s = w.editor->selection();
    ASSERT_TRUE(s.exists);
    EXPECT_FALSE(s.column);
    EXPECT_EQ(s.anchor_line, 2u);
    EXPECT_EQ(s.anchor_column, 3u);
    EXPECT_EQ(s.end_line, 4u);
    EXPECT_EQ(s.end_column, 4u);
    EXPECT_EQ(*w.editor->selected_text(), "ne 2\nline 3\nlin");

    const QImage img = w.shot();
    EXPECT_LT(w.dark(img, 2, 1), 0.5) << "before the start";
    EXPECT_GT(w.dark(img, 3, 1), 0.5) << "the start, inverted";
    EXPECT_GT(w.dark(img, 1, 2), 0.5) << "a whole line inside";
    EXPECT_GT(w.dark(img, 3, 3), 0.5);
    EXPECT_LT(w.dark(img, 4, 3), 0.5) << "the end is not selected";

    // Typing replaces the selection.
    QTest::keyClicks(w.port(), "#");
    EXPECT_EQ(w.text().substr(0, 16), "line 1\nli#e 4\nli");
    EXPECT_FALSE(w.editor->selection().exists);
}

// A press on selected text waits to see whether it becomes a drag; released where it went
// down it is a plain click: the caret goes there and the selection goes. A press beside the
// selection selects anew at once.
TEST(EditWidget, AClickOnTheSelectionThatDragsNothingPlacesTheCaret) {
    Window w(numbered_lines(20));
    QTest::mousePress(w.port(), Qt::LeftButton, {}, w.cell_point(3, 1));
    QTest::mouseMove(w.port(), w.cell_point(4, 3));
    QTest::mouseRelease(w.port(), Qt::LeftButton, {}, w.cell_point(4, 3));
    ASSERT_TRUE(w.editor->selection().exists);
    QTest::mouseClick(w.port(), Qt::LeftButton, {}, w.cell_point(2, 2)); // inside it
    EXPECT_FALSE(w.editor->selection().exists);
    EXPECT_EQ(w.line(), 3u);
    EXPECT_EQ(w.column(), 2);
    EXPECT_EQ(w.text().substr(0, 14), "line 1\nline 2\n") << "nothing moved";

    QTest::mousePress(w.port(), Qt::LeftButton, {}, w.cell_point(1, 5));
    QTest::mouseMove(w.port(), w.cell_point(4, 5));
    QTest::mouseRelease(w.port(), Qt::LeftButton, {}, w.cell_point(4, 5));
    QTest::mousePress(w.port(), Qt::LeftButton, {}, w.cell_point(6, 5)); // past its end
    QTest::mouseMove(w.port(), w.cell_point(6, 6));
    QTest::mouseRelease(w.port(), Qt::LeftButton, {}, w.cell_point(6, 6));
    ASSERT_TRUE(w.editor->selection().exists);
    EXPECT_EQ(w.editor->selection().anchor_line, 6u) << "a new selection from the press";
}

TEST(EditWidget, ShiftClickExtendsFromTheFirstClick) {
    Window w(numbered_lines(20));
    QTest::mouseClick(w.port(), Qt::LeftButton, {}, w.cell_point(2, 0));
    QTest::mouseClick(w.port(), Qt::LeftButton, Qt::ShiftModifier, w.cell_point(5, 1));
    ASSERT_TRUE(w.editor->selection().exists);
    EXPECT_EQ(*w.editor->selected_text(), "ine 1\nline");
    QTest::keyClick(w.port(), Qt::Key_Right); // a plain movement clears it
    EXPECT_FALSE(w.editor->selection().exists);
}

TEST(EditWidget, CtrlDragSelectsAColumnBlock) {
    Window w("abcdef\nab\nabcdefgh\n");
    QTest::mousePress(w.port(), Qt::LeftButton, Qt::ControlModifier, w.cell_point(2, 0));
    QTest::mouseMove(w.port(), w.cell_point(5, 2));
    QTest::mouseRelease(w.port(), Qt::LeftButton, Qt::ControlModifier, w.cell_point(5, 2));
    const auto& s = w.editor->selection();
    ASSERT_TRUE(s.exists);
    EXPECT_TRUE(s.column);
    const QImage img = w.shot();
    for (int row = 0; row < 3; ++row) {
        EXPECT_LT(w.dark(img, 1, row), 0.5) << row;
        for (int c = 2; c <= 4; ++c)
            EXPECT_GT(w.dark(img, c, row), 0.5) << c << "," << row;
        EXPECT_LT(w.dark(img, 5, row), 0.5) << row;
    }
    // Copy puts the block on the clipboard in its column form.
    QTest::keyClick(w.port(), Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(w.host.clipboard);
    EXPECT_EQ(*w.host.clipboard, "*Vorelix Column Block*\nbcd\nb  \nbcd\n");
}

TEST(EditWidget, DoubleClickSelectsTheWord) {
    Window w("call my_name2(x);\n");
    QTest::mouseDClick(w.port(), Qt::LeftButton, {}, w.cell_point(9, 0));
    ASSERT_TRUE(w.editor->selection().exists);
    EXPECT_EQ(*w.editor->selected_text(), "my_name2");
}

TEST(EditWidget, DragBelowTheWindowKeepsScrolling) {
    Window w(numbered_lines(500), {400, 200});
    const int rows = w.widget->model().visible_rows();
    QTest::mousePress(w.port(), Qt::LeftButton, {}, w.cell_point(1, rows - 1));
    const QPoint below(20, w.port()->height() + 20);
    QTest::mouseMove(w.port(), below);
    const std::uint32_t top0 = w.ev->top_line_number();
    // The drag timer scrolls every 100 ms; wait until it has scrolled twice (5 s at most).
    for (int i = 0; i < 250 && w.ev->top_line_number() < top0 + 2; ++i)
        QTest::qWait(20);
    const std::uint32_t top1 = w.ev->top_line_number();
    QTest::mouseRelease(w.port(), Qt::LeftButton, {}, below);
    EXPECT_GE(top1, top0 + 2) << "the 100 ms timer scrolls while the mouse stays below";
    EXPECT_EQ(w.line(), w.ev->top_line_number() + rows - 1) << "the cursor rides the last row";
    EXPECT_TRUE(w.editor->selection().exists);
}

TEST(EditWidget, PixelScrollsAndPartialRepaintsLeaveTheScreenRight) {
    Window w(numbered_lines(100) + std::string(120, 'w') + "\n", {400, 160});
    w.widget->clearFocus(); // no blinking caret in the pictures compared
    const int rows = w.widget->model().visible_rows();
    auto same = [&](const char* what) {
        const QImage screen = w.on_screen();
        const QImage fresh = w.shot();
        EXPECT_EQ(screen, fresh) << what;
    };
    for (int i = 0; i < rows - 1; ++i)
        w.widget->perform(5022);
    same("moves inside the window");
    w.widget->perform(5022); // scrolls up one row
    EXPECT_EQ(w.ev->top_line_number(), 2u);
    same("one row scrolled up");
    w.widget->perform(5024); // right: no scroll
    w.widget->perform(5021);
    w.widget->perform(5021);
    same("and back");
    for (int i = 0; i < rows; ++i)
        w.widget->perform(5021);
    EXPECT_EQ(w.ev->top_line_number(), 1u);
    same("scrolled down to the top");
    w.widget->input().character('Q');
    same("a typed character repaints its row");
    w.widget->perform(5032); // end of file: the long last line scrolls the window right
    EXPECT_GT(w.ev->first_column(), 0);
    w.widget->model().horizontal_scroll(ScrollAction::LineBack);
    same("columns scrolled");
    w.widget->perform(5038); // select left, then more
    w.widget->perform(5040);
    same("a selection grown upwards");
}

// The caret's line is tinted faintly, and a brace beside the caret with its partner more
// strongly, in colours from the palette (a dark one too); moving the caret repaints where the
// marks were, so the screen and a fresh painting agree.
TEST(EditWidget, TheCaretsLineAndTheBraceBesideItAreTintedFromThePalette) {
    Window w("int f(void)\n{\n  return (1 + 2);\n}\nnext\n");
    w.widget->clearFocus(); // no blinking caret in the pictures compared
    const QColor base = w.widget->palette().color(QPalette::Base);
    auto blank = [&](const QImage& img, int row) { // a pixel right of every line's text
        return QColor(img.pixel(img.width() - 4, w.px(row * w.cell().h()) + 1));
    };
    auto corner = [&](const QImage& img, int column, int row) { // a cell's top-left pixel
        return QColor(
            img.pixel(w.px(kMargin + (column - 1) * w.cell().w()), w.px(row * w.cell().h())));
    };
    auto apart = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue());
    };
    QImage img = w.shot();
    EXPECT_NE(blank(img, 0), base) << "line 1 is the caret's";
    EXPECT_LT(apart(blank(img, 0), base), 60) << "faintly";
    EXPECT_EQ(blank(img, 2), base);
    EXPECT_EQ(corner(img, 1, 3), base) << "no brace beside the caret: none tinted";

    w.widget->perform(5022); // down to "{"
    img = w.shot();
    EXPECT_EQ(blank(img, 0), base);
    const QColor line = blank(img, 1);
    EXPECT_NE(line, base);
    EXPECT_GT(apart(corner(img, 1, 1), line), 40) << "the brace at the caret";
    EXPECT_GT(apart(corner(img, 1, 3), base), 40) << "its partner, three lines down";
    EXPECT_EQ(corner(img, 2, 3), base);
    EXPECT_EQ(w.on_screen(), w.shot());

    for (int i = 0; i < 10; ++i) // after "(" of line 3: not beside a brace, none tinted
        w.widget->perform(5024);
    w.widget->perform(5022);
    img = w.shot();
    EXPECT_EQ(corner(img, 1, 1), base);
    EXPECT_EQ(corner(img, 1, 3), blank(img, 3)) << "just the line's tint";
    w.widget->perform(5023); // onto "(": its ")" is tinted
    img = w.shot();
    EXPECT_GT(apart(corner(img, 10, 2), blank(img, 2)), 40);
    EXPECT_EQ(corner(img, 16, 2), corner(img, 10, 2));
    EXPECT_EQ(w.on_screen(), w.shot());

    QPalette dark = w.widget->palette();
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::Text, QColor(220, 220, 220));
    dark.setColor(QPalette::Highlight, QColor(40, 100, 200));
    w.widget->setPalette(dark);
    w.widget->set_paint_style({dark.color(QPalette::Base), dark.color(QPalette::Text)});
    img = w.shot();
    EXPECT_EQ(blank(img, 0), QColor(30, 30, 30));
    EXPECT_NE(blank(img, 2), QColor(30, 30, 30));
    EXPECT_LT(apart(blank(img, 2), QColor(30, 30, 30)), 60);
    EXPECT_GT(apart(corner(img, 10, 2), blank(img, 2)), 40);
}

// At a device pixel ratio above 1 the glyphs are made at the image's own resolution, not a
// 1:1 picture blown up, and the cells, the selection and the caret sit on one grid of whole
// image pixels: a client edge x lands on pixel round(x × ratio), at a whole ratio and a
// fractional one alike, and every pixel is painted.
TEST(EditWidget, PaintsCrispAndOnOneGridAtADevicePixelRatio) {
    Window w("a    b\n\xc3\xa9\xe6\x97\xa5x\tz\n\n"); // é, a wide 日, a tab
    w.doc->set_utf8(true);
    w.widget->refresh();
    w.editor->go_to(1, 3);
    w.editor->begin_selection();
    w.editor->go_to(1, 5);
    w.editor->update_selection(); // the 3rd and 4th cells: spaces on both sides
    w.editor->go_to(3, 1);        // the caret on the empty third line
    QApplication::processEvents();
    const int cw = w.cell().w(), ch = w.cell().h();
    for (const qreal ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage img(QSize(static_cast<int>(std::ceil(w.port()->width() * ratio)),
                         static_cast<int>(std::ceil(w.port()->height() * ratio))),
                   QImage::Format_RGB32);
        img.setDevicePixelRatio(ratio);
        img.fill(Qt::red);
        ASSERT_TRUE(w.widget->caret_shown());
        w.port()->render(&img);
        auto px = [&](int client) { return static_cast<int>(std::lround(client * ratio)); };
        auto dark = [&](int x, int y) { return qGray(img.pixel(x, y)) < 128; };
        int red = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                red += img.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_EQ(red, 0) << "pixels left unpainted";
        // The selection's edges, in the middle of the first row.
        const int y0 = px(ch / 2), sel0 = px(kMargin + 2 * cw), sel1 = px(kMargin + 4 * cw);
        EXPECT_FALSE(dark(sel0 - 1, y0));
        EXPECT_TRUE(dark(sel0, y0));
        EXPECT_TRUE(dark(sel1 - 1, y0));
        EXPECT_FALSE(dark(sel1, y0));
        for (int y = px(0); y < px(ch); ++y)
            ASSERT_TRUE(dark(sel0, y) && dark(sel1 - 1, y)) << "the selection fills its row";
        EXPECT_FALSE(dark(sel0, px(ch))) << "and no more";
        // The caret: kCaretWidth client pixels at the margin, the height of its row.
        const int c0 = px(kMargin), c1 = px(kMargin + kCaretWidth), y2 = px(2 * ch + ch / 2);
        EXPECT_FALSE(dark(c0 - 1, y2));
        EXPECT_TRUE(dark(c0, y2));
        EXPECT_TRUE(dark(c1 - 1, y2));
        EXPECT_FALSE(dark(c1, y2));
        EXPECT_TRUE(dark(c0, px(2 * ch)) && dark(c0, px(3 * ch) - 1));
        EXPECT_FALSE(dark(c0, px(2 * ch) - 1) || dark(c0, px(3 * ch)));
        // Ink in each character's own cells of the second row: é, 日 (two cells), x, z
        // (after the tab, at column 9).
        auto ink = [&](int first_cell, int cells) {
            int n = 0;
            for (int y = px(ch); y < px(2 * ch); ++y)
                for (int x = px(kMargin + first_cell * cw);
                     x < px(kMargin + (first_cell + cells) * cw); ++x)
                    n += dark(x, y);
            return n;
        };
        EXPECT_GT(ink(0, 1), 0);
        EXPECT_GT(ink(1, 2), 0);
        EXPECT_GT(ink(3, 1), 0);
        EXPECT_EQ(ink(4, 4), 0) << "the tab's cells are blank";
        EXPECT_GT(ink(8, 1), 0);
        if (ratio != 2.0) continue;
        // Crisp: a picture painted at 1:1 and blown up is made of 2 × 2 blocks of one colour;
        // glyphs made at the image's resolution have edges inside those blocks.
        int blocks = 0, split = 0;
        for (int y = px(ch); y + 1 < px(2 * ch); y += 2)
            for (int x = px(kMargin); x + 1 < px(kMargin + 9 * cw); x += 2) {
                const QRgb a = img.pixel(x, y);
                if (a == img.pixel(x + 1, y) && a == img.pixel(x, y + 1) &&
                    a == img.pixel(x + 1, y + 1)) {
                    if (qGray(a) < 250) ++blocks;
                } else {
                    ++split;
                }
            }
        EXPECT_GT(split, blocks / 4)
            << "ink in whole 2 x 2 blocks: " << blocks << ", blocks with an edge inside: " << split;
    }
}

TEST(EditWidget, NarrowWindowScrollsRightByTabSize) {
    Window w(std::string(200, 'x') + "\n", {200, 100});
    const int cols = w.widget->model().visible_columns();
    for (int i = 0; i < cols; ++i)
        QTest::keyClick(w.port(), Qt::Key_Right);
    EXPECT_EQ(w.ev->first_column(), 8);
    EXPECT_EQ(w.widget->horizontalScrollBar()->value(), 8);
}

} // namespace

namespace {

TEST(GoToLineDialogUi, OkCancelAndHelp) {
    app();
    GoToLineDialog d(50);
    d.show();
    EXPECT_EQ(d.windowTitle(), "Go to line");
    QString asked;
    d.on_help = [&](const QString& k) { asked = k; };
    d.findChild<QPushButton*>("id1017")->click();
    EXPECT_EQ(asked, "search menu");
    QTest::keyClicks(d.edit(), "77");
    QTest::keyClick(d.edit(), Qt::Key_Return);
    EXPECT_EQ(d.line(), 50u);
    EXPECT_EQ(d.result(), QDialog::Accepted);

    GoToLineDialog c(50);
    c.show();
    QTest::keyClicks(c.edit(), "7");
    QTest::keyClick(c.edit(), Qt::Key_Escape);
    EXPECT_EQ(c.line(), 0u);
}

} // namespace
