// Document windows in the frame: opening from the File menu, the full and short menus, the
// save question on closing and at exit, titles with "*", Save, dropped files.
#include "editor/app/qt/desktop_commands.h"
#include "editor/app/qt/document_area.h"
#include "editor/app/qt/document_commands.h"
#include "editor/app/qt/document_workspace.h"
#include "editor/app/qt/frame_window.h"
#include "editor/app/qt/idle_loop.h"
#include "editor/app/settings.h"
#include "editor/resources/commands.h"
#include "editor/view/qt/edit_widget.h"
#include "platform/host/fake_host.h"
#include "platform/host/qt/qt_host.h"
#include "tests/support/qt_test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QUrl>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

namespace {
using namespace vx::app;
namespace cmd = vx::cmd;

QApplication& app() {
    return vx::testing::qt_app();
}

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Documents : ::testing::Test {
    struct AppFirst {
        AppFirst() { app(); }
    } app_first;
    vx::FakeHost host;
    QTemporaryDir dir;
    vx::Settings settings;
    CommandRouter router;
    FrameWindow frame{router};
    Subsystems subsystems;
    DocumentArea docs{frame, settings, subsystems};

    Documents() {
        install_document_commands(frame, docs);
        settings.zoom = false;
        frame.resize(800, 600);
        frame.show();
    }
    std::string file(const char* name, const std::string& text) {
        const std::string path = dir.path().toStdString() + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

TEST_F(Documents, OpeningTheFirstDocumentAttachesTheFullMenuAndClosingTheLastTheShortOne) {
    EXPECT_FALSE(frame.full_menu_attached());
    const std::string a = file("a.c", "int a;\n");
    host.file_answers.push_back(a);
    frame.perform(cmd::FileOpen);
    ASSERT_TRUE(docs.snapshot());
    EXPECT_EQ(docs.snapshot()->title, a);
    EXPECT_TRUE(frame.full_menu_attached());
    // Opening it again brings its window up instead of a second one.
    EXPECT_TRUE(docs.is_open(a));
    docs.bring_to_top(a);
    EXPECT_EQ(frame.client()->subWindowList().size(), 1);
    frame.perform(cmd::WindowClose);
    settle();
    EXPECT_FALSE(docs.snapshot());
    EXPECT_FALSE(frame.full_menu_attached());
}

TEST_F(Documents, AChangedDocumentAsksBeforeItClosesAndCancelKeepsIt) {
    const std::string a = file("a.c", "one\n");
    ASSERT_TRUE(docs.open(a));
    ASSERT_TRUE(docs.insert_text("new "));
    settle();
    EXPECT_EQ(frame.client()->activeSubWindow()->windowTitle().toStdString(), a + "*");

    host.box_answers.push_back(vx::BoxResult::Cancel);
    frame.perform(cmd::WindowClose);
    settle();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, a + " has been changed.  Save file before closing?");
    EXPECT_TRUE(docs.snapshot());

    // The frame's close sequence asks the same way; Cancel keeps the editor open.
    int writes = 0;
    frame.set_exit_writer([&] { ++writes; });
    host.box_answers.push_back(vx::BoxResult::Cancel);
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(writes, 0);

    // No: closes without saving.
    host.box_answers.push_back(vx::BoxResult::No);
    frame.perform(cmd::WindowClose);
    settle();
    EXPECT_FALSE(docs.snapshot());
    EXPECT_EQ(slurp(a), "one\n");
}

TEST_F(Documents, AMaximizedWindowPutsItsTitleInTheCaption) {
    const std::string a = file("a.c", "one\n");
    ASSERT_TRUE(docs.open(a));
    EXPECT_EQ(frame.windowTitle(), "Vorelix");
    frame.perform(cmd::WindowMaximize);
    EXPECT_EQ(frame.windowTitle().toStdString(), "Vorelix - [" + a + "]");
    docs.insert_text("x");
    EXPECT_EQ(frame.windowTitle().toStdString(), "Vorelix - [" + a + "*]");
    frame.perform(cmd::WindowRestore);
    EXPECT_EQ(frame.windowTitle(), "Vorelix");
}

TEST_F(Documents, SaveWritesTheFileAndClearsTheStar) {
    const std::string a = file("a.c", "one\n");
    ASSERT_TRUE(docs.open(a));
    ASSERT_TRUE(docs.insert_text("new "));
    frame.perform(cmd::FileSave);
    EXPECT_EQ(slurp(a), "new one\n"); // the file's own line ends are kept
    EXPECT_EQ(frame.client()->activeSubWindow()->windowTitle().toStdString(), a);
    EXPECT_FALSE(docs.snapshot()->modified);
    EXPECT_EQ(settings.last_file, a);
}

TEST_F(Documents, FileNewAndWindowNewMakeWindowsAndTheGoToLineRequestMovesTheCaret) {
    frame.perform(cmd::FileNew);
    ASSERT_TRUE(docs.snapshot());
    EXPECT_EQ(docs.snapshot()->title, "UNTITLED");
    const std::string a = file("a.c", "1\n2\n3\n4\n5\n");
    ASSERT_TRUE(docs.open(a));
    frame.perform(cmd::WindowNew); // a second window on the same document
    EXPECT_EQ(frame.client()->subWindowList().size(), 3);
    EXPECT_EQ(docs.snapshot()->title, a);
    docs.go_to_line(4);
    EXPECT_EQ(docs.snapshot()->line, 4);
    EXPECT_EQ(docs.snapshot()->char_at_caret, '4');
    docs.go_to_line(99); // past the end: the last line
    EXPECT_EQ(docs.snapshot()->line, 5);
}

// The list kept for the next start follows the tabs as the user moved them, names a file
// shown in two windows once (at the active window's line) and leaves untitled windows out.
TEST_F(Documents, TheOpenFilesFollowTheTabOrderWithTheActiveWindowsLine) {
    frame.set_tabbed(true);
    const std::string a = file("a.c", "1\n2\n3\n4\n5\n"), b = file("b.c", "1\n2\n3\n");
    ASSERT_TRUE(docs.open(a));
    docs.go_to_line(2);
    frame.perform(cmd::FileNew);
    ASSERT_TRUE(docs.open(b));
    docs.go_to_line(3);
    docs.bring_to_top(a);
    frame.perform(cmd::WindowNew);
    docs.go_to_line(5);
    settle();
    QTabBar* bar = frame.client()->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 4);
    bar->moveTab(2, 0); // b.c first
    settle();
    const OpenFiles open = docs.open_files();
    EXPECT_EQ(open.files, (std::vector<OpenFile>{{b, 3}, {a, 5}}));
    EXPECT_EQ(open.active, 1u);
}

// Next Error marks the whole line it goes to, however its bytes map to cells (a tab,
// two-byte characters).
TEST_F(Documents, AnErrorLineIsSelectedWhole) {
    const std::string line = "\tprintf(\"h\xc3\xa9llo w\xc3\xb6rld\\n\")";
    ASSERT_TRUE(docs.open(file("hello.c", "int main(void) {\n" + line + "\n}\n")));
    docs.select_line(2);
    ASSERT_NE(docs.active_editor(), nullptr);
    EXPECT_EQ(docs.active_editor()->selected_text(), line);
    EXPECT_EQ(docs.snapshot()->line, 2);
}

// Text dropped from another program goes in where it was dropped, as one paste (one undo
// takes it out); dropped files are not text for the window: the frame opens them.
TEST_F(Documents, DroppedTextGoesInAtTheDropPointAndDroppedFilesOpen) {
    vx::QtHost qt; // the paste reads the dropped data through the Qt host
    vx::set_host(&qt);
    install_column_clipboard(qt);
    QObject::connect(&docs, &DocumentArea::commandRequested, &frame,
                     [this](int id) { frame.perform(id); });
    QStringList opened;
    frame.set_drop_handler([&](const QStringList& files) { opened = files; });
    const std::string a = file("a.c", "alpha\nbeta\n"), b = file("b.c", "b\n");
    ASSERT_TRUE(docs.open(a));
    settle();
    vx::view::EditWidget* w = docs.active_widget();
    ASSERT_NE(w, nullptr);
    const vx::view::CellSize cell = w->model().geometry().cell;
    const QPoint at(vx::view::kMargin + 2 * cell.w() + 1, cell.h() + cell.h() / 2); // "be|ta"
    // Sent to the window as the desktop sends them; what the window leaves goes on up.
    auto drop = [&](QMimeData& data) {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w->viewport(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(w->viewport(), &dropped);
        settle();
    };
    QMimeData text;
    text.setText("XY");
    drop(text);
    vx::core::Document& doc = docs.active()->document();
    EXPECT_EQ(doc.text(), "alpha\nbeXYta\n");
    EXPECT_EQ(docs.snapshot()->line, 2);
    frame.perform(cmd::EditUndo);
    EXPECT_EQ(doc.text(), "alpha\nbeta\n");

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString(b))});
    files.setText(QString::fromStdString(b));
    drop(files);
    EXPECT_EQ(doc.text(), "alpha\nbeta\n");
    EXPECT_EQ(opened, QStringList{QString::fromStdString(b)});
    vx::view::set_dropped_paste({});
    vx::set_host(&host);
}

