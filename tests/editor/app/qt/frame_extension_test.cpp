// The extension library in the frame: its menus in place of the built-in ones, its commands,
// status help, menu states, accelerator table and right-button procedure, and its end.
#include "editor/app/qt/extension_part.h"
#include "editor/app/qt/frame_window.h"
#include "editor/keys/virtual_keys.h"
#include "editor/resources/texts.h"
#include "editor/view/qt/edit_widget.h"
#include "platform/host/fake_host.h"
#include "tests/support/qt_test_app.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace vx::app {
namespace {

namespace fs = std::filesystem;

// The texts keep their "&" marks and their order on the bar, so a comparison checks both as well
// as the names.
QStringList titles(FrameWindow& f) {
    QStringList out;
    for (QAction* a : f.menuBar()->actions())
        out << a->text();
    return out;
}

// Null when no title matches; item() accepts that, so the two calls can be nested.
QMenu* popup(FrameWindow& f, const QString& title) {
    for (QAction* a : f.menuBar()->actions())
        if (a->text() == title) return a->menu();
    return nullptr;
}

// Looks at the menu's direct entries only, not inside submenus. An action without data reads as 0,
// so 0 is no use as an id here.
QAction* item(QMenu* m, int id) {
    for (QAction* a : m ? m->actions() : QList<QAction*>{})
        if (a->data().toInt() == id) return a;
    return nullptr;
}

// Makes the QApplication from a constructor, so that a fixture can have it ready before its widget
// members are built.
struct AppFirst {
    AppFirst() { vx::testing::qt_app(); }
};

// The mode in VX_TEST_EXT steers the test library. It belongs to the whole process, so the
// destructor removes it before the next test.
struct FrameExtension : ::testing::Test {
    ~FrameExtension() override { ::unsetenv("VX_TEST_EXT"); }

    // The built library `built` as vo_ext.so in a directory of its own, loaded.
    void load(const char* built, const char* mode = "") {
        ::setenv("VX_TEST_EXT", mode, 1);
        // The builds share the file name vo_ext.so, so each gets a directory named after it. The
        // mode is set before loading because some tests check what happens during the load itself.
        const std::string at = dir.file(built);
        fs::create_directories(at);
        fs::copy_file(std::string(VX_BUILD_DIR) + "/" + built + "/vo_ext.so", at + "/vo_ext.so",
                      fs::copy_options::overwrite_existing);
        extension.load({at});
    }

    // Members are built in the order they are declared, so this must stay above the frame: Qt
    // needs the application before any widget.
    AppFirst app_first;
    vx::testing::TempDir dir;
    FakeHost host;
    CommandRouter router;
    FrameWindow frame{router};
    // Declared last and so destroyed first, while the frame and router it was given still exist.
    ExtensionPart extension{frame, router};
};

TEST_F(FrameExtension, TheSampleReplacesBothMenusAndRunsItsOwnCommands) {
    frame.resize(800, 600);
    frame.show();
    load("ext-sample");
    ASSERT_TRUE(extension.loaded());
    EXPECT_TRUE(host.boxes.empty());
    // The short menu is replaced by the load itself; no attach call is needed.
    EXPECT_EQ(titles(frame), (QStringList{"&File", "Sa&mple", "&Help"}));
    QAction* count = item(popup(frame, "Sa&mple"), 1524);
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isEnabled()) << "the library's commands are routed to it";
    count->trigger();
    count->trigger();
    // Two triggers of 1524 came before, so the reply is 2.
    EXPECT_EQ(frame.perform(1525), 2u) << "the command's reply is the library's answer";
    // No pointer moves in the test, so the signal is emitted by hand to bring up the help text.
    emit popup(frame, "Sa&mple")->hovered(count);
    EXPECT_EQ(frame.status_text(), "Counts this command's uses");

    frame.attach_full_menu();
    EXPECT_EQ(titles(frame),
              (QStringList{"&File", "&Edit", "&Search", "&Window", "Sa&mple", "&Help"}));
    auto* w = frame.client()->addSubWindow(new QLabel("doc"));
    w->setWindowTitle("/src/a.c");
    w->show();
    QMenu* window = popup(frame, "&Window");
    // The window list is checked after this signal, which stands in for opening the popup.
    emit window->aboutToShow();
    EXPECT_EQ(window->actions().back()->text(), "&1 /src/a.c") << "the window popup lists them";
}

