// The frame window: its two menus from the tables, greyed commands, the window list, tiling
// and cascading, status help, status-bar double-clicks, and the close sequence.
#include "editor/app/language.h"
#include "editor/app/qt/about_dialog.h"
#include "editor/app/qt/bus_port.h"
#include "editor/app/qt/frame_window.h"
#include "editor/app/qt/logo_window.h"
#include "editor/app/qt/signal_close.h"
#include "editor/app/qt/window_layout.h"
#include "editor/resources/commands.h"
#include "editor/resources/texts.h"
#include "platform/help/help_pages.h"
#include "platform/help/qt/help_window.h"
#include "tests/support/qt_test_app.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QWindow>
#include <csignal>

namespace {
using namespace vx::app;
namespace cmd = vx::cmd;

// Tests that do not use the Frame fixture call this first, since no widget may be made before the
// application object.
QApplication& app() {
    return vx::testing::qt_app();
}

// Titles come in bar order with their ampersands, so comparing lists checks places and mnemonics
// together.
QStringList popup_titles(FrameWindow& f) {
    QStringList out;
    for (QAction* a : f.menuBar()->actions())
        out << a->text();
    return out;
}

// Searches the popups of the menu that is attached now, one level deep: an item in a submenu, or
// in the other menu, gives nullptr. Each entry of the bar must have a popup, as its menu() is used
// unchecked.
QAction* item(FrameWindow& f, int id) {
    for (QAction* top : f.menuBar()->actions())
        for (QAction* a : top->menu()->actions())
            if (a->data().toInt() == id) return a;
    return nullptr;
}

// The title must match exactly, ampersand included, so after a language change the translated
// title has to be asked for.
QMenu* popup(FrameWindow& f, const QString& title) {
    for (QAction* top : f.menuBar()->actions())
        if (top->text() == title) return top->menu();
    return nullptr;
}

// A member of this type makes the application exist before the members declared after it are
// built.
struct AppFirst {
    AppFirst() { app(); }
};

// Gives each test a shown frame with its own router. The size is fixed so that layout checks have
// room to work in.
struct Frame : ::testing::Test {
    Frame() {
        frame.resize(900, 700);
        frame.show();
    }
    QMdiSubWindow* add_window(const QString& title) {
        // The area takes ownership of the label and of the window around it, so tests need not
        // delete them.
        auto* w = frame.client()->addSubWindow(new QLabel(title));
        w->setWindowTitle(title);
        w->show();
        return w;
    }
    // The order of these three matters: the application must exist before the frame, and the
    // router must be built before the frame that is given it. Destruction runs the other way, so
    // the frame goes first.
    AppFirst app_first;
    CommandRouter router;
    FrameWindow frame{router};
};

TEST_F(Frame, StartsWithTheShortMenuWhoseTextsComeByNumber) {
    EXPECT_FALSE(frame.full_menu_attached());
    EXPECT_EQ(popup_titles(frame), (QStringList{"&File", "&Help"}));
    ASSERT_NE(item(frame, cmd::RunConfig), nullptr);
    EXPECT_EQ(item(frame, cmd::RunConfig)->text(), "Con&figure..."); // text 3072, as the full menu
    EXPECT_EQ(item(frame, cmd::FileExit)->text(), "E&xit");
    EXPECT_EQ(frame.windowTitle(), "Vorelix");
}

// A language chosen while the frame runs shows in the popup titles at once, as in the items.
TEST_F(Frame, LanguageChangeRetitlesThePopupsAtOnce) {
    vx::testing::TempDir dir;
    const std::string file = dir.write(
        "RIRURUZ.DLL",
        "[Deutsch]\nX201=ok\nX4000=&Datei\nX4005=&Hilfe\nX3014=&Beenden\nX4006=&Werkzeuge\n");
    // This popup comes from a script and not from the menu tables; the number in vx_title is what
    // lets retranslate() find its title, here X4006.
    auto* utility = new QMenu("&Utility");
    utility->setProperty("vx_title", 4006);
    frame.set_script_menu(0, utility);
    // Item texts lie 2000 below their command numbers: Exit, 5014, takes text 3014, which the file
    // gives as "&Beenden".
    frame.set_menu_text_source([](int id) { return QString::fromStdString(vx::text(id - 2000)); });
    vx::apply_language(file, "Deutsch", vx::codepage::Page::Utf8);
    frame.retranslate();
    EXPECT_EQ(popup_titles(frame), (QStringList{"&Datei", "&Werkzeuge", "&Hilfe"}));
    EXPECT_EQ(item(frame, cmd::FileExit)->text(), "&Beenden");
    frame.attach_full_menu();
    EXPECT_EQ(popup_titles(frame).front(), "&Datei") << "the menu not attached follows too";
    // An empty language name brings back the built-in texts, which the following tests rely on as
    // well, since the language is shared by the process.
    vx::apply_language(file, "", vx::codepage::Page::Utf8);
    frame.retranslate();
    EXPECT_EQ(popup_titles(frame).front(), "&File");
}

TEST_F(Frame, CommandsWithoutHandlerAreGreyUntilTheirOwnerInstallsThem) {
    // Whether an item is enabled is worked out at this call from the handlers installed so far, so
    // it is repeated after a handler is added.
    frame.update_menu_states();
    EXPECT_FALSE(item(frame, cmd::FileNew)->isEnabled());
    EXPECT_TRUE(item(frame, cmd::FileExit)->isEnabled()); // the frame's own
    router.set_handler(cmd::FileNew, [](std::intptr_t) {});
    // A key asks before the menu was ever opened again: the state is computed then.
    EXPECT_FALSE(frame.menu_item_greyed(cmd::FileNew));
    frame.update_menu_states();
    EXPECT_TRUE(item(frame, cmd::FileNew)->isEnabled());
    // A status text left by one command goes with the next.
    frame.set_status_text("saved");
    // The handler does nothing itself, so the empty status text must come from perform().
    frame.perform(cmd::FileNew);
    EXPECT_EQ(frame.status_text(), "");
}

TEST_F(Frame, TheFullMenuListsDocumentWindowsAfterTheWindowItems) {
    frame.attach_full_menu();
    EXPECT_EQ(popup_titles(frame),
              (QStringList{"&File", "&Edit", "&Search", "&Project", "&Window", "&Help"}));
    QMdiSubWindow* a = add_window("/src/a.c");
    add_window("/src/b&c.c");
    QMenu* window = popup(frame, "&Window");
    ASSERT_NE(window, nullptr);
    // No user opens the popup here, so its signal is sent by hand; the window list is filled in
    // response to it.
    emit window->aboutToShow();
    QStringList listed;
    QAction* first_doc = nullptr;
    for (QAction* act : window->actions()) {
        if (act->data().toInt() >= FrameWindow::kFirstListedWindow) {
            listed << act->text();
            if (!first_doc) first_doc = act;
        }
    }
    // The & in the file name is doubled, or the menu would take it as a mnemonic mark and not show
    // it. The leading number has a real mnemonic.
    EXPECT_EQ(listed, (QStringList{"&1 /src/a.c", "&2 /src/b&&c.c"}));
    ASSERT_NE(first_doc, nullptr);
    EXPECT_EQ(first_doc->data().toInt(), 5300);
    // The second window was added and shown last, so the first becoming active is the work of its
    // item.
    first_doc->trigger();
    EXPECT_EQ(frame.client()->activeSubWindow(), a);
}

// The desktop's window and font commands stand in the Window menu with texts of their own,
// and their items show the shortcut texts the key table gives like every other item.
TEST_F(Frame, TheWindowMenuHoldsThePreviousWindowAndFontSizeItems) {
    frame.attach_full_menu();
    const std::pair<int, const char*> items[] = {{cmd::WindowPrevious, "&Previous"},
                                                 {cmd::ViewFontLarger, "&Larger Font"},
                                                 {cmd::ViewFontSmaller, "&Smaller Font"},
                                                 {cmd::ViewFontReset, "Nor&mal Font Size"}};
    for (const auto& [id, text] : items) {
        // A missing item ends the test here, because the next lines use the pointer.
        ASSERT_NE(item(frame, id), nullptr) << id;
        EXPECT_EQ(item(frame, id)->text(), text);
        EXPECT_TRUE(popup(frame, "&Window")->actions().contains(item(frame, id)));
        EXPECT_FALSE(vx::text(item_help_number(id)).empty()) << "status help for " << id;
    }
    // With a source installed, the texts come from it at the next update: 5192 is the larger-font
    // command and 5074 the next-window one. A source that echoes the number shows which id each
    // item asked with.
    frame.set_menu_text_source([](int id) { return QStringLiteral("shown %1").arg(id); });
    frame.update_menu_states();
    EXPECT_EQ(item(frame, cmd::ViewFontLarger)->text(), "shown 5192");
    EXPECT_EQ(item(frame, cmd::WindowNext)->text(), "shown 5074");
}

TEST_F(Frame, TheLastWindowGoneBringsBackTheShortMenu) {
    frame.attach_full_menu();
    QMdiSubWindow* w = add_window("/a");
    // The command is a notice that some window went, not an order to close one. The frame looks at
    // what is left, so with one window still there the full menu stays.
    frame.perform(cmd::ChildDestroyed);
    EXPECT_TRUE(frame.full_menu_attached()); // one is left
    // Deleting the window takes it out of the area at once, so the notice that follows finds it
    // empty.
    delete w;
    frame.perform(cmd::ChildDestroyed);
    EXPECT_FALSE(frame.full_menu_attached());
}

TEST_F(Frame, TileStacksWindowsAndCascadeStepsThem) {
    std::vector<QMdiSubWindow*> ws{add_window("1"), add_window("2"), add_window("3")};
    frame.perform(cmd::WindowTile);
    // Geometry of the windows is relative to the viewport, so this rectangle is the one to measure
    // against.
    const QRect area = frame.client()->viewport()->rect();
    int top = area.top();
    for (QMdiSubWindow* w : ws) {
        EXPECT_EQ(w->geometry().width(), area.width());
        EXPECT_EQ(w->geometry().top(), top);
        // Each window starts a third of the height below the last, by whole-number division: a
        // 600-pixel area gives tops at 0, 200 and 400.
        top += area.height() / 3;
    }
    frame.perform(cmd::WindowCascade);
    EXPECT_LT(ws[0]->geometry().top(), ws[1]->geometry().top());
    EXPECT_LT(ws[1]->geometry().left(), ws[2]->geometry().left());
    // Four or more share columns: every window keeps inside the area, none overlaps.
    ws.push_back(add_window("4"));
    ws.push_back(add_window("5"));
    tile_windows(*frame.client(), true);
    for (std::size_t i = 0; i < ws.size(); ++i) {
        EXPECT_TRUE(area.contains(ws[i]->geometry())) << i;
        // Starting at i + 1 compares each pair once, ten pairs for five windows. Windows that
        // merely touch do not count as intersecting.
        for (std::size_t j = i + 1; j < ws.size(); ++j)
            EXPECT_FALSE(ws[i]->geometry().intersects(ws[j]->geometry())) << i << "," << j;
    }
}

TEST_F(Frame, WindowCommandsNeedAnActiveWindow) {
    frame.update_menu_states();
    EXPECT_FALSE(router.enabled(cmd::WindowNext));
    EXPECT_TRUE(router.enabled(cmd::WindowTile)); // acts on the client whatever it holds
    QMdiSubWindow* a = add_window("a");
    add_window("b");
    EXPECT_TRUE(router.enabled(cmd::WindowClose));
    // A text is left on purpose, to show that a window command clears it just as a command with a
    // handler does.
    frame.set_status_text("old");
    frame.perform(cmd::WindowNext);
    EXPECT_EQ(frame.status_text(), "");
    // The window added last would otherwise be the active one, and maximize and restore act on
    // whichever is active.
    frame.client()->setActiveSubWindow(a);
    frame.perform(cmd::WindowMaximize);
    EXPECT_TRUE(a->isMaximized());
    frame.perform(cmd::WindowRestore);
    EXPECT_FALSE(a->isMaximized());
}

TEST_F(Frame, MenuSelectionShowsTheItemsHelpAndKeepsANavigationMessage) {
    frame.attach_full_menu();
    QMenu* file = popup(frame, "&File");
    // Hovering is signalled by hand; the frame takes the item's number from the action and shows
    // that item's help.
    emit file->hovered(item(frame, cmd::FileNew));
    EXPECT_EQ(frame.status_text(), "Open new document window");
    frame.set_status_text("error 3: x.c(12)");
    // The mark protects the error message while the selection rests on the next-error item.
    // Hovering over Find replaces it in spite of the mark, so the item decides as well as the
    // flag.
    frame.set_status_kept(true);
    QMenu* search = popup(frame, "&Search");
    emit search->hovered(item(frame, cmd::SearchNextErr));
    EXPECT_EQ(frame.status_text(), "error 3: x.c(12)");
    emit search->hovered(item(frame, cmd::SearchFind));
    EXPECT_EQ(frame.status_text(), "Search for text");
}

TEST_F(Frame, ScriptMenusTakeTheirPlacesInBothMenusWithTheirHelpAndAreReplaced) {
    // Builds a popup with one item under id and one in a submenu under id + 1, such as 2524 and
    // 2525. The submenu has the popup as its parent, so it is deleted along with it.
    auto script_popup = [](const char* title, int id) {
        auto* m = new QMenu(title);
        m->addAction("item")->setData(id);
        auto* sub = new QMenu("sub", m);
        sub->addAction("deep")->setData(id + 1);
        m->addMenu(sub);
        return m;
    };
    // The macro menu alone (no VORELIX.MNU): before Window, second in the short menu.
    frame.set_script_menu(1, script_popup("&Macro", 2524));
    EXPECT_EQ(popup_titles(frame), (QStringList{"&File", "&Macro", "&Help"}));
    frame.attach_full_menu();
    EXPECT_EQ(popup_titles(frame),
              (QStringList{"&File", "&Edit", "&Search", "&Project", "&Macro", "&Window", "&Help"}));
    // The slot number is not the order in the bar: slot 0 stands to the right of slot 1.
    frame.set_script_menu(0, script_popup("&Utility", 2024));
    EXPECT_EQ(popup_titles(frame), (QStringList{"&File", "&Edit", "&Search", "&Project", "&Macro",
                                                "&Utility", "&Window", "&Help"}));
    // Both popups were in place before the switch, and the short menu still shows them, between
    // File and Help.
    frame.attach_short_menu();
    EXPECT_EQ(popup_titles(frame), (QStringList{"&File", "&Macro", "&Utility", "&Help"}));

    // Their help comes from the script menus, also in a submenu; others keep theirs.
    frame.set_script_help([](int id) -> std::optional<QString> {
        if (id < 2024 || id > 3023) return std::nullopt;
        return QString("help %1").arg(id);
    });
    QMenu* macro = popup(frame, "&Macro");
    // The search goes through child objects, which works because the submenu was created with the
    // popup as parent.
    QMenu* sub = macro->findChild<QMenu*>();
    ASSERT_NE(sub, nullptr);
    emit sub->hovered(sub->actions().front());
    EXPECT_EQ(frame.status_text(), "help 2525");
    emit popup(frame, "&File")->hovered(item(frame, cmd::FileExit));
    EXPECT_NE(frame.status_text(), "help 5014");

    // A rebuilt popup replaces the old one, which goes once control is back in the loop.
    QPointer<QMenu> old = macro;
    frame.set_script_menu(1, script_popup("&Macro", 2524));
    EXPECT_EQ(popup_titles(frame), (QStringList{"&File", "&Macro", "&Utility", "&Help"}));
    EXPECT_NE(popup(frame, "&Macro"), old.data());
    // Delivers the pending deletions without entering an event loop. Deleting the popup at once
    // inside set_script_menu could pull it from under a handler it is still running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
}

TEST_F(Frame, RecordingCoverStandsAtTheStartOfTheStatusBar) {
    // The labels are looked up by object name, so renaming one breaks these lookups at run time
    // and not at compile time.
    auto* cover = frame.findChild<QLabel*>("recording_cover");
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->isHidden());
    frame.set_recording_cover(true);
    frame.set_status_text("typed");
    // Lets the layout place the labels before their positions are compared.
    QApplication::processEvents();
    EXPECT_TRUE(cover->isVisible());
    EXPECT_EQ(cover->text(), " Recording Macro ");
    EXPECT_LT(cover->geometry().left(),
              frame.findChild<QLabel*>("message_pane")->geometry().left());
    frame.set_recording_cover(false);
    EXPECT_TRUE(cover->isHidden());
}

