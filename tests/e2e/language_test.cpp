// The example language file shipped beside the program, chosen by a German locale: the menu
// bar is German, so Alt+D opens "&Datei" and N is its "&Neu".
#include "tests/e2e/macro_client.h"
#include "tests/e2e/xvfb_display.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {
using namespace vx::e2e;

TEST(Language, AGermanLocaleGivesTheGermanMenus) {
    XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    EditorHome home;
    write_file(home.ini(), "[Vorelix]\nX=0\nY=0\nWIDTH=600\nHEIGHT=300\n");
    std::vector<std::string> env = x.environment();
    env.insert(env.end(), {"LC_ALL=de_DE.UTF-8", "LC_MESSAGES=", "LANG=de_DE.UTF-8"});
    EditorProcess editor(home, {}, {}, env);
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    ASSERT_TRUE(x.wait_for_window("^Vorelix$"));
    auto window_name = [&] { return vormacro(home, {"EDGETWINDOWNAME", "64"}).line(1); };
    // Without a window manager a click makes the frame the active window that keys reach.
    for (int i = 0; i < 50 && window_name().empty(); ++i)
        x.xdotool({"mousemove", "300", "200", "click", "1", "key", "alt+d", "key", "n"});
    EXPECT_FALSE(window_name().empty()) << "Datei > Neu opened a document";
    editor.signal(SIGTERM);
    editor.wait_exit();
}

} // namespace
