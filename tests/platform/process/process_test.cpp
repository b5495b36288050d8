// Starting, stopping and waiting for programs: no shell between argv and the child, process
// groups, reaping.
#include "platform/process/process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {
using namespace vx::process;
using namespace std::chrono_literals;

struct TempDir {
    std::string path;
    TempDir() {
        // mkdtemp writes the chosen name over the X's, so it needs a buffer it can change.
        std::string tmpl = ::testing::TempDir() + "vx_process_XXXXXX";
        path = ::mkdtemp(tmpl.data());
    }
    ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gone, or a zombie waiting for a parent that is not us (a container's init may not reap).
bool gone(int pid) {
    // Signal 0 delivers nothing and only tests whether the process exists. A grandchild cannot be
    // waited for from here, so this is the way to ask.
    if (::kill(pid, 0) != 0) return true;
    std::string stat = read_file("/proc/" + std::to_string(pid) + "/stat");
    // The program name stands in parentheses and may contain ')' itself, so the last one is
    // searched for. The state letter is two places on: in "42 (sleep) Z 1" the ')' is at 9 and the
    // 'Z' at 11.
    std::size_t paren = stat.rfind(')');
    return paren != std::string::npos && stat.size() > paren + 2 && stat[paren + 2] == 'Z';
}

TEST(Process, ArgumentsReachTheChildUnchangedWithoutAShell) {
    TempDir dir;
    const std::vector<std::string> words = {"two words",   "\"double\"", "'single'", "$HOME",
                                            "*",           "a;b",        "`id`",     "",
                                            "back\\slash", "tab\there"};
    // printf repeats its format for each argument, so ten words must give ten bracketed lines. A
    // word that was split, expanded or dropped would change the output, and the empty word shows
    // as "[]".
    std::vector<std::string> argv = {"printf", "[%s]\n"};
    argv.insert(argv.end(), words.begin(), words.end());
    StartOptions opt;
    opt.output_file = dir.path + "/out";
    Started s = start(argv, opt);
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(wait(s.pid), 0);
    std::string expected;
    for (const std::string& w : words)
        expected += "[" + w + "]\n";
    EXPECT_EQ(read_file(opt.output_file), expected);
}

TEST(Process, RunsInItsDirectoryWithBothStreamsInTheOutputFile) {
    TempDir dir;
    std::string work = dir.path + "/work dir";
    ASSERT_EQ(::mkdir(work.c_str(), 0700), 0);
    StartOptions opt;
    opt.working_dir = work;
    opt.output_file = dir.path + "/EDOUT";
    // With no input to read, the script's `read` fails at once and "no-input" is echoed; otherwise
    // it could wait on the terminal of whoever runs the tests.
    opt.null_input = true;
    { std::ofstream(opt.output_file) << "old output that must not survive\n"; }
    Started s = start_shell("pwd; echo to-stderr >&2; read line || echo no-input; exit 3", opt);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(wait(s.pid), 3);
    // The old text is gone, so the file is emptied at the start, and the two streams appear in the
    // order they were written.
    EXPECT_EQ(read_file(opt.output_file), work + "\nto-stderr\nno-input\n");
}

TEST(Process, StartFailuresGiveTheErrorAndRunNothing) {
    TempDir dir;
    EXPECT_EQ(start({}).error, EINVAL);
    // A program that cannot be found is reported by start() itself as an error number, not later
    // as an exit status.
    Started missing = start({"vx-no-such-program-anywhere"});
    EXPECT_FALSE(missing.ok());
    EXPECT_EQ(missing.error, ENOENT);
    StartOptions bad_dir;
    bad_dir.working_dir = dir.path + "/missing";
    bad_dir.output_file = dir.path + "/out";
    // The program exists here, so the failure can only come from the working directory; the next
    // case does the same for the output file.
    Started s = start({"true"}, bad_dir);
    EXPECT_FALSE(s.ok());
    EXPECT_NE(s.error, 0);
    StartOptions bad_out;
    bad_out.output_file = dir.path + "/missing/out";
    EXPECT_FALSE(start({"true"}, bad_out).ok());
}

TEST(Process, ShellQuotingKeepsAWordOneWord) {
    TempDir dir;
    // The single quote is the hard part, as it would end a single-quoted word. Without quoting,
    // $(echo no) and the backticks would be run.
    std::string name = "it's a \"file\"; $(echo no) `x`";
    StartOptions opt;
    opt.output_file = dir.path + "/out";
    Started s = start_shell("printf '[%s]' " + shell_quote(name), opt);
    ASSERT_TRUE(s.ok());
    EXPECT_EQ(wait(s.pid), 0);
    EXPECT_EQ(read_file(opt.output_file), "[" + name + "]");
}

TEST(Process, IsRunningTurnsFalseAfterExitAndTheChildIsReaped) {
    Started s = start({"sleep", "0.2"});
    ASSERT_TRUE(s.ok());
    EXPECT_TRUE(is_running(s.pid));
    // Waits at most 500 times 10 ms, about 5 s, instead of trusting one fixed sleep.
    for (int i = 0; i < 500 && is_running(s.pid); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(is_running(s.pid));
    // wait() has not been called yet, so is_running() must have reaped the child itself.
    EXPECT_NE(::access(("/proc/" + std::to_string(s.pid)).c_str(), F_OK), 0); // no zombie
    EXPECT_EQ(wait(s.pid), 0); // the status was kept for the waiter
    EXPECT_FALSE(wait(s.pid)); // and is given once
    EXPECT_FALSE(wait(1));     // not our child
    EXPECT_FALSE(is_running(0));
}

TEST(Process, StopEndsTheWholeGroupEvenWhenSigtermIsIgnored) {
    TempDir dir;
    // An ignored signal stays ignored across exec, so in the second case sleep ignores SIGTERM as
    // well as the shell. stop() then has to go beyond SIGTERM once its 300 ms are over.
    struct Case {
        const char* what;
        std::string script;
    } cases[] = {
        {"plain child and grandchild", "sleep 60 & echo $! > '" + dir.path + "/gc'; wait"},
        {"both ignore SIGTERM", "trap '' TERM; sleep 60 & echo $! > '" + dir.path + "/gc'; wait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::unlink((dir.path + "/gc").c_str());
        Started s = start_shell(c.script);
        ASSERT_TRUE(s.ok());
        int grandchild = 0;
        // A missing or still empty file reads as 0, so this waits until the shell has written the
        // pid. The file of the previous case was removed first, or its old pid would be taken.
        for (int i = 0; i < 500 && grandchild == 0; ++i) {
            std::this_thread::sleep_for(10ms);
            grandchild = std::atoi(read_file(dir.path + "/gc").c_str());
        }
        ASSERT_GT(grandchild, 0);
        EXPECT_TRUE(stop(s.pid, 300ms));
        EXPECT_FALSE(is_running(s.pid));
        // The grandchild passes to another parent when the shell dies, so its end may show a
        // little later than that of the shell.
        for (int i = 0; i < 200 && !gone(grandchild); ++i)
            std::this_thread::sleep_for(10ms);
        EXPECT_TRUE(gone(grandchild));
        EXPECT_NE(::access(("/proc/" + std::to_string(s.pid)).c_str(), F_OK), 0); // reaped
    }
}

TEST(Process, WaitKeepsCallingBackAndReturnsTheStatus) {
    Started s = start_shell("sleep 0.2; exit 7");
    ASSERT_TRUE(s.ok());
    int calls = 0;
    EXPECT_EQ(wait(
                  s.pid, [&] { ++calls; }, 5ms),
              7);
    // Some 40 calls fit into 200 ms at 5 ms each; the low bound leaves room for a busy machine.
    EXPECT_GT(calls, 3);

    // The callback may stop what is waited for; the status then tells of the signal.
    Started t = start({"sleep", "60"});
    ASSERT_TRUE(t.ok());
    int ticks = 0;
    // stop() runs inside wait() for the same child, so whichever of them collects the status, the
    // outer wait() must still return it.
    std::optional<ExitStatus> st = wait(t.pid, [&] {
        if (++ticks == 3) stop(t.pid, 1000ms);
    });
    // An end by signal is given as 128 plus its number, as shells do: 143 for SIGTERM.
    EXPECT_EQ(st, 128 + SIGTERM);
}

} // namespace
