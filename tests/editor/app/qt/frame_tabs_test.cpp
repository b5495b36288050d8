// The tabbed view of the document windows: names and paths on the tabs, the modified mark,
// a middle click closing a tab, Tile giving way to the windows view and Maximize going back.
#include "editor/app/qt/document_tabs.h"
#include "editor/app/qt/frame_window.h"
#include "editor/resources/commands.h"
#include "tests/support/qt_test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTabBar>

namespace {
using namespace vx::app;
namespace cmd = vx::cmd;

TEST(DocumentTabs, TabTextIsTheFileNameWithTheMark) {
    struct Case {
        const char* title;
        const char* tab;
    } cases[] = {
        {"/src/main.c", "main.c"},
        {"/src/main.c*", "main.c*"},
        {"UNTITLED", "UNTITLED"},
        {"UNTITLED*", "UNTITLED*"},
        {"/", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentTabs::tab_text(c.title), c.tab) << c.title;
}

// A middle button going down or up at `at` on the tab bar.
void middle(QTabBar* bar, QEvent::Type type, QPoint at) {
    QMouseEvent e(type, at, bar->mapToGlobal(at), Qt::MiddleButton,
                  type == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton, {});
    QApplication::sendEvent(bar, &e);
}

struct AppFirst {
    AppFirst() { vx::testing::qt_app(); }
};

struct Tabs : ::testing::Test {
    Tabs() {
        frame.set_tabbed(true);
        frame.resize(900, 700);
        frame.show();
    }
    QMdiSubWindow* add_window(const QString& title) {
        auto* w = frame.client()->addSubWindow(new QLabel(title));
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowTitle(title);
        w->show();
        frame.client()->setActiveSubWindow(w);
        return w;
    }
    QTabBar* bar() { return frame.client()->findChild<QTabBar*>(); }
    AppFirst app_first;
    CommandRouter router;
    FrameWindow frame{router};
};

TEST_F(Tabs, EachWindowIsATabNamedByItsFileWithThePathAsTip) {
    QMdiSubWindow* a = add_window("/src/a.c");
    add_window("/src/lib/b.h");
    ASSERT_TRUE(frame.tabs_shown());
    ASSERT_NE(bar(), nullptr);
    ASSERT_EQ(bar()->count(), 2);
    EXPECT_EQ(bar()->tabText(0), "a.c");
    EXPECT_EQ(bar()->tabText(1), "b.h");
    EXPECT_EQ(bar()->tabToolTip(1), "/src/lib/b.h");
    EXPECT_TRUE(bar()->tabsClosable());
    EXPECT_TRUE(bar()->isMovable());
    // A change of the title (the modified mark) follows on the tab, the path stays plain.
    a->setWindowTitle("/src/a.c*");
    EXPECT_EQ(bar()->tabText(0), "a.c*");
    EXPECT_EQ(bar()->tabToolTip(0), "/src/a.c");
    EXPECT_EQ(frame.windowTitle(), "Vorelix - [/src/lib/b.h]"); // the active window's path
}

TEST_F(Tabs, AMiddleClickClosesTheTabUnderThePointer) {
    add_window("/src/a.c");
    QPointer<QMdiSubWindow> b = add_window("/src/b.c");
    add_window("/src/c.c");
    const QRect second = bar()->tabRect(1);
    middle(bar(), QEvent::MouseButtonPress, second.center());
    middle(bar(), QEvent::MouseButtonRelease, second.center());
    for (int i = 0; i < 100 && b; ++i) // the window is deleted once the loop runs
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(b.isNull());
    ASSERT_EQ(bar()->count(), 2);
    EXPECT_EQ(bar()->tabText(0), "a.c");
    EXPECT_EQ(bar()->tabText(1), "c.c");
    // A press on one tab released on another closes nothing.
    middle(bar(), QEvent::MouseButtonPress, bar()->tabRect(0).center());
    middle(bar(), QEvent::MouseButtonRelease, bar()->tabRect(1).center());
    EXPECT_EQ(bar()->count(), 2);
}

TEST_F(Tabs, TileShowsTheWindowsAndMaximizeBringsTheTabsBack) {
    QMdiSubWindow* a = add_window("/src/a.c");
    QMdiSubWindow* b = add_window("/src/b.c");
    frame.perform(cmd::WindowTile);
    EXPECT_FALSE(frame.tabs_shown());
    EXPECT_FALSE(a->isMaximized());
    EXPECT_EQ(a->width(), b->width());
    EXPECT_LT(a->geometry().bottom(), b->geometry().top() + 1); // stacked, one above another
    frame.perform(cmd::WindowMaximize);
    EXPECT_TRUE(frame.tabs_shown());
    EXPECT_EQ(bar()->tabText(0), "a.c");
}

TEST(DocumentTabsOff, TabbedOffKeepsTheWindowsView) {
    vx::testing::qt_app();
    CommandRouter router;
    FrameWindow frame{router};
    frame.set_tabbed(false);
    frame.show();
    frame.client()->addSubWindow(new QLabel("x"))->show();
    EXPECT_FALSE(frame.tabs_shown());
    frame.perform(cmd::WindowMaximize);
    EXPECT_FALSE(frame.tabs_shown());
}

} // namespace
