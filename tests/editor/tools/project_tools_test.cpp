// The project tools end to end without a screen: real gcc, make and python runs captured,
// then walked with Next and Previous Error; the save question, the busy flag, Stop.
#include "editor/resources/texts.h"
#include "editor/tools/project_tools.h"
#include "platform/host/fake_host.h"
#include "tests/editor/core/file_fixture.h"
#include "tests/editor/tools/fake_workspace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace vx::tools {
namespace {

using Place = std::pair<std::string, std::int64_t>;

class Tools : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test::make_temp_dir("tools");
        ToolPaths p{dir_, dir_, dir_ + "/EDOUT", std::string()};
        tools_ = std::make_unique<ProjectTools>(ws_, ui_, files_, p);
        tools_->project().directory = dir_;
    }
    void open(const std::string& name, bool modified = false) {
        ws_.windows_list.push_back({dir_ + "/" + name, modified});
    }
    // Runs a tool started from the menu to its end and answers the Compile Complete dialog.
    void run(ToolKind k, const std::string& command) {
        tools_->project().command[tool_slot(k)] = command;
        ui_.choices.push_back(CompleteChoice::Analyze);
        ASSERT_TRUE(tools_->run_tool(k));
        ui_.run_until_idle();
        ASSERT_EQ(ui_.completed.size(), 1u);
    }
    // Every further Next Error until the end of the listing.
    std::vector<Place> walk_rest() {
        for (int i = 0; i < 100; ++i) {
            const std::size_t before = ws_.statuses.size();
            tools_->next_error();
            if (ws_.statuses.size() > before && ws_.statuses.back() == text(kAtBottomText)) break;
        }
        return ws_.shown;
    }
    // The places gcc's own lines name, in order ("file:line:col: kind:").
    std::vector<Place> gcc_places(const std::string& base) {
        std::vector<Place> out;
        std::istringstream in(test::read_bytes(dir_ + "/EDOUT"));
        const std::regex re(R"(^([^ :][^:]*):([0-9]+):([0-9]+:)? (error|warning|note):.*)");
        std::smatch m;
        for (std::string line; std::getline(in, line);)
            if (std::regex_match(line, m, re))
                out.emplace_back(m[1].str()[0] == '/' ? m[1].str() : base + "/" + m[1].str(),
                                 std::stoll(m[2].str()));
        return out;
    }

    FakeHost host_;
    test::FakeWorkspace ws_;
    test::FakeUi ui_;
    core::PreviousFiles files_;
    std::string dir_;
    std::unique_ptr<ProjectTools> tools_;
};

TEST_F(Tools, GccErrorsAreWalkedInOrderThenBack) {
    test::write_bytes(dir_ + "/inc.h", "int helper(int v);\nunknown_t thing;\n");
    test::write_bytes(dir_ + "/main.c", "#include \"inc.h\"\nint main(void)\n{\n\tint unused;\n"
                                        "\treturn helper(x) + nothing();\n}\n");
    open("main.c");
    run(ToolKind::Compile, "cc -c -Wall %f -o /dev/null");
    EXPECT_NE(ui_.completed[0], 0);
    const std::vector<Place> expected = gcc_places(dir_);
    ASSERT_GE(expected.size(), 4u); // the header's error, the two in main.c, the warning
    EXPECT_EQ(walk_rest(), expected);
    // Previous goes back one place; at the first it says so.
    tools_->next_error();
    tools_->next_error();
    tools_->previous_error();
    EXPECT_EQ(ws_.shown.back(), expected[0]);
    tools_->previous_error();
    EXPECT_EQ(ws_.statuses.back(), text(kAtTopText));
    // The batch file captures both streams of the command as written.
    const std::string script = test::read_bytes(dir_ + "/EDTEMP.sh");
    EXPECT_EQ(script.substr(0, script.find('\n')), "exec > '" + dir_ + "/EDOUT' 2>&1");
    EXPECT_NE(script.find("cc -c -Wall " + dir_ + "/main.c -o /dev/null"), std::string::npos);
    EXPECT_EQ(ws_.closed, std::vector<std::string>{dir_ + "/EDOUT"}); // before the run
}

TEST_F(Tools, MakeInASubdirectoryLandsInItsFiles) {
    ::mkdir((dir_ + "/sub").c_str(), 0700);
    test::write_bytes(dir_ + "/Makefile", "all:\n\t$(MAKE) -C sub\n");
    test::write_bytes(dir_ + "/sub/Makefile", "a.o: a.c\n\tcc -c a.c\n");
    test::write_bytes(dir_ + "/sub/a.c", "int f(void) { return y; }\n");
    test::write_bytes(dir_ + "/a.c", "x\n"); // a file of the same name at the top stays unvisited
    open("a.c");
    run(ToolKind::Make, "make");
    ASSERT_FALSE(ws_.shown.empty());
    EXPECT_EQ(ws_.shown[0], Place(dir_ + "/sub/a.c", 1));
}

TEST_F(Tools, PythonTracebackLandsOnItsLines) {
    test::write_bytes(dir_ + "/p.py", "def f():\n    raise ValueError('bad')\n\nf()\n");
    open("p.py");
    tools_->project().error_style = 8;
    apply_preset(tools_->project(), 8, "", "", "");
    tools_->project_changed();
    tools_->project().capture[tool_slot(ToolKind::Execute)] = true;
    run(ToolKind::Execute, "python3 %f");
    EXPECT_EQ(walk_rest(), (std::vector<Place>{{dir_ + "/p.py", 4}, {dir_ + "/p.py", 2}}));
}

