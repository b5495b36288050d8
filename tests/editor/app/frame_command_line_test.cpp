// The command line: the option rule, the one-string form, names and patterns, and the order
// in which a command line is carried out.
#include "editor/app/command_line.h"
#include "editor/app/command_line_run.h"
#include "editor/app/open_files.h"
#include "platform/host/fake_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {
using namespace vx::app;

struct ParseCase {
    std::vector<std::string> args;
    std::vector<std::string> names;
    long line;
    std::optional<std::string> macro, print, project;
};

TEST(CommandLine, OptionsAndNamesFollowTheLinuxRule) {
    const std::vector<ParseCase> cases{
        {{"a.c", "-#:120"}, {"a.c"}, 120, {}, {}, {}},
        {{"-#", "7", "b.c"}, {"b.c"}, 7, {}, {}, {}},                // value in the next word
        {{"/#:9", "/usr/src/x.c"}, {"/usr/src/x.c"}, 9, {}, {}, {}}, // slash option, absolute name
        {{"/m:run.mac", "/P:out.txt", "-w:p.vpj"}, {}, 0, "run.mac", "out.txt", "p.vpj"},
        {{"-x", "-#120", "/#x", "c.c"}, {"/#x", "c.c"}, 0, {}, {}, {}}, // not options
        {{"-#:0", "-#:5"}, {}, 0, {}, {}, {}}, // 0 does nothing; the first one counts
        {{"-#:-3"}, {}, -3, {}, {}, {}},
        {{"my file.c", "-#:2x"}, {"my file.c"}, 2, {}, {}, {}}, // spaces stay in one name
        {{"-M"}, {}, 0, {}, {}, {}},                            // no value at the end
    };
    for (const ParseCase& c : cases) {
        CommandLine got = parse_arguments(c.args);
        SCOPED_TRACE(c.args.front());
        EXPECT_EQ(got.names, c.names);
        EXPECT_EQ(got.line, c.line);
        EXPECT_EQ(got.macro, c.macro);
        EXPECT_EQ(got.print, c.print);
        EXPECT_EQ(got.project, c.project);
    }
}

TEST(CommandLine, OneStringFormSplitsAtSpacesAndKeepsQuotedNames) {
    using V = std::vector<std::string>;
    EXPECT_EQ(split_command_text("a.c  -#:10 b.c"), (V{"a.c", "-#:10", "b.c"}));
    EXPECT_EQ(split_command_text("\"a.c -#:10\""), (V{"a.c", "-#:10"})); // whole line quoted
    EXPECT_EQ(split_command_text("x \"my file.c\" y"), (V{"x", "my file.c", "y"}));
    EXPECT_EQ(split_command_text("x \"open"), (V{"x", "\"open"})); // unclosed quote is a word
    EXPECT_EQ(split_command_text(""), V{});
    EXPECT_EQ(parse_command_text("f.c -# 120").line, 120);
}

TEST(CommandLine, LineValuesAreCappedNotWrapped) {
    EXPECT_EQ(parse_line_value("70000"), 70000);
    EXPECT_GT(parse_line_value("99999999999999999999999"), 1000000000L);
    EXPECT_EQ(parse_line_value("abc"), 0);
}

class CommandLineFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = ::testing::TempDir() + "vx_cmdline_" + std::to_string(::getpid());
        std::filesystem::create_directories(dir + "/sub");
        for (const char* n : {"b.C", "a.C", "c.c", "A.C", "sub/x.c"})
            std::ofstream(dir + "/" + n) << "x";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(CommandLineFiles, PatternsExpandInNameOrderKeepingCase) {
    std::vector<std::string> names{"*.C", "sub/x.c", "none*.q", "/abs/y.c"};
    std::vector<std::string> got = resolve_names(names, dir);
    EXPECT_EQ(got, (std::vector<std::string>{dir + "/A.C", dir + "/a.C", dir + "/b.C",
                                             dir + "/sub/x.c", "/abs/y.c"}));
}

// Records what a command line asked for, in order: of the windows and of the subsystems.
struct FakeTarget : CommandLineTarget, ScriptHost, ProjectHost, Printer {
    std::vector<std::string> calls;
    std::vector<std::string> open_files;
    bool can_print = false;
    std::string last;

    // The subsystems that answer here.
    Subsystems subsystems() {
        Subsystems s;
        s.register_scripts(*this);
        s.register_projects(*this);
        s.register_printer(*this);
        return s;
    }