TEST_F(Frame, StatusBarDoubleClicksPickTheirPane) {
    // With no document window there is nothing for the commands to act on, and 0 stands for "no
    // command".
    EXPECT_EQ(frame.status_double_click_command({5, 5}, Qt::LeftButton), 0); // no document
    add_window("a");
    QApplication::processEvents();
    auto* position = frame.statusBar()->findChild<QLabel*>("position_pane");
    ASSERT_NE(position, nullptr);
    // Wide enough for the caret at the end of a long line.
    EXPECT_GE(position->minimumWidth(),
              position->fontMetrics().horizontalAdvance(" Line 999999 Col 268435456"));
    const QRect r = position->geometry();
    const int y = r.center().y();
    // The position pane answers from its first to its last pixel; one pixel further right belongs
    // to the insert-mode command. Left of it lies the message pane, where the left button goes to
    // the next error and the right button to the previous one.
    EXPECT_EQ(frame.status_double_click_command({r.left(), y}, Qt::LeftButton), cmd::EditGoToLine);
    EXPECT_EQ(frame.status_double_click_command({r.right(), y}, Qt::LeftButton), cmd::EditGoToLine);
    EXPECT_EQ(frame.status_double_click_command({r.right() + 1, y}, Qt::LeftButton),
              cmd::EditToggleIns);
    EXPECT_EQ(frame.status_double_click_command({2, y}, Qt::LeftButton), cmd::SearchNextErr);
    EXPECT_EQ(frame.status_double_click_command({2, y}, Qt::RightButton), cmd::SearchPrevErr);

    // The document pane (line end, character set) sits left of the position pane and
    // answers no double-click.
    frame.set_document_text("CRLF  UTF-8  RO");
    // The new text changes the layout, so the position pane is measured again below and the
    // earlier rectangle is not reused.
    QApplication::processEvents();
    auto* document = frame.statusBar()->findChild<QLabel*>("document_pane");
    ASSERT_NE(document, nullptr);
    const QRect d = document->geometry();
    const QRect p = position->geometry();
    EXPECT_LT(d.right(), p.left()) << "the panes do not overlap";
    EXPECT_GE(d.width(), document->fontMetrics().horizontalAdvance("CRLF  UTF-8  RO"));
    EXPECT_EQ(frame.status_double_click_command({d.center().x(), y}, Qt::LeftButton), 0);
    EXPECT_EQ(frame.status_double_click_command({p.left(), y}, Qt::LeftButton), cmd::EditGoToLine);
}