TEST_F(FrameExtension, WithoutTheGoAheadTheBuiltInFullMenuStaysAndTheShortMenuIsTaken) {
    load("ext-test", "u");
    // The two menus are decided separately: in this mode the full one stays built in while the
    // short one comes from the library.
    frame.attach_full_menu();
    EXPECT_EQ(titles(frame).front(), "&File");
    EXPECT_EQ(titles(frame).size(), 6);
    frame.attach_short_menu();
    EXPECT_EQ(titles(frame), (QStringList{"&Start"}));
}

TEST_F(FrameExtension, AMenuThatCannotBeReadIsToldAndTheBuiltInOneUsed) {
    load("ext-test", "b");
    // An assertion that ends the test, since the next line reads the first box.
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, vx::format_text(3983, "2", "the item has no script"));
    frame.attach_full_menu();
    EXPECT_EQ(titles(frame).front(), "&File");
}

TEST_F(FrameExtension, ALibraryWithoutTheEntryIsToldAndIgnored) {
    load("ext-no_entry");
    EXPECT_FALSE(extension.loaded());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("VO_ExtensionProc"), std::string::npos);
    // The built-in short menu is still on the bar after the failed load.
    EXPECT_EQ(titles(frame), (QStringList{"&File", "&Help"}));
    EXPECT_FALSE(router.enabled(1524));
}

TEST_F(FrameExtension, MenuStatesSetByTheLibraryAreLeftAlone) {
    // The handler makes 5001 enabled by the editor's own rule, so the greyed state further down
    // can come only from the library.
    router.set_handler(5001, [](std::intptr_t) {}); // New would be enabled by the editor
    load("ext-test", "");
    frame.attach_full_menu();
    frame.update_menu_states();
    EXPECT_TRUE(item(popup(frame, "&Tools"), 5001)->isEnabled());
    ::setenv("VX_TEST_EXT", "s", 1);
    // The mode changed after the load, and this second pass picks up the new state without loading
    // again.
    frame.update_menu_states();
    EXPECT_FALSE(item(popup(frame, "&Tools"), 5001)->isEnabled());
    EXPECT_TRUE(frame.menu_item_greyed(5001)) << "a key finds it greyed too";
    EXPECT_EQ(frame.perform(1524, 5), 1005u) << "the command's value reaches the library";
}

TEST_F(FrameExtension, AcceleratorTableAndRightButtonGoToTheLibrary) {
    load("ext-test", "kr");
    const std::optional<keys::KeyTable> table = extension.accelerators();
    ASSERT_TRUE(table);
    // The press of F12 without modifiers is found at index 0, and the entry there carries command
    // 1524.
    EXPECT_EQ(table->find_press(keys::vk::F12, 0), 0);
    EXPECT_EQ((*table)[0].command, 1524);
    ::setenv("VX_TEST_EXT", "", 1);
    // The table is asked for anew on each call, so the changed mode shows at once.
    EXPECT_FALSE(extension.accelerators()) << "0: the built-in table";
}

TEST_F(FrameExtension, TheLibraryHearsTheEndAndItsCommandsGoWithIt) {
    const std::string log = dir.file("log");
    ::setenv("VX_TEST_EXT_LOG", log.c_str(), 1);
    // The log's name is set before the load and cleared by the test itself, as the fixture removes
    // only VX_TEST_EXT.
    load("ext-test");
    // Checked before the unload so that the later false shows a change.
    EXPECT_TRUE(router.enabled(1524));
    // Called by hand rather than left to the destructor, so that the log and the router can still
    // be checked.
    extension.unload();
    ::unsetenv("VX_TEST_EXT_LOG");
    EXPECT_TRUE(fs::exists(log));
    EXPECT_FALSE(router.enabled(1524));
    EXPECT_FALSE(extension.loaded());
}

} // namespace
} // namespace vx::app
