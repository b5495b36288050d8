// The editor's command line as a Unix user meets it: --help, --version, an unknown option,
// "--" before names that look like options, +LINE, and --wait as git's editor.
#include "tests/e2e/macro_client.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <thread>

namespace {
using namespace vx::e2e;

// Each process has to end by itself, so the test waits for its exit and not for readiness. A lone
// "-dash.txt" counts as an option, not as a file name, and gives status 2.
TEST(CommandLine, HelpVersionAndUnknownOptionsAnswerWithoutStartingAnything) {
    EditorHome home;
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string text;
    };
    for (const Case& c : {Case{{"--help"}, 0, "Usage: vorelix"}, Case{{"--version"}, 0, "vorelix "},
                          Case{{"-dash.txt"}, 2, "unknown option '-dash.txt'"}}) {
        EditorProcess p(home, c.args);
        EXPECT_EQ(p.wait_exit(), c.code) << c.args[0];
        EXPECT_NE(p.output().find(c.text), std::string::npos) << p.output();
    }
}

TEST(CommandLine, NamesAfterTheDoubleDashAndPlusLineOpenAsFiles) {
    EditorHome home;
    ASSERT_TRUE(write_file(home.work + "/-m", "not a macro\n"));
    ASSERT_TRUE(write_file(home.work + "/-x.c", "one\ntwo\nthree\n"));
    EditorProcess editor(home, {"--", "-m", "-x.c"});
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    // Both names open and the last one given is the current window; its name is reported with the
    // full path although it was passed as a relative one.
    EXPECT_EQ(vormacro(home, {"EDGETWINDOWNAME", "512"}).line(1), home.work + "/-x.c");
    // A second start hands +LINE over as the line to go to.
    EditorProcess second(home, {"+3", "--", "-x.c"});
    // The second process shares the home, so it hands its file to the running editor and ends.
    // Waiting for that exit first makes sure the hand-over is done before the line is asked for,
    // and the answer comes from the first editor.
    EXPECT_EQ(second.wait_exit(), 0) << second.output();
    EXPECT_EQ(ask(home, {"EDGETLINENUMBER"}), 3);
    editor.signal(SIGTERM);
    EXPECT_EQ(editor.wait_exit(), 0);
}

