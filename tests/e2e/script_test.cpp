// Scripts run by the real editor: a recorded-form script with a Lua loop and a macro call,
// an error that leaves the editor answering, a script stopped by a request, keyword help.
#include "tests/e2e/macro_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {
using namespace vx::e2e;
using namespace std::chrono_literals;

constexpr const char* kHeader = ";\r\n; MACRO script recorded by Vorelix\r\n;\r\n;\r\n";

TEST(Script, RecordedScriptWithLoopAndMacroSavesExactBytes) {
    EditorHome home;
    const std::string doc = home.work + "/notes.txt";
    ASSERT_TRUE(write_file(doc, "first\n"));
    ASSERT_TRUE(write_file(home.config + "/MACRO1.MAC", "vOrInsString('[one]')\r\n"));
    ASSERT_TRUE(write_file(home.work + "/edit.mac",
                           std::string(kHeader) + "wFileOpen(\"" + doc + "\")\r\n" +
                               "VORENDOFFILE()\r\n"
                               "for i = 1, 3 do\r\n"
                               "  vOrNewLine()\r\n"
                               "  vOrInsString('row ' .. i)\r\n"
                               "end\r\n"
                               "vOrNewLine()\r\n"
                               "wcallmacro(\"1\")\r\n"
                               "vOrInsString(\"q\"\"\\n\")\r\n" // literal: q""\n
                               "wFileSave()\r\n"
                               "wFileExit()\r\n"));
    EditorProcess editor(home, {"-M", "edit.mac"});
    EXPECT_EQ(editor.wait_exit(), 0) << editor.output();
    EXPECT_EQ(read_file(doc), "first\nrow 1\nrow 2\nrow 3\n[one]q\"\"\\n\n");
}

// A macro run is a batch job: it does not find the last session's files open (its Save As
// onto one of them would be refused and its exit would wait on the question), and it leaves
// their list for the next ordinary start.
TEST(Script, AMacroRunNeitherReopensNorRewritesTheLastSessionsFiles) {
    EditorHome home;
    const std::string out = home.work + "/out.txt";
    ASSERT_TRUE(write_file(out, "old\n"));
    const std::string list = "[Open Files]\nFILE1=" + out + "\nLINE1=1\nACTIVE=1\n";
    ASSERT_TRUE(write_file(home.ini(), "[Vorelix]\nREOPENALL=1\n" + list));
    ASSERT_TRUE(write_file(home.work + "/make.mac",
                           std::string(kHeader) + "wFileNew()\r\nvOrInsString('new')\r\n" +
                               "wFileSaveAs(\"" + out + "\")\r\nwFileExit()\r\n"));
    EditorProcess editor(home, {"-M", "make.mac"});
    EXPECT_EQ(editor.wait_exit(), 0) << editor.output();
    EXPECT_EQ(read_file(out), "new\n");
    EXPECT_NE(read_file(home.ini()).find(list), std::string::npos) << read_file(home.ini());
}

class RunningEditor : public ::testing::Test {
  protected:
    void SetUp() override {
        editor_ = std::make_unique<EditorProcess>(home_, std::vector<std::string>{});
        ASSERT_TRUE(editor_->wait_ready()) << editor_->output();
    }
    void TearDown() override {
        if (editor_ && editor_->running()) editor_->signal(SIGKILL);
    }
    // A second start hands the M option to the running editor.
    void run_macro(const std::string& name, const std::string& text) {
        ASSERT_TRUE(write_file(home_.work + "/" + name, text));
        EditorProcess second(home_, {"-M", name});
        EXPECT_EQ(second.wait_exit(), 0) << second.output();
    }
    EditorHome home_;
    std::unique_ptr<EditorProcess> editor_;
};

TEST_F(RunningEditor, ErrorEndsTheScriptAndTheEditorAnswers) {
    run_macro("bad.mac", "wFileNew()\r\nvOrInsString('ok')\r\n\r\nvOrInsStrng('x')\r\n"
                         "vOrInsString('never')\r\n");
    EXPECT_TRUE(eventually([&] { return ask(home_, {"EDGETCOLUMNNUMBER"}) == 3; }));
    EXPECT_EQ(ask(home_, {"EDGETLINENUMBER"}), 1);
    EXPECT_TRUE(editor_->running());
}

TEST_F(RunningEditor, RequestStopsAnEndlessScript) {
    run_macro("loop.mac", "wFileNew()\r\nwhile true do vOrHome() end\r\n");
    ASSERT_TRUE(eventually([&] { return ask(home_, {"EDGETLINENUMBER"}) == 1; }));
    // The script is still running: a request that changes something stops it first.
    const auto start = std::chrono::steady_clock::now();
    ask(home_, {"EDEDITINSERTSTRING", "after"});
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_TRUE(eventually([&] { return ask(home_, {"EDGETCOLUMNNUMBER"}) == 6; }));
    ask(home_, {"EDEDITINSERTSTRING", "!"}); // no script moves the caret any more
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(ask(home_, {"EDGETCOLUMNNUMBER"}), 7);
}

TEST_F(RunningEditor, KeywordHelpOpensTheManualText) {
    const std::string source = home_.work + "/hello.c";
    ASSERT_TRUE(write_file(source, "int main(void) { printf(\"hi\"); }\n"));
    ask(home_, {"EDFILEOPEN", source});
    ask(home_, {"EDEDITGOTOCOLUMN", "20"});
    ask(home_, {"EDHELPKEYWORD"});
    ASSERT_TRUE(eventually([&] {
        MacroResult r = vormacro(home_, {"EDGETWINDOWNAME", "64"});
        return r.line(1) == "printf";
    }));
    // The manual's text, plain, in a read-only window.
    ask(home_, {"EDEDITBEGINNINGOFFILE"});
    EXPECT_EQ(ask(home_, {"EDSEARCHFIND", "8", "#include <stdio.h>"}), 1);
    ask(home_, {"EDEDITBEGINNINGOFFILE"});
    EXPECT_EQ(ask(home_, {"EDSEARCHFIND", "8", "\b"}), 0);
    vormacro(home_, {"EDEDITINSERTSTRING", "x"}); // refused: the window is read-only
    EXPECT_EQ(ask(home_, {"EDGETMODIFIEDSTATUS"}), 0);
}

} // namespace