    bool available() const override { return true; }
    bool load_interpreter() override { return true; }
    void load_menus() override {}
    bool run_macro_file(const std::string& f) override {
        calls.push_back("macro " + f);
        return true;
    }
    bool set_project(const std::string& f) override {
        calls.push_back("project " + f);
        return true;
    }
    bool load_project(const std::string& f) override {
        calls.push_back("load " + f);
        return true;
    }
    void set_run_wait(std::uint32_t) override {}
    void set_run_capture(std::uint32_t) override {}
    bool run_command(std::string_view) override { return false; }
    bool is_open(const std::string& p) override {
        return std::find(open_files.begin(), open_files.end(), p) != open_files.end();
    }
    void bring_to_top(const std::string& p) override { calls.push_back("top " + p); }
    bool open(const std::string& p) override {
        calls.push_back("open " + p);
        open_files.push_back(p);
        return true;
    }
    bool open_missing(const std::string& p) override {
        calls.push_back("new " + p);
        open_files.push_back(p);
        return true;
    }
    bool print_file(const std::string& p) override {
        calls.push_back("print " + p);
        return can_print;
    }
    void request_close() override { calls.push_back("close"); }
    void go_to_line(long n) override { calls.push_back("line " + std::to_string(n)); }
    std::string last_file() override { return last; }
    void set_current_dir(const std::string& d) override { calls.push_back("cd " + d); }
    void reopened(const std::string& p) override { calls.push_back("reopened " + p); }
};

TEST_F(CommandLineFiles, RunsOptionsThenFilesThenTheLine) {
    FakeTarget t;
    t.open_files.push_back(dir + "/c.c");
    std::vector<std::string> args{"-#:10", "*.C", "c.c", "-W:p.vpj", "-M:/m/run.mac"};
    CommandLineOutcome out = run_command_line(parse_arguments(args), dir, t, t.subsystems(), true);
    EXPECT_EQ(out.files, 4);
    EXPECT_FALSE(out.end_program);
    EXPECT_EQ(t.calls,
              (std::vector<std::string>{"macro /m/run.mac", "project " + dir + "/p.vpj",
                                        "open " + dir + "/A.C", "open " + dir + "/a.C",
                                        "open " + dir + "/b.C", "top " + dir + "/c.c", "line 10"}));
}

TEST_F(CommandLineFiles, ReopensTheLastFileOnlyWhenNoFileIsNamedAndAsked) {
    FakeTarget t;
    t.last = dir + "/sub/x.c";
    std::vector<std::string> only_options{"-W:p.vpj"};
    run_command_line(parse_arguments(only_options), dir, t, t.subsystems(), true);
    EXPECT_EQ(t.calls, (std::vector<std::string>{"project " + dir + "/p.vpj", "cd " + dir + "/sub",
                                                 "open " + dir + "/sub/x.c",
                                                 "reopened " + dir + "/sub/x.c"}));
    FakeTarget handed_over;
    handed_over.last = t.last;
    run_command_line(parse_arguments(only_options), dir, handed_over, handed_over.subsystems(),
                     false);
    EXPECT_EQ(handed_over.calls.size(), 1u);
}

// A named file that is not there, in a directory that is, opens as an empty document of
// that name; one in no directory, or a name that is no readable file, is said on the status
// line (text 201) and opens nothing. No box: a hand-off must never wait for a user. The
// reopen step stays quiet about a last file that has gone.
TEST_F(CommandLineFiles, ANamedFileThatIsNotThereOpensEmptyAndAnUnreadableOneIsSaid) {
    struct Refusing : FakeTarget {
        bool open(const std::string& p) override {
            calls.push_back("open " + p);
            return std::filesystem::is_regular_file(p);
        }
    };
    vx::FakeHost host;
    Refusing t;
    std::vector<std::string> args{"c.c", "mian.c", "nodir/x.c", "sub"};
    run_command_line(parse_arguments(args), dir, t, t.subsystems(), true);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(t.calls,
              (std::vector<std::string>{"open " + dir + "/c.c", "open " + dir + "/mian.c",
                                        "new " + dir + "/mian.c", "open " + dir + "/nodir/x.c",
                                        "open " + dir + "/sub"}));
    EXPECT_EQ(host.statuses, (std::vector<std::string>{
                                 dir + "/mian.c is a new file.",
                                 "Can't open the file '" + dir + "/nodir/x.c'",
                                 "Can't open the file '" + dir + "/sub'",
                             }));
    Refusing again;
    again.last = dir + "/gone.c";
    std::vector<std::string> none;
    run_command_line(parse_arguments(none), dir, again, again.subsystems(), true);
    EXPECT_EQ(host.statuses.size(), 3u);
}

TEST_F(CommandLineFiles, PrintingEndsTheProgramAndSkipsTheRest) {
    FakeTarget t;
    t.can_print = true;
    std::vector<std::string> args{"-P:c.c", "a.C", "-#:3"};
    CommandLineOutcome out = run_command_line(parse_arguments(args), dir, t, t.subsystems(), true);
    EXPECT_TRUE(out.end_program);
    EXPECT_EQ(t.calls,
              (std::vector<std::string>{"open " + dir + "/c.c", "print " + dir + "/c.c", "close"}));
    // An open file is not printed; without printing the rest goes on.
    FakeTarget open_already;
    open_already.can_print = true;
    open_already.open_files.push_back(dir + "/c.c");
    out =
        run_command_line(parse_arguments(args), dir, open_already, open_already.subsystems(), true);
    EXPECT_FALSE(out.end_program);
    EXPECT_EQ(open_already.calls.back(), "line 3");
}