// Coming back to a window checks its file: an unmodified document changed on disk is read
// again.
TEST_F(Documents, ActivatingAWindowReloadsItsFileChangedOnDisk) {
    const std::string a = file("a.c", "old\n");
    ASSERT_TRUE(docs.open(a));
    ASSERT_TRUE(docs.open(file("b.c", "b\n")));
    settle();
    EXPECT_EQ(docs.snapshot()->char_at_caret, 'b');
    file("a.c", "new text, longer\n");
    QMdiSubWindow* first = frame.client()->subWindowList(QMdiArea::CreationOrder).front();
    frame.client()->setActiveSubWindow(first);
    settle();
    EXPECT_EQ(docs.snapshot()->title, a);
    EXPECT_EQ(docs.snapshot()->char_at_caret, 'n');
}

// A file cut short on disk (git checkout) leaves the caret on its new last line: the position
// pane and the scroll bar say so at once, not the line the caret stood on before.
TEST_F(Documents, AReloadThatShortensTheFileReportsTheCaretWhereItNowIs) {
    std::string text;
    for (int i = 1; i <= 200; ++i)
        text += "line " + std::to_string(i) + "\n";
    const std::string a = file("a.c", text);
    ASSERT_TRUE(docs.open(a));
    ASSERT_TRUE(docs.open(file("b.c", "b\n")));
    QMdiSubWindow* first = frame.client()->subWindowList(QMdiArea::CreationOrder).front();
    frame.client()->setActiveSubWindow(first);
    settle();
    docs.go_to_line(190);
    settle();
    std::optional<DocumentSnapshot> told;
    QObject scope; // connected for this test's scope only
    QObject::connect(&docs, &DocumentArea::activeChanged, &scope, [&] { told = docs.snapshot(); });
    QMdiSubWindow* second = frame.client()->subWindowList(QMdiArea::CreationOrder).back();
    frame.client()->setActiveSubWindow(second);
    settle();
    file("a.c", "one\ntwo\nthree\n");
    frame.client()->setActiveSubWindow(first);
    settle();
    ASSERT_EQ(docs.snapshot()->title, a);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->line, docs.snapshot()->line);
    EXPECT_LE(told->line, 4);
    vx::view::EditWidget* w = docs.active_widget();
    EXPECT_LE(w->verticalScrollBar()->maximum(), 4);
    EXPECT_EQ(w->verticalScrollBar()->value(), w->model().vertical_position());
}

