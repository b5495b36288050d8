// The toolbar on the real editor: its place written back to DOCK and TOOLBAR at exit, and a
// button added and removed through vormacro that sends its command when clicked.
#include "tests/e2e/macro_client.h"
#include "tests/e2e/xvfb_display.h"

#include "platform/profile/profile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {
using namespace vx::e2e;

std::string key(const EditorHome& home, const char* name) {
    return vx::profile::read_string(home.ini(), "Vorelix", name, "?", 128);
}

// Starts the editor on `ini` (offscreen) and closes it normally.
void run_and_close(const EditorHome& home, const std::string& ini) {
    write_file(home.ini(), ini);
    EditorProcess editor(home, {});
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    editor.signal(SIGTERM);
    ASSERT_EQ(editor.wait_exit(), 0) << editor.output();
}

TEST(Toolbar, UnusableRectangleDocksAtTheDockSideAndExitWritesIt) {
    EditorHome home;
    run_and_close(home, "[Vorelix]\nDOCK=bottom\nTOOLBAR=-10,20,0,100\n");
    EXPECT_EQ(key(home, "DOCK"), "BOTTOM");
    EXPECT_EQ(key(home, "TOOLBAR"), "0,0,0,0");
}

TEST(Toolbar, FloatingRectangleComesBackAfterARestart) {
    EditorHome home;
    run_and_close(home, "[Vorelix]\nDOCK=LEFT\nTOOLBAR=200,150,900,190\n");
    const std::string first = key(home, "TOOLBAR");
    EXPECT_EQ(first.rfind("200,150,900,", 0), 0u) << first;
    EXPECT_EQ(key(home, "DOCK"), "LEFT") << "floating leaves DOCK as it was";
    EditorProcess again(home, {});
    ASSERT_TRUE(again.wait_ready()) << again.output();
    again.signal(SIGTERM);
    ASSERT_EQ(again.wait_exit(), 0);
    EXPECT_EQ(key(home, "TOOLBAR"), first);
}

TEST(Toolbar, HiddenToolbarWritesNothing) {
    EditorHome home;
    run_and_close(home, "[Vorelix]\nCONTROLBAR=0\nDOCK=RIGHT\nTOOLBAR=1,2,3,4\n");
    EXPECT_EQ(key(home, "DOCK"), "RIGHT");
    EXPECT_EQ(key(home, "TOOLBAR"), "1,2,3,4");
    EXPECT_EQ(key(home, "CONTROLBAR"), "0");
}

// Under Xvfb: a floating toolbar at a known place; the button added first on it is clicked.
TEST(Toolbar, ButtonAddedByVormacroSendsItsCommandAndGoesByItsCommandId) {
    XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    EditorHome home;
    const std::string ini =
        "[Vorelix]\nX=0\nY=300\nWIDTH=600\nHEIGHT=300\nTOOLBAR=100,100,900,140\n";
    const std::vector<std::string> env = x.environment();
    auto toolbar_visible = [&] {
        std::string out;
        return x.xdotool({"search", "--onlyvisible", "--name", "^Toolbar$"}, &out) && !out.empty();
    };
    auto click_first = [&] {
        // Right of the floating window's own title strip, on the first button.
        x.xdotool({"mousemove", "140", "120", "click", "1"});
        ask(home, {"EDGETLINENUMBER"});
    };

    // Command 5206 shows or hides the toolbar: a click on the new first button hides it.
    write_file(home.ini(), ini);
    {
        EditorProcess editor(home, {}, {}, env);
        ASSERT_TRUE(editor.wait_ready()) << editor.output();
        ASSERT_TRUE(x.wait_for_window("^Toolbar$"));
        ASSERT_EQ(vormacro(home, {"EDADDBUTTON", "47", "5206", "0"}).exit_code, 0);
        ask(home, {"EDGETLINENUMBER"}); // the posted request has run once a later one answers
        for (int i = 0; i < 50 && toolbar_visible(); ++i)
            click_first();
        EXPECT_FALSE(toolbar_visible()) << "the added button ran command 5206";
        editor.signal(SIGTERM);
        ASSERT_EQ(editor.wait_exit(), 0) << editor.output();
    }
    EXPECT_EQ(key(home, "CONTROLBAR"), "0");

    // Removed again by its CommandId, the first button is New once more.
    write_file(home.ini(), ini);
    EditorProcess second(home, {}, {}, env);
    ASSERT_TRUE(second.wait_ready()) << second.output();
    ASSERT_TRUE(x.wait_for_window("^Toolbar$"));
    ASSERT_EQ(vormacro(home, {"EDADDBUTTON", "47", "5206", "0"}).exit_code, 0);
    ASSERT_EQ(vormacro(home, {"EDDELETEBUTTON", "5206", "0"}).exit_code, 0);
    ask(home, {"EDGETLINENUMBER"});
    auto window_name = [&] { return vormacro(home, {"EDGETWINDOWNAME", "64"}).line(1); };
    for (int i = 0; i < 50 && window_name().empty(); ++i)
        click_first();
    EXPECT_EQ(window_name(), "UNTITLED");
    EXPECT_TRUE(toolbar_visible());
    second.signal(SIGTERM);
    second.wait_exit();
}

} // namespace