// Without scripts, projects or printing built in, their options do nothing and the rest of
// the command line runs: a file to print stays open.
TEST_F(CommandLineFiles, OptionsOfSubsystemsNotThereAreSkipped) {
    FakeTarget t;
    std::vector<std::string> args{"-M:m.mac", "-P:c.c", "-W:p.vpj", "a.C", "-#:3"};
    CommandLineOutcome out = run_command_line(parse_arguments(args), dir, t, Subsystems(), true);
    EXPECT_FALSE(out.end_program);
    EXPECT_EQ(t.calls,
              (std::vector<std::string>{"open " + dir + "/c.c", "open " + dir + "/a.C", "line 3"}));
}

// The files open at the last exit come back in their order, each at its line, the active one
// on top; one that has gone is passed over without a word; a named file, or a second start
// handing over, leaves the list alone; an empty list falls back to the last file.
TEST_F(CommandLineFiles, ReopensEveryFileOfTheLastExitOnlyWhenNoFileIsNamed) {
    vx::FakeHost host;
    OpenFiles last;
    last.files = {
        {dir + "/c.c", 7}, {dir + "/gone.c", 3}, {dir + "/sub/x.c", 1}, {dir + "/a.C", 40}};
    last.active = 2; // sub/x.c
    FakeTarget t;
    t.last = dir + "/b.C";
    std::vector<std::string> none;
    run_command_line(parse_arguments(none), dir, t, t.subsystems(), true, &last);
    EXPECT_EQ(t.calls, (std::vector<std::string>{
                           "open " + dir + "/c.c", "line 7", "open " + dir + "/sub/x.c", "line 1",
                           "open " + dir + "/a.C", "line 40", "top " + dir + "/sub/x.c",
                           "cd " + dir + "/sub", "reopened " + dir + "/sub/x.c"}));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_TRUE(host.statuses.empty());

    FakeTarget named;
    std::vector<std::string> one{"b.C"};
    run_command_line(parse_arguments(one), dir, named, named.subsystems(), true, &last);
    EXPECT_EQ(named.calls, (std::vector<std::string>{"open " + dir + "/b.C"}));

    // The active file gone: the first one reopened comes up; nothing left: the last file.
    OpenFiles all_gone;
    all_gone.files = {{dir + "/gone.c", 3}};
    FakeTarget fallback;
    fallback.last = dir + "/b.C";
    run_command_line(parse_arguments(none), dir, fallback, fallback.subsystems(), true, &all_gone);
    EXPECT_EQ(fallback.calls, (std::vector<std::string>{"cd " + dir, "open " + dir + "/b.C",
                                                        "reopened " + dir + "/b.C"}));
    last.active = 1;
    FakeTarget first_up;
    run_command_line(parse_arguments(none), dir, first_up, first_up.subsystems(), false, &last);
    EXPECT_EQ(first_up.calls[first_up.calls.size() - 3], "top " + dir + "/c.c");
}

TEST_F(CommandLineFiles, TheOpenFilesListSurvivesAWriteAndAShorterListEndsWhereItShould) {
    const std::string ini = dir + "/VORELIX.INI";
    std::ofstream(ini) << "[Vorelix]\nREOPEN=1\n";
    OpenFiles three;
    three.files = {{"/src/a.c", 12}, {"/src/my file.c", 1}, {"/src/z.h", 300}};
    three.active = 1;
    ASSERT_TRUE(write_open_files(ini, three));
    EXPECT_EQ(read_open_files(ini), three);

    OpenFiles one;
    one.files = {{"/src/z.h", 2}};
    ASSERT_TRUE(write_open_files(ini, one));
    EXPECT_EQ(read_open_files(ini), one);
    ASSERT_TRUE(write_open_files(ini, OpenFiles{}));
    EXPECT_TRUE(read_open_files(ini).files.empty());

    // A hand-edited list: a relative name dropped, a bad line read as 1, ACTIVE out of range.
    std::ofstream(ini) << "[Open Files]\nfile1=rel.c\nFILE2=/b.c\nLINE2=-4\nFILE3=/c.c\n"
                          "LINE3=9\nACTIVE=3\nFILE5=/after/gap.c\n";
    const OpenFiles read = read_open_files(ini);
    EXPECT_EQ(read.files, (std::vector<OpenFile>{{"/b.c", 1}, {"/c.c", 9}}));
    EXPECT_EQ(read.active, 1u);
    std::ofstream(ini) << "[Open Files]\nFILE1=/b.c\nACTIVE=9\n";
    EXPECT_EQ(read_open_files(ini).active, 0u);
}

} // namespace