// The project tools ask once per changed document whether to save it before a run: a second
// window on a document does not bring the question again.
TEST_F(Documents, TheToolsSeeEachDocumentOnceHoweverManyWindowsShowIt) {
    ASSERT_TRUE(docs.open(file("a.c", "a\n")));
    ASSERT_TRUE(docs.new_window());
    ASSERT_TRUE(docs.open(file("b.c", "b\n")));
    ASSERT_TRUE(docs.new_window());
    ASSERT_TRUE(docs.new_window());
    settle();
    ASSERT_EQ(frame.client()->subWindowList().size(), 5);
    DocumentWorkspace ws(frame, docs);
    const auto windows = ws.windows();
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(ws.title_of(windows[0]), dir.path().toStdString() + "/b.c");
    EXPECT_EQ(ws.title_of(windows[1]), dir.path().toStdString() + "/a.c");
}

TEST_F(Documents, EditCommandsAreGreyWithoutADocumentAndFollowTheEditor) {
    frame.update_menu_states();
    EXPECT_FALSE(router.enabled(cmd::EditUndo));
    EXPECT_FALSE(router.enabled(cmd::FileSave));
    const std::string a = file("a.c", "one\n");
    ASSERT_TRUE(docs.open(a));
    EXPECT_TRUE(router.enabled(cmd::FileSave));
    EXPECT_FALSE(router.enabled(cmd::EditUndo));
    EXPECT_FALSE(router.enabled(cmd::EditCopy));
    docs.insert_text("x");
    EXPECT_TRUE(router.enabled(cmd::EditUndo));
    frame.perform(cmd::EditUndo);
    EXPECT_FALSE(docs.snapshot()->modified && router.enabled(cmd::EditUndo));
    frame.perform(cmd::EditSelectAll);
    EXPECT_TRUE(router.enabled(cmd::EditCopy));
    EXPECT_TRUE(docs.snapshot()->has_selection);
    EXPECT_EQ(router.checked(cmd::EditToggleIns), true);
}