TEST_F(Frame, TheCloseSequenceStopsAtTheFirstRefusalAndWritesOnlyOnAgreement) {
    add_window("a");
    add_window("b");
    int asked = 0, writes = 0;
    bool agree = false;
    // The answer is read from agree at each call, so the same query can refuse first and agree
    // later.
    frame.set_window_query([&](QMdiSubWindow*) {
        ++asked;
        return agree;
    });
    frame.set_exit_writer([&] { ++writes; });
    frame.start_minute_timer();
    // The first window refuses, so the second is not asked, nothing is written and close() returns
    // false.
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(writes, 0);
    EXPECT_TRUE(frame.isVisible());
    agree = true;
    EXPECT_TRUE(frame.close());
    // One question from the refused attempt and two from the agreed one, since a new close starts
    // again at the first window.
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(writes, 1);
}

TEST_F(Frame, CloseAllAsksFirstThenClosesEveryWindow) {
    add_window("a");
    add_window("b");
    bool agree = false;
    frame.set_window_query([&](QMdiSubWindow*) { return agree; });
    frame.perform(cmd::WindowCloseAll);
    // A refusal leaves both windows open, not just the one that refused.
    EXPECT_EQ(frame.client()->subWindowList().size(), 2);
    agree = true;
    frame.perform(cmd::WindowCloseAll);
    // Pending events are run first, so that closing work left in the queue is done before the
    // windows are counted.
    QApplication::processEvents();
    EXPECT_EQ(frame.client()->subWindowList().size(), 0);
}

