// vodiff's command line: the composite and the item list on standard output, exit status
// 0/1/2, the Blanks setting as default, and messages on standard error.
#include "compare/cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {
using namespace vx::compare;

// Gives each test its own directory and settings home, and runs the command line inside the test
// process with both outputs collected in strings.
struct CompareCli : ::testing::Test {
    std::string root;
    std::string out, err;
    CommandIo io{[this](std::string_view s) {
                     out += s;
                     return true;
                 },
                 [this](std::string_view s) { err += s; }};
    CompareCli() {
        std::string t = ::testing::TempDir() + "vx_cli_XXXXXX";
        // mkdtemp fills in the X's in place, so it needs a writable buffer. The home directory set
        // next does not exist yet, so defaults apply until a test puts home/VORELIX.INI there.
        root = ::mkdtemp(t.data());
        ::setenv("VORELIX_HOME", (root + "/home").c_str(), 1);
    }
    ~CompareCli() override {
        ::unsetenv("VORELIX_HOME");
        std::system(("rm -rf '" + root + "'").c_str());
    }
    // Writes root/rel, replacing an existing file, and returns its full path.
    std::string put(const std::string& rel, const std::string& content) {
        std::string path = root + "/" + rel;
        // Creates each parent in turn, for "L/s/b.c" first L and then L/s. Results are ignored
        // since a directory may exist from an earlier call.
        for (std::size_t i = root.size() + 1; i < path.size(); ++i)
            if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0700);
        // The temporary stream closes at the end of this statement, so the content is in the file
        // before run() reads it. Binary mode keeps every byte.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    int run(std::vector<std::string> args) {
        // Cleared so that the checks see the latest run only.
        out.clear();
        err.clear();
        return run_command_line(args, io);
    }
};

// With Blanks on, "y z" and "yz" are the same line, and the composite shows the right file's text.
// The last line of c has no line feed, yet its row is written with one.
TEST_F(CompareCli, CompositeWithExitStatus) {
    std::string a = put("a", "x\ny z\n"), b = put("b", "x\nyz\n"), c = put("c", "x\nw");
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
    } cases[] = {
        {{"--composite", a, a}, 0, "    x\n    y z\n"},
        {{"--composite", "--blanks", "1", a, b}, 0, "    x\n    yz\n"},
        {{"--blanks", "0", "--composite", a, b}, 1, "    x\n <! y z\n !> yz\n"},
        {{"--composite", a, c}, 1, "    x\n <! y z\n !> w\n"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(run(k.args), k.status) << k.args.back();
        EXPECT_EQ(out, k.out);
        EXPECT_EQ(err, "");
    }
}

TEST_F(CompareCli, OptionsDefaultToTheSettings) {
    std::string a = put("a", "a b\n"), b = put("b", "ab\n");
    EXPECT_EQ(run({"--composite", a, b}), 0) << "Blanks defaults to 1";
    put("home/VORELIX.INI", "[Bivista]\nBlanks=0\n");
    EXPECT_EQ(run({"--composite", a, b}), 1);
    // The option on the command line wins over the setting in the file.
    EXPECT_EQ(run({"--composite", "--blanks", "1", a, b}), 0);
    // Refine: repeated lines with two deleted. Refined, only those lines are marked.
    std::string l, r;
    for (int i = 0; i < 24; ++i) {
        l += i % 2 ? "}\n" : "{\n";
        if (i != 5 && i != 16) r += i % 2 ? "}\n" : "{\n";
    }
    std::string x = put("x", l), y = put("y", r);
    // Both change markers, " <! " and " !> ", hold one '!', and the files hold none, so this
    // counts marked lines.
    auto marked = [&] { return std::count(out.begin(), out.end(), '!'); };
    EXPECT_EQ(run({"--composite", x, y}), 1);
    EXPECT_EQ(marked(), 2);
    EXPECT_EQ(run({"--composite", "--refine", "0", x, y}), 1);
    // The unrefined count is not pinned to a number; it only has to exceed 2 and to come out the
    // same through the setting below.
    const auto plain = marked();
    EXPECT_GT(plain, 2);
    // put() replaces the whole file, so Blanks=0 has to be repeated.
    put("home/VORELIX.INI", "[Bivista]\nBlanks=0\nRefine=0\n");
    EXPECT_EQ(run({"--composite", x, y}), 1);
    EXPECT_EQ(marked(), plain);
}

TEST_F(CompareCli, DirsListsTagsAndVerdicts) {
    put("L/a.c", "1\n");
    put("L/s/b.c", "1\n");
    put("R/s/b.c", "1\n");
    EXPECT_EQ(run({"--dirs", root + "/L", root + "/R"}), 1);
    EXPECT_EQ(out, "./a.c\tonly in " + root + "/L\n./s/b.c\tidentical\n");
    EXPECT_EQ(run({"--dirs", root + "/R", root + "/R"}), 0);
    EXPECT_EQ(out, "./s/b.c\tidentical\n");
}