TEST_F(Tools, SaveQuestionCancelStopsTheRun) {
    open("a.c", true);
    open("b.c", true);
    tools_->project().command[tool_slot(ToolKind::Make)] = "true";
    host_.box_answers = {BoxResult::Yes, BoxResult::Cancel};
    EXPECT_FALSE(tools_->run_tool(ToolKind::Make));
    ASSERT_EQ(host_.boxes.size(), 2u);
    EXPECT_EQ(host_.boxes[1].text, "Save " + dir_ + "/b.c before running Make?");
    EXPECT_EQ(ws_.saved, std::vector<std::string>{dir_ + "/a.c"});
    EXPECT_FALSE(tools_->running());
    struct stat st {};
    EXPECT_NE(::stat((dir_ + "/EDTEMP.sh").c_str(), &st), 0); // nothing ran
    // Without the question every modified document is saved.
    tools_->project().prompt = false;
    EXPECT_TRUE(tools_->run_tool(ToolKind::Make));
    EXPECT_EQ(ws_.saved.back(), dir_ + "/b.c");
    ui_.run_until_idle();
}

TEST_F(Tools, BusyRefusesAndStopEndsTheRun) {
    open("a.c");
    tools_->project().save_files = false;
    tools_->set_run_capture(true);
    ASSERT_TRUE(tools_->run_command("sleep 30", true, false, kCommandVerbText, true));
    EXPECT_TRUE(tools_->busy());
    EXPECT_NE(tools_->running_text().find("sleep 30"), std::string::npos);
    tools_->project().command[tool_slot(ToolKind::Make)] = "true";
    EXPECT_FALSE(tools_->run_tool(ToolKind::Make)); // refused at once
    EXPECT_EQ(host_.statuses.back(), text(tool_text::Busy));
    EXPECT_TRUE(tools_->stop());
    EXPECT_FALSE(tools_->running());
    EXPECT_FALSE(tools_->stop());
    EXPECT_TRUE(ui_.completed.empty()); // a stopped run shows no dialog
}

// A run without capture shows its output in a terminal. With none named and none found, the
// program still starts, and the status line says where its output went (nowhere to see).
TEST_F(Tools, ARunWithoutATerminalSaysSo) {
    const std::string empty = dir_ + "/nobin";
    ::mkdir(empty.c_str(), 0700);
    const char* path = std::getenv("PATH");
    const std::string saved_path = path ? path : "";
    ::setenv("PATH", empty.c_str(), 1);
    open("a.c");
    tools_->project().save_files = false;
    tools_->project().capture[tool_slot(ToolKind::Execute)] = false;
    tools_->project().command[tool_slot(ToolKind::Execute)] = ": > " + dir_ + "/ran";
    // No TERMINAL setting.
    ProjectTools unset(ws_, ui_, files_, {dir_, dir_, dir_ + "/EDOUT", std::nullopt});
    unset.project() = tools_->project();
    const bool started = unset.run_tool(ToolKind::Execute);
    const std::vector<std::string> statuses = host_.statuses;
    // An empty TERMINAL setting asks for no terminal: nothing to say.
    host_.statuses.clear();
    const bool plain_started = tools_->run_tool(ToolKind::Execute);
    ::setenv("PATH", saved_path.c_str(), 1);
    EXPECT_TRUE(started);
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), format_text(tool_text::NoTerminal, ": > " + dir_ + "/ran"));
    EXPECT_TRUE(plain_started);
    EXPECT_TRUE(host_.statuses.empty());
    struct stat st {};
    for (int i = 0; i < 500 && ::stat((dir_ + "/ran").c_str(), &st) != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(::stat((dir_ + "/ran").c_str(), &st), 0);
}

TEST_F(Tools, RequestsThatCannotRun) {
    tools_->project().command[tool_slot(ToolKind::Make)] = "make";
    EXPECT_FALSE(tools_->run_tool(ToolKind::Make)); // no document window
    open("a.c");
    tools_->project().command[tool_slot(ToolKind::Debug)] = "";
    EXPECT_FALSE(tools_->run_tool(ToolKind::Debug));
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].text, text(212));
    EXPECT_FALSE(tools_->view_output()); // nothing captured yet
    EXPECT_EQ(host_.boxes.back().text, "Can't open the file '" + dir_ + "/EDOUT'");
    // A waited script run returns after the program ended, its output ready to walk.
    tools_->project().save_files = false;
    test::write_bytes(dir_ + "/a.c", "x\n");
    ASSERT_TRUE(tools_->run_command("echo a.c:1:1: error: x", true, true, kCommandVerbText, true));
    EXPECT_FALSE(tools_->running());
    // A window on the output follows it while it grows.
    ASSERT_FALSE(ws_.followed.empty());
    EXPECT_EQ(ws_.followed.back(), dir_ + "/EDOUT");
    tools_->next_error();
    ASSERT_EQ(ws_.shown.size(), 1u);
    EXPECT_EQ(ws_.shown.back(), Place(dir_ + "/a.c", 1));
}

} // namespace
} // namespace vx::tools
