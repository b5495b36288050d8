// Projects and tools in the real editor: a command run through the macro library captures
// its output and Next Error goes to the place it names; 21 files opened leave 20 in the
// previous-files list, LASTFILE and FILE2..FILE20 in order; the W option makes a project.
#include "platform/profile/profile.h"
#include "tests/e2e/macro_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

namespace {
using namespace vx::e2e;

TEST(Tools, CapturedRunIsWalkedByNextError) {
    EditorHome home;
    const std::string src = home.work + "/a.c";
    ASSERT_TRUE(write_file(src, "one\ntwo\nthree\n"));
    EditorProcess editor(home, {src});
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    const std::string out = home.config + "/EDOUT";
    // Waited and captured; the name %n is quoted into the command.
    EXPECT_EQ(
        vormacro(home, {"EDRUNCOMMAND", "1", "1", "echo %n.c:3:1: error: boom >&2"}).exit_code, 0);
    ASSERT_TRUE(eventually([&] { return read_file(out) == "a.c:3:1: error: boom\n"; }))
        << read_file(out);
    EXPECT_EQ(read_file(home.config + "/EDTEMP.sh").rfind("exec > '" + out + "' 2>&1\n", 0), 0u);
    ask(home, {"EDSEARCHNEXTERROR"});
    EXPECT_EQ(ask(home, {"EDGETLINENUMBER"}), 3);
    // The shell has ended (a tool still running would make the close ask).
    const std::string children = "/proc/" + std::to_string(editor.pid()) + "/task/" +
                                 std::to_string(editor.pid()) + "/children";
    ASSERT_TRUE(eventually([&] { return read_file(children).empty(); }));
    editor.signal(SIGTERM);
    EXPECT_EQ(editor.wait_exit(), 0) << editor.output();
}

TEST(Tools, TwentyOneFilesLeaveTwentyAtExit) {
    EditorHome home;
    std::vector<std::string> files;
    for (int i = 1; i <= 21; ++i) {
        files.push_back(home.work + "/f" + std::to_string(i) + ".txt");
        ASSERT_TRUE(write_file(files.back(), "x\n"));
    }
    {
        EditorProcess editor(home, files);
        ASSERT_TRUE(editor.wait_ready()) << editor.output();
        editor.signal(SIGTERM);
        ASSERT_EQ(editor.wait_exit(), 0) << editor.output();
    }
    // The last one opened is active: LASTFILE; the 19 before it follow; the first is gone.
    EXPECT_EQ(vx::profile::read_string(home.ini(), "Vorelix", "LASTFILE", "", 4096), files[20]);
    const std::string project = home.config + "/DEFAULT.VPJ";
    for (int n = 2; n <= 20; ++n)
        EXPECT_EQ(
            vx::profile::read_string(project, "PROJECT", "FILE" + std::to_string(n), "", 4096),
            files[static_cast<std::size_t>(21 - n)])
            << n;
}

TEST(Tools, ProjectOptionMakesANewProjectFile) {
    EditorHome home;
    const std::string project = home.work + "/mine.vpj";
    EditorProcess editor(home, {"-W:mine.vpj"});
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    ASSERT_TRUE(eventually([&] { return !read_file(project).empty(); }));
    EXPECT_EQ(vx::profile::read_string(project, "PROJECT", "MAKE", "", 4096), "make");
    EXPECT_EQ(vx::profile::read_string(project, "PROJECT", "ERRORSTYLE", "", 4096), "7");
    editor.signal(SIGTERM);
    EXPECT_EQ(editor.wait_exit(), 0) << editor.output();
    EXPECT_EQ(vx::profile::read_string(home.ini(), "Vorelix", "PROJECT", "", 4096), project);
}

} // namespace