// Names match by exact case, so Makefile and makefile are two entries, and the list is in byte
// order with capitals first. The differing .hidden files stay out until asked for.
TEST_F(CompareCli, DirsVerdictsAndStatusOnRealTrees) {
    put("L/same", "abc\n");
    put("L/edited", "abc\n");
    put("L/Makefile", "all:\n");
    put("L/.hidden", "1\n");
    put("R/same", "abc\n");
    put("R/edited", "abd\n");
    put("R/makefile", "all:\n");
    put("R/.hidden", "2\n");
    EXPECT_EQ(run({"--dirs", root + "/L", root + "/R"}), 1);
    EXPECT_EQ(out, "./Makefile\tonly in " + root +
                       "/L\n./edited\tcontents differ\n"
                       "./makefile\tonly in " +
                       root + "/R\n./same\tidentical\n");
    EXPECT_EQ(err, "");
    EXPECT_EQ(run({"--dirs", "--hidden", "1", root + "/L", root + "/R"}), 1);
    // The expected line is 26 characters long, and '.' sorts before letters, so it comes first.
    EXPECT_EQ(out.substr(0, 26), "./.hidden\tcontents differ\n");
    put("home/VORELIX.INI", "[Bivista]\nHidden=1\n");
    EXPECT_EQ(run({"--dirs", root + "/L", root + "/R"}), 1);
    EXPECT_EQ(out.substr(0, 9), "./.hidden");
    // A link cycle: listed as far as it goes, then trouble with its name.
    ASSERT_EQ(::symlink(".", (root + "/R/loop").c_str()), 0);
    // Trouble outranks the differences, which alone would give 1, but the list is still written.
    EXPECT_EQ(run({"--dirs", root + "/L", root + "/R"}), 2);
    EXPECT_NE(out.find("./same\tidentical\n"), std::string::npos);
    EXPECT_EQ(err, "vodiff: Cannot read " + root + "/R/loop: Too many levels of symbolic links\n");
}

TEST_F(CompareCli, AnUnreadableDirectoryIsTrouble) {
    // Root passes permission checks, so the modes set below would have no effect.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every directory";
    put("L/locked/x", "1\n");
    put("R/locked/x", "1\n");
    ASSERT_EQ(::chmod((root + "/L/locked").c_str(), 0), 0);
    EXPECT_EQ(run({"--dirs", root + "/L", root + "/R"}), 2);
    ::chmod((root + "/L/locked").c_str(), 0700);
    EXPECT_EQ(err, "vodiff: Cannot read " + root + "/L/locked: Permission denied\n");
    put("L/locked/x", "1\n");
    ASSERT_EQ(::chmod((root + "/L/locked/x").c_str(), 0), 0);
    EXPECT_EQ(run({"--dirs", root + "/L", root + "/R"}), 2);
    EXPECT_EQ(err, "vodiff: Cannot read " + root + "/L/locked/x: Permission denied\n");
}

TEST_F(CompareCli, TheEmptyDeviceAndBinaryFiles) {
    std::string a = put("a", "x\ny\n");
    // The length is given because a plain literal would end at the NUL byte.
    std::string bin1 = put("b1", std::string("P\0Q\n", 4)),
                bin2 = put("b2", std::string("P\0R\n", 4));
    EXPECT_EQ(run({"--composite", "/dev/null", a}), 1);
    EXPECT_EQ(out, " !> x\n !> y\n");
    EXPECT_EQ(run({"--composite", a, "/dev/null"}), 1);
    EXPECT_EQ(out, " <! x\n <! y\n");
    EXPECT_EQ(run({"--composite", bin1, bin2}), 1);
    EXPECT_EQ(out, "binary files differ\n");
    EXPECT_EQ(run({"--composite", bin1, bin1}), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

TEST_F(CompareCli, TroubleIsStatusTwoWithAMessage) {
    std::string a = put("a", "x\n");
    ::mkdir((root + "/D").c_str(), 0700);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--composite", a, root + "/none"}, "vodiff: Couldn't find " + root + "/none\n"},
        {{"--dirs", root + "/nodir/", root + "/D"}, "vodiff: Couldn't find " + root + "/nodir/\n"},
        {{"--composite", root + "/D", root + "/D"},
         "vodiff: --composite needs a file on at least one side\n"},
        {{"--composite", "--blanks", "2", a, a}, "vodiff: unknown or incomplete option --blanks\n"},
        {{"--composite", a}, ""},
        {{"--composite", "-x", a, a}, "vodiff: unknown or incomplete option -x\n"},
        {{"--composite", "--refine", a, a}, "vodiff: unknown or incomplete option --refine\n"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(run(k.args), kExitTrouble) << k.message;
        EXPECT_EQ(out, "");
        // Compares the start of the message only, so further text may follow it.
        EXPECT_EQ(err.substr(0, k.message.size()), k.message);
    }
}

// Runs the built program as a separate process, which inherits VORELIX_HOME and so uses the same
// test settings.
TEST_F(CompareCli, TheProgramExitsWithTheStatus) {
    std::string a = put("a", "x\n"), b = put("b", "y\n");
    std::string vodiff = std::string(VX_BIN_DIR) + "/vodiff";
    if (::access(vodiff.c_str(), X_OK) != 0) GTEST_SKIP() << "vodiff not built";
    auto status = [&](const std::string& args) {
        int rc = std::system((vodiff + " " + args + " >/dev/null 2>&1").c_str());
        // system() returns a wait status, not an exit code. A program killed by a signal gives -1,
        // which matches no expected status.
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    };
    EXPECT_EQ(status("--composite '" + a + "' '" + a + "'"), 0);
    EXPECT_EQ(status("--composite '" + a + "' '" + b + "'"), 1);
    EXPECT_EQ(status("--composite '" + a + "' '" + root + "/none'"), 2);
    // A full disk: trouble, said on standard error.
    std::string errors = root + "/errors";
    // Writes to /dev/full fail with ENOSPC. The files must differ, so that there is output to
    // write; a lost error would show as status 1.
    int rc = std::system(
        (vodiff + " --composite '" + a + "' '" + b + "' >/dev/full 2>'" + errors + "'").c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 2);
    std::ifstream in(errors);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(said, "vodiff: write error: No space left on device\n");
    EXPECT_EQ(status("--bogus"), 2);
}

} // namespace