TEST_F(Frame, AMenuChoiceDuringAMenuFileScriptIsDroppedButCommandsStillRun) {
    int runs = 0;
    router.set_handler(cmd::FileNew, [&](std::intptr_t) { ++runs; });
    // Needed for the check on runs below: triggering a disabled item does nothing, so without this
    // the count would stay 0 for the wrong reason.
    frame.update_menu_states();
    frame.set_script_running(true);
    // This goes through the menu item, where the choice is dropped; perform() below goes straight
    // to the command and is not held back.
    item(frame, cmd::FileNew)->trigger();
    EXPECT_EQ(runs, 0);
    frame.perform(cmd::FileNew); // 3024 is not dropped
    EXPECT_EQ(runs, 1);
    frame.set_script_running(false);
    item(frame, cmd::FileNew)->trigger();
    EXPECT_EQ(runs, 2);
}

TEST_F(Frame, DroppedFileUrlsReachTheDropHandlerInOrder) {
    QStringList got;
    frame.set_drop_handler([&](const QStringList& files) { got = files; });
    // Starts from a minimised frame so that the drop has something to restore.
    frame.showMinimized();
    QMimeData data;
    // The web address in the middle is not a local file and is left out, while the files around it
    // keep their order and the space in the name.
    data.setUrls({QUrl::fromLocalFile("/src/one.c"), QUrl("https://example.org/x.c"),
                  QUrl::fromLocalFile("/src/two words.c")});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Events are sent straight to the frame, since no real drag can take place offscreen. They
    // point to data and do not copy it, so it has to outlive both.
    QApplication::sendEvent(&frame, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&frame, &drop);
    EXPECT_EQ(got, (QStringList{"/src/one.c", "/src/two words.c"}));
    EXPECT_FALSE(frame.isMinimized()); // the frame is restored first
}