TEST(CommandLine, WaitReturnsWhenTheFilesWindowClosesAndFailsWhenTheEditorDies) {
    EditorHome home;
    const std::string msg = home.work + "/COMMIT_EDITMSG";
    ASSERT_TRUE(write_file(msg, "\n# Please enter the commit message\n"));
    EditorProcess editor(home, {});
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    EditorProcess waiting(home, {"--wait", "COMMIT_EDITMSG"});
    // Polls up to 100 times with 50 ms between, about five seconds plus the time of the queries.
    // The text below goes to the current window, so it must not be sent before the message file is
    // that window.
    for (int i = 0; i < 100 && vormacro(home, {"EDGETWINDOWNAME", "512"}).line(1) != msg; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The loop also ends when its tries run out, so the name is checked once more.
    ASSERT_EQ(vormacro(home, {"EDGETWINDOWNAME", "512"}).line(1), msg);
    // The caret is at the start of the file, whose first line is empty, so the text fills that
    // line and the comment line stays below it.
    ask(home, {"EDEDITINSERTSTRING", "Fix the frobnicator"});
    ask(home, {"EDFILESAVE"});
    // Saving alone must not end the wait; closing the window does.
    EXPECT_TRUE(waiting.running()) << "the window is still open";
    ask(home, {"EDWINDOWCLOSE"});
    EXPECT_EQ(waiting.wait_exit(), 0) << waiting.output();
    EXPECT_EQ(read_file(msg), "Fix the frobnicator\n# Please enter the commit message\n");

    // An editor that dies under a wait ends it with status 1.
    EditorProcess again(home, {"--wait", "COMMIT_EDITMSG"});
    // The window has to be open again before the kill, so that the waiting process is really in
    // its wait when the editor dies.
    for (int i = 0; i < 100 && vormacro(home, {"EDGETWINDOWNAME", "512"}).line(1) != msg; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // SIGKILL cannot be caught, so the editor has no chance to report the end; the waiting process
    // has to notice it by itself.
    editor.signal(SIGKILL);
    EXPECT_EQ(again.wait_exit(), 1) << again.output();
}

} // namespace

namespace {
using namespace vx::e2e;

// vodiff and vormacro answer --help and --version on standard output and name an unknown
// option on standard error.
TEST(CommandLine, TheOtherProgramsKnowHelpVersionAndUnknownOptions) {
    // Output and errors are kept apart, as the test checks which stream a text goes to. The status
    // for an unknown option differs by program: 2 for vodiff, 64 for vormacro.
    struct Case {
        std::string program, arg;
        int code;
        std::string out, err;
    };
    const std::string bin = VX_BIN_DIR;
    for (const Case& c : {Case{"vodiff", "--help", 0, "usage: vodiff", ""},
                          Case{"vodiff", "--version", 0, "vodiff ", ""},
                          Case{"vodiff", "--bogus", 2, "", "unknown option '--bogus'"},
                          Case{"vormacro", "--help", 0, "usage: vormacro", ""},
                          Case{"vormacro", "--version", 0, "vormacro ", ""},
                          Case{"vormacro", "--bogus", 64, "", "unknown option '--bogus'"}}) {
        // The cases share these two files; the shell's > empties them at each run, so no text of
        // an earlier case is left over.
        const std::string out = ::testing::TempDir() + "vx_cli_out", err = out + ".err";
        const std::string cmd = "QT_QPA_PLATFORM=offscreen '" + bin + "/" + c.program + "' " +
                                c.arg + " > '" + out + "' 2> '" + err + "'";
        const int st = std::system(cmd.c_str());
        // std::system returns a wait status, from which the exit code has to be extracted.
        EXPECT_EQ(WEXITSTATUS(st), c.code) << c.program << " " << c.arg;
        EXPECT_NE(read_file(out).find(c.out), std::string::npos) << c.program << " " << c.arg;
        EXPECT_NE(read_file(err).find(c.err), std::string::npos) << c.program << " " << c.arg;
    }
}

} // namespace

namespace {
using namespace vx::e2e;

// git's editor: `git commit` with GIT_EDITOR="vorelix --wait" takes the message typed into the
// running editor and saved, and waits until its window has closed.
TEST(CommandLine, GitCommitWaitsForTheEditorAndTakesItsMessage) {
    if (std::system("command -v git > /dev/null") != 0) GTEST_SKIP() << "no git";
    EditorHome home;
    const std::string repo = home.work + "/repo";
    // The identity is given on the command line, so the commit does not depend on the git
    // configuration of the machine.
    const std::string git = "cd '" + repo + "' && git -c user.name=t -c user.email=t@example ";
    ASSERT_EQ(
        std::system(("git init -q '" + repo + "' && echo hi > '" + repo + "/f' && " + git + "add f")
                        .c_str()),
        0);
    EditorProcess editor(home, {});
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    std::vector<std::string> env = home.environment();
    std::string prefix;
    // git starts the editor itself, outside EditorProcess, so the variables that lead to this
    // test's home and running editor are picked out and exported to it. The quotes keep paths with
    // spaces whole.
    for (const std::string& e : env)
        if (e.rfind("VORELIX_HOME=", 0) == 0 || e.rfind("XDG_RUNTIME_DIR=", 0) == 0 ||
            e.rfind("QT_QPA_PLATFORM=", 0) == 0)
            prefix += "'" + e + "' ";
    const std::string done = home.root + "/git.done";
    // Runs in the background, since the commit cannot end until this test has typed, saved and
    // closed. The status of git goes to the `done` file, which is written only after the commit
    // has ended.
    const std::string cmd = "(" + git + "-c core.editor=\"" + editor_program() +
                            " --wait\" commit -q; echo $? > '" + done + "') > /dev/null 2>&1 &";
    // This 0 says only that the shell started the job; git's own status is read from `done`
    // further down.
    ASSERT_EQ(std::system(("export " + prefix + "; " + cmd).c_str()), 0);
    const std::string msg = repo + "/.git/COMMIT_EDITMSG";
    for (int i = 0; i < 100 && vormacro(home, {"EDGETWINDOWNAME", "512"}).line(1) != msg; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(vormacro(home, {"EDGETWINDOWNAME", "512"}).line(1), msg);
    ask(home, {"EDEDITINSERTSTRING", "Message typed in the editor"});
    ask(home, {"EDFILESAVE"});
    // Gives a git that wrongly stops waiting after the save time to end and write its status.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(read_file(done), "") << "git waits while the window is open";
    ask(home, {"EDWINDOWCLOSE"});
    // After the close git still has to finish the commit, so its status is polled for, again about
    // five seconds.
    for (int i = 0; i < 100 && read_file(done).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(read_file(done), "0\n");
    const std::string log = home.root + "/log.txt";
    // %s prints only the subject line, so the comparison shows that the typed text became the
    // subject.
    ASSERT_EQ(std::system(("cd '" + repo + "' && git log --format=%s > '" + log + "'").c_str()), 0);
    EXPECT_EQ(read_file(log), "Message typed in the editor\n");
}

} // namespace