TEST_F(Documents, TheIdleLoopRefreshesTheOtherWindowOfAChangedDocument) {
    IdleLoop idle;
    int refreshes = 0, steps = 0;
    idle.set_refresh([&] {
        ++refreshes;
        docs.windows().refresh_stale_views();
    });
    idle.set_step([&] { return ++steps < 3; }); // three colouring steps, then done
    const std::string a = file("a.c", "one\n");
    ASSERT_TRUE(docs.open(a));
    frame.perform(cmd::WindowNew);
    ASSERT_EQ(docs.windows().windows().size(), 2u);
    vx::core::DocumentWindow* other = docs.windows().windows()[1];
    ASSERT_TRUE(docs.insert_text("new "));
    ASSERT_TRUE(vx::core::views_refresh_requested());
    idle.request();
    for (int i = 0; i < 10 && idle.pending(); ++i)
        QApplication::processEvents();
    EXPECT_FALSE(idle.pending());
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(other->view().current_line()->line(), "new one\n");
}

// What a window shows after edits made while updates are held (a script runs) is what it
// shows after the same edits made one at a time: scroll bars, caret, position pane, repaint.
TEST_F(Documents, EditsMadeWhileHeldEndShowingWhatEditsMadeOneByOneShow) {
    using Edits = std::function<void(DocumentArea&)>;
    auto lines = [](DocumentArea& d, int n) {
        for (int i = 1; i <= n; ++i) {
            d.insert_text("line " + std::to_string(i));
            d.new_line();
        }
    };
    const struct {
        const char* name;
        Edits edits;
    } cases[] = {
        {"lines appended past the window's foot", [&](DocumentArea& d) { lines(d, 300); }},
        {"a line past the right edge",
         [](DocumentArea& d) { d.insert_text(std::string(400, 'x')); }},
        {"lines, then the top and a column",
         [&](DocumentArea& d) {
             lines(d, 120);
             d.go_to_line(1);
             d.go_to_column(90);
         }},
        {"commands: end of file, page up, end, backspace",
         [&](DocumentArea& d) {
             lines(d, 150);
             for (int c : {cmd::EditEndOfFile, cmd::EditPageUp, cmd::EditUp, cmd::EditEnd,
                           cmd::EditBackspace})
                 d.active_widget()->perform(c);
         }},
    };
    // The vertical bar (range, page, value), the horizontal value, the position the panes
    // were last told, and (not held) the caret's point.
    using Shown = std::tuple<int, int, int, int, std::int64_t, std::int64_t, int, int>;
    std::optional<DocumentSnapshot> told;
    // Connected for this test's scope only: the windows closing after it still report.
    QObject scope;
    QObject::connect(&docs, &DocumentArea::activeChanged, &scope, [&] { told = docs.snapshot(); });
    auto shown = [&](bool with_caret = true) {
        vx::view::EditWidget* w = docs.active_widget();
        const vx::view::Point caret = with_caret ? w->model().caret_point() : vx::view::Point{};
        return Shown{w->verticalScrollBar()->maximum(),
                     w->verticalScrollBar()->pageStep(),
                     w->verticalScrollBar()->value(),
                     w->horizontalScrollBar()->value(),
                     told ? told->line : 0,
                     told ? told->column : 0,
                     caret.x,
                     caret.y};
    };
    struct Painted : QObject {
        QRegion region;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) region += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    };
    for (const auto& c : cases) {
        Shown result[2];
        for (const bool held : {false, true}) {
            ASSERT_TRUE(docs.open_new());
            settle();
            vx::view::EditWidget* w = docs.active_widget();
            told = docs.snapshot();
            const Shown before = shown(false);
            if (held) docs.hold_updates(true);
            c.edits(docs);
            if (held) {
                EXPECT_EQ(shown(false), before) << c.name << ": nothing moves while held";
                Painted painted;
                w->viewport()->installEventFilter(&painted);
                docs.hold_updates(false);
                settle();
                w->viewport()->removeEventFilter(&painted);
                EXPECT_TRUE(painted.region.contains(w->viewport()->rect())) << c.name;
            }
            settle();
            result[held] = shown();
        }
        EXPECT_EQ(result[1], result[0]) << c.name;
        EXPECT_NE(result[0], Shown{}) << c.name;
    }
}

} // namespace