TEST(LogoWindow, StandsCentredOrAtTheCorner) {
    // The logo is 244 by 252, hence the halves 122 and 126: the corner comes to 378, 224.
    EXPECT_EQ(LogoWindow::position_in(QRect(100, 50, 800, 600)),
              QPoint(100 + 400 - 122, 50 + 300 - 126));
    // Here the area is 2 pixels too small each way. Centring would give 9, 19, outside the area,
    // so the logo stands at the area's corner. In the next line it fits exactly and both rules
    // agree.
    EXPECT_EQ(LogoWindow::position_in(QRect(10, 20, 242, 250)), QPoint(10, 20));
    EXPECT_EQ(LogoWindow::position_in(QRect(0, 0, 244, 252)), QPoint(0, 0));
}

// Posted messages wait, in order, while a dialog is open, and run after it.
TEST(BusPort, PostsWaitWhileBusyAndRunInOrderAfterwards) {
    app();
    vx::bus::LocalBus bus;
    std::vector<std::uint32_t> ran;
    // Records the number of each message when it is handled, which is what makes the order and the
    // delay visible.
    BusPort port(bus, "portclass", [&](const vx::bus::Message& m) {
        ran.push_back(m.number);
        return vx::bus::Reply{};
    });
    bool busy = true;
    // The condition is asked again as time passes; below, busy is simply cleared and nobody tells
    // the port about it.
    port.hold_posts_while([&] { return busy; });
    // Runs the event loop for a set time, so that timers and posted work get their turn while the
    // test waits.
    auto pump = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    for (std::uint32_t n : {1101u, 1102u}) {
        vx::bus::Message m;
        m.number = n;
        // Posting succeeds although the port is holding: true means the message was accepted, not
        // that it has run.
        ASSERT_TRUE(bus.post("portclass", m));
    }
    pump(300);
    EXPECT_TRUE(ran.empty());
    busy = false;
    pump(300);
    EXPECT_EQ(ran, (std::vector<std::uint32_t>{1101u, 1102u}));
}

