// The macro recorder round trip on the real editor under Xvfb: a recording started by a
// script, a text with quotes, a backslash and a pasted CR LF inserted by another program, a
// Find and a Change made in their dialogs, a save; the save dialog's default name accepted;
// MACRO1.MAC played with -M on a fresh copy of the file gives the same bytes.
#include "tests/e2e/macro_client.h"
#include "tests/e2e/xvfb_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

namespace {
using namespace vx::e2e;
using namespace std::chrono_literals;

bool contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One recorded session on a file, under Xvfb: recording started by a script and the file
// opened, `edit` run, the file saved; the recording stopped and saved under the name the
// dialog offers; then the macro played with -M by a new editor on a fresh copy of the file.
struct RoundTrip {
    std::string recorded; // the file after recording
    std::string played;   // the file after playing the macro
    std::string macro;    // MACRO1.MAC
};

RoundTrip record_and_play(const XvfbDisplay& x, const std::string& before, const std::string& ini,
                          const std::function<void(const EditorHome&)>& edit) {
    RoundTrip out;
    EditorHome home;
    const std::string doc = home.work + "/notes.txt";
    EXPECT_TRUE(write_file(doc, before));
    EXPECT_TRUE(write_file(home.ini(), "[Vorelix]\nX=0\nY=0\nWIDTH=800\nHEIGHT=500\n" + ini));
    const std::vector<std::string> env = x.environment();
    EditorProcess editor(home, {}, {}, env);
    if (!editor.wait_ready()) {
        ADD_FAILURE() << editor.output();
        return out;
    }
    auto second_start = [&](const std::string& name, const std::string& script) {
        EXPECT_TRUE(write_file(home.work + "/" + name, script));
        EditorProcess second(home, {"-M", name}, {}, env);
        EXPECT_EQ(second.wait_exit(), 0) << second.output();
    };
    second_start("start.mac", "wrecord()\r\nwFileOpen('" + doc + "')\r\n");
    EXPECT_TRUE(eventually([&] {
        return vormacro(home, {"EDGETWINDOWNAME", "260"}).line(1) == doc;
    }));
    edit(home);
    ask(home, {"EDFILESAVE"});
    out.recorded = read_file(doc);

    second_start("stop.mac", "wrecord()\r\n");
    EXPECT_TRUE(x.wait_for_window("^Save Recorded Macro As$"));
    EXPECT_TRUE(x.answer_window("^Save Recorded Macro As$", "Return"));
    const std::string macro = home.config + "/MACRO1.MAC";
    EXPECT_TRUE(eventually([&] { return contains(read_file(macro), "wFileSave()"); }));
    out.macro = read_file(macro);
    editor.signal(SIGTERM);
    EXPECT_EQ(editor.wait_exit(), 0) << editor.output();

    // A new editor that neither reopens the file at its old caret line nor has the options
    // the recording was made with.
    EXPECT_TRUE(write_file(doc, before));
    EXPECT_TRUE(write_file(home.ini(), "[Vorelix]\nREOPENALL=0\nCASE=0\nCONFIRM=1\nCHANGEALL=0\n"));
    EditorProcess player(home, {"-M", macro});
    EXPECT_TRUE(player.wait_ready()) << player.output();
    eventually([&] { return read_file(doc) == out.recorded; });
    out.played = read_file(doc);
    player.signal(SIGTERM);
    EXPECT_EQ(player.wait_exit(), 0);
    return out;
}

TEST(Recorder, DialogsAndAQuotedTextRecordAndPlayBackToTheSameBytes) {
    XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    // The Change dialog opens with change all on and confirm off: Enter runs it through.
    const RoundTrip r = record_and_play(
        x, "alpha beta\ngamma beta\nend\n", "CASE=1\nREGULAR=0\nCONFIRM=0\nCHANGEALL=1\n",
        [&](const EditorHome& home) {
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
        });
    EXPECT_EQ(r.recorded, "say \"hi\" \\ there\nnext: alpha beta\ngamma BETA\nend\n");
    EXPECT_EQ(r.played, r.recorded);
    EXPECT_EQ(r.macro.rfind(";\r\n; MACRO script recorded by Vorelix\r\n;\r\n;\r\n", 0), 0u);
    EXPECT_TRUE(contains(r.macro, "/notes.txt\")\r\n")) << r.macro; // wFileOpen, full path
    EXPECT_TRUE(contains(r.macro, "vOrInsString('say \"hi\" \\\\ there\\r\\nnext: ')\r\n"))
        << r.macro;
    EXPECT_TRUE(contains(r.macro, "wFind(\"gamma\",\"1\",\"1\")\r\n")) << r.macro;
    EXPECT_TRUE(contains(r.macro, "wChange(\"beta\",\"BETA\",\"1\",\"1\",\"1\")\r\n")) << r.macro;
}

TEST(Recorder, EditSessionsPlayBackToTheSameBytes) {
    XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    struct Session {
        const char* name;
        const char* before;
        const char* after; // the file after recording
        std::function<void(const EditorHome&)> edit;
    };
    auto type = [&](const EditorHome& home, const std::string& keys, long column) {
        x.xdotool({"type", "--delay", "20", keys});
        ASSERT_TRUE(eventually([&] { return ask(home, {"EDGETCOLUMNNUMBER"}) == column; }));
    };
    auto press = [&](const char* key) { ASSERT_TRUE(x.answer_window("^Vorelix", key)); };
    const Session sessions[] = {
        {"typing with auto-indent", "int main() {\n}\n", "int main() {\n    x = 1;\n    y;\n}\n",
         [&](const EditorHome& home) {
             ask(home, {"EDEDITENDOFLINE"});
             press("Return");
             type(home, "    x = 1;", 11);
             press("Return");
             type(home, "y;", 7);
         }},
        {"go to line, cut and paste", "one\ntwo\nthree\n", "two\none\nthree\n",
         [&](const EditorHome& home) {
             ask(home, {"EDEDITGOTOLINE", "2"});
             ask(home, {"EDEDITSTARTSELECTION"});
             ask(home, {"EDEDITDOWNLINE"});
             ask(home, {"EDEDITENDSELECTION"});
             ask(home, {"EDEDITCUT"});
             ask(home, {"EDEDITBEGINNINGOFFILE"});
             ask(home, {"EDEDITPASTE"});
         }},
        {"column block", "abcdef\nghijkl\nmnopqr\n", "adef\ngjkl\nmpqr\n",
         [&](const EditorHome& home) {
             ask(home, {"EDEDITGOTOCOLUMN", "2"});
             ask(home, {"EDEDITSETCOLUMNBLOCK"});
             ask(home, {"EDEDITSTARTSELECTION"});
             ask(home, {"EDEDITRIGHT"});
             ask(home, {"EDEDITRIGHT"});
             ask(home, {"EDEDITDOWNLINE"});
             ask(home, {"EDEDITDOWNLINE"});
             ask(home, {"EDEDITENDSELECTION"});
             ask(home, {"EDEDITCUT"});
         }},
        {"cut line", "keep\ndrop\nlast\n", "drop\nkeep\nlast\n",
         [&](const EditorHome& home) {
             ask(home, {"EDEDITGOTOLINE", "2"});
             ask(home, {"EDEDITCUT"}); // nothing selected: the line
             ask(home, {"EDEDITBEGINNINGOFFILE"});
             ask(home, {"EDEDITPASTE"});
         }},
    };
    for (const Session& s : sessions) {
        SCOPED_TRACE(s.name);
        const RoundTrip r = record_and_play(x, s.before, "", s.edit);
        EXPECT_EQ(r.recorded, s.after);
        EXPECT_EQ(r.played, r.recorded) << r.macro;
    }
}

} // namespace
