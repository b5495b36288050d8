// The macro recorder round trip on the real editor under Xvfb: a recording started by a
// script, a text with quotes, a backslash and a pasted CR LF inserted by another program, a
// Find and a Change made in their dialogs, a save; the save dialog's default name accepted;
// MACRO1.MAC played with -M on a fresh copy of the file gives the same bytes.
#include "tests/e2e/macro_client.h"
#include "tests/e2e/xvfb_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {
using namespace vx::e2e;
using namespace std::chrono_literals;

template <class F> bool eventually(F done, std::chrono::milliseconds limit = 15s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(50ms);
    }
    return done();
}

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Recorder, RecordedSessionPlaysBackToTheSameBytes) {
    XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    EditorHome home;
    const std::string doc = home.work + "/notes.txt";
    const std::string original = "alpha beta\ngamma beta\nend\n";
    ASSERT_TRUE(write_file(doc, original));
    // The Change dialog opens with change all on and confirm off: Enter runs it through.
    ASSERT_TRUE(write_file(home.ini(), "[Vorelix]\nX=0\nY=0\nWIDTH=800\nHEIGHT=500\nCASE=1\n"
                                       "REGULAR=0\nCONFIRM=0\nCHANGEALL=1\nBACKWARDS=0\n"));
    const std::vector<std::string> env = x.environment();
    EditorProcess editor(home, {}, {}, env);
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    auto second_start = [&](const std::string& name, const std::string& script) {
        ASSERT_TRUE(write_file(home.work + "/" + name, script));
        EditorProcess second(home, {"-M", name}, {}, env);
        EXPECT_EQ(second.wait_exit(), 0) << second.output();
    };

    second_start("start.mac", "wrecord()\r\nwFileOpen('" + doc + "')\r\n");
    ASSERT_TRUE(eventually([&] {
        return vormacro(home, {"EDGETWINDOWNAME", "260"}).line(1) == doc;
    }));
    ask(home, {"EDEDITINSERTSTRING", "say \"hi\" \\ there\r\nnext: "});
    // Find "gamma" forward in its dialog, then change every "beta" after it.
    ASSERT_TRUE(x.answer_window("^Vorelix", "ctrl+f"));
    ASSERT_TRUE(x.wait_for_window("^Find$"));
    x.xdotool({"type", "--delay", "20", "gamma"});
    ASSERT_TRUE(x.answer_window("^Find$", "Return"));
    ASSERT_TRUE(eventually([&] { return ask(home, {"EDGETLINENUMBER"}) == 3; }));
    ASSERT_TRUE(x.answer_window("^Vorelix", "ctrl+h"));
    ASSERT_TRUE(x.wait_for_window("^Replace$"));
    x.xdotool({"type", "--delay", "20", "beta"});
    x.xdotool({"key", "Tab"});
    x.xdotool({"type", "--delay", "20", "BETA"});
    ASSERT_TRUE(x.answer_window("^Replace$", "Return"));
    ask(home, {"EDFILESAVE"});
    const std::string recorded = read_file(doc);
    EXPECT_EQ(recorded, "say \"hi\" \\ there\nnext: alpha beta\ngamma BETA\nend\n");

    // Stop: the save dialog offers MACRO1.MAC in the configuration directory.
    second_start("stop.mac", "wrecord()\r\n");
    ASSERT_TRUE(x.wait_for_window("^Save Recorded Macro As$"));
    ASSERT_TRUE(x.answer_window("^Save Recorded Macro As$", "Return"));
    const std::string macro = home.config + "/MACRO1.MAC";
    ASSERT_TRUE(eventually([&] { return contains(read_file(macro), "wFileSave()"); }));
    const std::string text = read_file(macro);
    EXPECT_EQ(text.rfind(";\r\n; MACRO script recorded by Vorelix\r\n;\r\n;\r\n", 0), 0u) << text;
    EXPECT_TRUE(contains(text, "wFileOpen(\"" + doc + "\")\r\n")) << text;
    EXPECT_TRUE(contains(text, "vOrInsString('say \"hi\" \\\\ there\\r\\nnext: ')\r\n")) << text;
    EXPECT_TRUE(contains(text, "wFind(\"gamma\",\"1\",\"1\")\r\n")) << text;
    EXPECT_TRUE(contains(text, "wChange(\"beta\",\"BETA\",\"1\",\"1\",\"1\")\r\n")) << text;
    editor.signal(SIGTERM);
    ASSERT_EQ(editor.wait_exit(), 0) << editor.output();

    // A fresh copy at the same path, the macro played by a new editor that does not open the
    // file again at its old caret line first.
    ASSERT_TRUE(write_file(doc, original));
    ASSERT_TRUE(write_file(home.ini(), "[Vorelix]\nREOPENALL=0\nCASE=0\nCONFIRM=1\nCHANGEALL=0\n"));
    EditorProcess player(home, {"-M", macro});
    ASSERT_TRUE(player.wait_ready()) << player.output();
    EXPECT_TRUE(eventually([&] { return read_file(doc) == recorded; })) << read_file(doc);
    player.signal(SIGTERM);
    EXPECT_EQ(player.wait_exit(), 0);
}

} // namespace