// SIGTERM under an open dialog: the close waits until the dialog is gone, since closing the
// frame under it destroyed the windows the dialog's code still held (Confirm Replace).
TEST(SignalClose, WaitsForAnOpenDialog) {
    app();
    QWidget target;
    target.show();
    // Changes what the process does on these signals, so it must have worked before one is raised,
    // or the test program itself would be ended. The default actions are put back at the end.
    ASSERT_TRUE(close_on_signals(&target));
    auto pump = [](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    };
    QDialog dialog;
    // Set before show(), as a change of modality does not take effect on a visible window. show()
    // is used because exec() would block the test here.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ::raise(SIGTERM);
    pump(300);
    EXPECT_TRUE(target.isVisible());
    // No second signal is raised: the first request was remembered and is carried out once the
    // dialog is gone.
    dialog.hide();
    pump(300);
    EXPECT_FALSE(target.isVisible());
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGHUP, SIG_DFL);
}

// A dialog's Help button: the help window must stay usable while the dialog waits, so it
// becomes the dialog's own window, which the dialog's modality leaves alone.
TEST(HelpWindow, AskedForFromADialogItBelongsToThatDialog) {
    app();
    QTemporaryDir dir;
    QFile f(QDir(dir.path()).filePath("index.html"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<p>index</p>");
    f.close();
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    // The help window's owner depends on which dialog is modal, so the test is pointless unless
    // this one is.
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    vx::help::HelpService help(dir.path(), {"Vorelix", "missing"});
    help.show_index();
    // The native handle exists once the window has been created, and the owner is recorded there,
    // not on the widget.
    ASSERT_TRUE(help.window() && help.window()->windowHandle());
    EXPECT_EQ(help.window()->windowHandle()->transientParent(), dialog.windowHandle());
    dialog.hide();
    // The same window is used again, so the tie to the dialog must be undone now that no dialog is
    // open.
    help.show_index(); // from the menus again
    EXPECT_EQ(help.window()->windowHandle()->transientParent(), nullptr);
}

TEST(HelpWindow, ShowsTheKeywordsPageOrTheIndexWithANote) {
    app();
    // Page names are in lower case, and a run of blanks becomes one underscore. A keyword with no
    // usable characters gives an empty name.
    EXPECT_EQ(vx::help::page_for_keyword("Key  Assignments"), "key_assignments.html");
    EXPECT_EQ(vx::help::page_for_keyword("--"), "");
    QTemporaryDir dir;
    for (const char* name : {"index.html", "keyboard.html"}) {
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each page holds its own name, and the directory has just these two, so a third keyword
        // has no page to go to.
        f.write(QByteArray("<p>") + name + "</p>");
    }
    EXPECT_EQ(vx::help::find_help_dir(dir.path().toStdString()), dir.path().toStdString());
    vx::help::HelpWindow w(dir.path(), {"Vorelix", "missing"});
    w.show_keyword("keyboard");
    EXPECT_EQ(w.current_page(), "keyboard.html");
    w.show_keyword("no such thing");
    // A keyword with no page leads to the index, so the window does not stay on the page read
    // before.
    EXPECT_EQ(w.current_page(), "index.html");
    EXPECT_EQ(vx::help::find_help_dir("/nonexistent"), "");
}

// Back, Forward and Home walk the pages read; a search lists the pages holding its words as
// links, is itself a step Back returns from, and says so when nothing holds them.
TEST(HelpWindow, BackForwardHomeAndASearchOverThePages) {
    app();
    QTemporaryDir dir;
    // A failed assertion in here leaves the lambda and not the test; the checks on the pages would
    // then fail in turn.
    auto page = [&](const char* name, const QByteArray& html) {
        QFile f(QDir(dir.path()).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(html);
    };
    page("index.html", "<title>Help</title><a href=\"keyboard.html\">Keyboard</a>");
    page("keyboard.html", "<title>Keyboard</title><p>Ctrl+Tab: the next window.</p>");
    page("commands.html", "<title>Commands</title><p>Next error</p>");
    vx::help::HelpWindow w(dir.path(), {"Vorelix", "missing"});
    w.show_index();
    // The index is the first page shown, so there is nowhere to go back to yet.
    EXPECT_FALSE(w.back_action()->isEnabled());
    w.browser()->setSource(QUrl(QStringLiteral("keyboard.html"))); // a link followed
    EXPECT_EQ(w.current_page(), "keyboard.html");
    ASSERT_TRUE(w.back_action()->isEnabled());
    w.back_action()->trigger();
    EXPECT_EQ(w.current_page(), "index.html");
    ASSERT_TRUE(w.forward_action()->isEnabled());
    w.forward_action()->trigger();
    EXPECT_EQ(w.current_page(), "keyboard.html");
    w.home_action()->trigger();
    EXPECT_EQ(w.current_page(), "index.html");

    // Case and the number of blanks do not matter, and a page must hold all the words. "Ctrl+Tab:
    // the next window." has both, while "Next error" has one and is left out.
    w.search_field()->setText("next  WINDOW");
    QTest::keyClick(w.search_field(), Qt::Key_Return);
    // The result list is made in memory and is no help file, so the page name is empty.
    EXPECT_EQ(w.current_page(), "");
    const QString results = w.browser()->toPlainText();
    EXPECT_TRUE(results.contains("Help pages holding \"next WINDOW\"")) << results.toStdString();
    EXPECT_TRUE(results.contains("Keyboard"));
    EXPECT_FALSE(results.contains("Commands")) << "it holds \"next\" alone";
    EXPECT_TRUE(w.browser()->toHtml().contains("keyboard.html"));
    w.back_action()->trigger();
    EXPECT_EQ(w.current_page(), "index.html");
    // The words are shown as typed. Put into the page unescaped, the tags would be taken as markup
    // and be missing from the plain text.
    w.search("<b>nowhere</b>");
    EXPECT_TRUE(w.browser()->toPlainText().contains("No help page holds \"<b>nowhere</b>\"."));
}

// The About box names the version, the Qt it runs on, the licence, and the configuration
// directory and key file as selectable text, and Copy puts all of it on the clipboard.
TEST(AboutBox, ShowsTheVersionsLicenceAndPathsAsTextToCopy) {
    app();
    vx::testing::TempDir home;
    ::setenv("VORELIX_HOME", home.path().c_str(), 1);
    // Gathered while VORELIX_HOME points to the temporary directory. The facts keep their values,
    // so the variable can be removed before the box is built from them.
    const vx::app::AboutFacts facts = vx::app::about_facts(home.file("mine.key"));
    EXPECT_EQ(facts.config_dir.toStdString(), home.path());
    EXPECT_EQ(facts.key_file.toStdString(), home.file("mine.key"));
    // The path is reported although the file was not created; the box then has to say "built-in
    // keys".
    EXPECT_FALSE(facts.key_file_there);
    EXPECT_EQ(facts.qt_version, QString::fromLatin1(qVersion()));
    ::unsetenv("VORELIX_HOME");

    vx::app::AboutDialog box(nullptr, facts, QPixmap());
    const QString shown = box.text_label()->text();
    for (const QString& part : {facts.version, facts.qt_version, facts.config_dir, facts.key_file,
                                QStringLiteral("MIT"), QStringLiteral("built-in keys")})
        EXPECT_TRUE(shown.contains(part.toHtmlEscaped())) << part.toStdString();
    EXPECT_TRUE(box.text_label()->textInteractionFlags() & Qt::TextSelectableByMouse);
    auto* copy = box.findChild<QPushButton*>(QStringLiteral("copy"));
    ASSERT_NE(copy, nullptr);
    // Emptied first, so that text from an earlier copy cannot satisfy the checks.
    QApplication::clipboard()->clear();
    copy->click();
    const QString copied = QApplication::clipboard()->text();
    EXPECT_TRUE(copied.contains(QStringLiteral("Configuration directory: ") + facts.config_dir))
        << copied.toStdString();
    EXPECT_TRUE(copied.contains(QStringLiteral("Key file: ") + facts.key_file));
    EXPECT_TRUE(copied.contains(QStringLiteral("Qt: ") + facts.qt_version));
    // The label's markup must not reach the clipboard, so the copied text cannot simply be the
    // label's own.
    EXPECT_FALSE(copied.contains(QLatin1Char('<'))) << "plain text";
}

} // namespace
