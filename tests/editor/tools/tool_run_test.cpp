// Running tools: placeholders and their quoting, the capturing script run by the real shell,
// the terminal's command line, and the run state with its process group.
#include "editor/tools/tool_run.h"
#include "tests/editor/core/file_fixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

namespace vx::tools {
namespace {

TEST(Placeholders, ExpandAndDrop) {
    const std::optional<std::string> f = std::string("/src/main.c");
    struct Case {
        const char* command;
        std::optional<std::string> file;
        const char* expected;
    };
    const Case cases[] = {
        {"cc -c %f", f, "cc -c /src/main.c"},
        {"%N.obj %e %E", f, "main.obj c c"},
        {"a%xb%%c%", f, "abc"}, // other conversions and a doubled or last "%" vanish
        {"run %e.", std::string("/src/Makefile"), "run ."},
        {"gdb %n", std::nullopt, "gdb "},
        {"cc %f", std::string("/my dir/it's $x.c"), "cc '/my dir/it'\\''s $x.c'"},
        {"cc \"%f\"", std::string("/d/a\"b$c`.c"), "cc \"/d/a\\\"b\\$c\\`.c\""},
        {"cc '%f'", std::string("/d/it's.c"), "cc '/d/it'\\''s.c'"},
        {"echo \\'%n", std::string("/d/a b.c"), "echo \\''a b'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand_placeholders(c.command, c.file), c.expected) << c.command;
}

class Runs : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = test::make_temp_dir("run"); }
    // Runs the script through ToolRun as the editor does and waits for it.
    std::optional<int> run_script(const std::string& command) {
        const std::string script = dir_ + "/EDTEMP.sh";
        EXPECT_TRUE(write_batch_file(script, batch_script(command, dir_ + "/my out")));
        process::StartOptions o;
        o.working_dir = dir_;
        o.null_input = true;
        ToolRun run;
        EXPECT_TRUE(run.start({"/bin/sh", script}, o, true, true).ok());
        EXPECT_TRUE(run.busy());
        while (!run.poll())
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_FALSE(run.busy());
        return run.exit_status();
    }
    std::string dir_;
};

TEST_F(Runs, ScriptCapturesBothStreamsAndQuotedNamesRunNothing) {
    // A name made to break out of the command stays one argument.
    const std::string evil = dir_ + "/x'; touch pwned; '$(touch pwned2).c";
    const std::string cmd = expand_placeholders("echo %f; echo err >&2 && exit 3 # c", evil);
    EXPECT_EQ(run_script(cmd), 3);
    EXPECT_EQ(test::read_bytes(dir_ + "/my out"), evil + "\nerr\n");
    struct stat st {};
    EXPECT_NE(::stat((dir_ + "/pwned").c_str(), &st), 0);
    EXPECT_NE(::stat((dir_ + "/pwned2").c_str(), &st), 0);
}

TEST_F(Runs, StopEndsTheWholeGroup) {
    ToolRun run;
    process::StartOptions o;
    o.working_dir = dir_;
    ASSERT_TRUE(run.start({"/bin/sh", "-c", "sleep 30 & echo $! > kid; wait"}, o, true, true).ok());
    const std::string kid_file = dir_ + "/kid";
    while (test::read_bytes(kid_file).empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int kid = std::stoi(test::read_bytes(kid_file));
    EXPECT_TRUE(run.stop());
    EXPECT_FALSE(run.running());
    EXPECT_GE(*run.exit_status(), 128);
    // The grandchild went with its group (it may linger as a zombie of init for a moment).
    for (int i = 0; i < 500 && ::kill(kid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_NE(::kill(kid, 0), 0);
}

TEST(Terminal, CommandLines) {
    EXPECT_EQ(split_words("  xterm -T 'my term' -e "),
              (std::vector<std::string>{"xterm", "-T", "my term", "-e"}));
    EXPECT_TRUE(terminal_prefix(std::string()).empty()); // empty setting: start directly
    EXPECT_EQ(terminal_argv({}, "gdb x"), (std::vector<std::string>{"/bin/sh", "-c", "gdb x"}));
    auto argv = terminal_argv({"xterm", "-e"}, "./t # run");
    ASSERT_EQ(argv.size(), 5u);
    EXPECT_EQ(argv[4].rfind("./t # run\n", 0), 0u); // a comment cannot swallow the pause
    EXPECT_EQ(run_time_text(std::chrono::milliseconds(65'500)), "1:05");
    EXPECT_EQ(run_time_text(std::chrono::milliseconds(3'725'000)), "1:02:05");
}

} // namespace
} // namespace vx::tools
