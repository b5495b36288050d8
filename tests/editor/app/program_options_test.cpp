// The Unix side of the editor's command line: long options, "--", +LINE, unknown options.
#include "editor/app/program_options.h"

#include <gtest/gtest.h>

namespace vx::app {
namespace {

using Action = ProgramOptions::Action;
using Words = std::vector<std::string>;

// One row of the table: argv is parsed whole, and the other three fields are compared with the
// result, so a row for Help or Error also states what is left in args.
struct Case {
    Words argv;
    Action action;
    bool wait;
    Words args; // what the old parser gets
};

TEST(ProgramOptions, TakeTheUnixFormsOffAndKeepTheOldOnes) {
    const std::string cwd = "/home/u/src";
    // Words before a stopping option are kept and those after it are not: "a.c --version" leaves
    // {"a.c"}, while "--help a.c" leaves nothing. A plus sign counts as a line number only before
    // digits, so "+120" becomes "-#:120" but "+x.c" stays a name.
    const Case cases[] = {
        {{"a.c", "-#:12"}, Action::Run, false, {"a.c", "-#:12"}},
        {{"+120", "main.c"}, Action::Run, false, {"-#:120", "main.c"}},
        {{"-M", "lines.mac", "-w:proj.vpj"},
         Action::Run,
         false,
         {"-M", "lines.mac", "-w:proj.vpj"}},
        {{"/P:x.c"}, Action::Run, false, {"/P:x.c"}},
        {{"--wait", "COMMIT_EDITMSG"}, Action::Run, true, {"COMMIT_EDITMSG"}},
        // After "--" a name that looks like an option is made absolute, so no parser (ours
        // or a running copy's) takes "-m" for the macro option.
        {{"--", "-x.c", "-m", "+3", "b.c"},
         Action::Run,
         false,
         {"/home/u/src/-x.c", "/home/u/src/-m", "+3", "b.c"}},
        {{"+x.c"}, Action::Run, false, {"+x.c"}},
        {{"/usr/include/stdio.h"}, Action::Run, false, {"/usr/include/stdio.h"}},
        {{"--help", "a.c"}, Action::Help, false, {}},
        {{"a.c", "--version"}, Action::Version, false, {"a.c"}},
        {{"-dash.txt"}, Action::Error, false, {}},
        {{"--frobnicate"}, Action::Error, false, {}},
    };
    for (const Case& c : cases) {
        ProgramOptions o = parse_program_options(c.argv, cwd);
        // One loop runs all rows, so the words are printed with a failure to tell which row it
        // was.
        std::string label = ::testing::PrintToString(c.argv);
        EXPECT_EQ(o.action, c.action) << label;
        EXPECT_EQ(o.wait, c.wait) << label;
        EXPECT_EQ(o.args, c.args) << label;
    }
}

TEST(ProgramOptions, PrintingOptionsTakeTheirFileAndAreNeverFileNames) {
    // The option takes the next word as its file and joins a relative name to the directory:
    // "out.pdf" in "/w" gives "/w/out.pdf", and only a.c is left in args.
    ProgramOptions o = parse_program_options(Words{"--print-to", "out.pdf", "a.c"}, "/w");
    EXPECT_TRUE(o.print);
    EXPECT_EQ(o.print_to, "/w/out.pdf");
    EXPECT_EQ(o.args, Words{"a.c"});
    o = parse_program_options(Words{"--print-to=/tmp/x.pdf", "a.c"}, "/w");
    EXPECT_EQ(o.print_to, "/tmp/x.pdf");
    // Plain "--print" takes no file, so a.c must stay in args and print_to stays empty.
    o = parse_program_options(Words{"--print", "a.c"}, "/w");
    EXPECT_TRUE(o.print);
    EXPECT_EQ(o.print_to, "");
    // As the last word, "--print-to" has no file to take.
    EXPECT_EQ(parse_program_options(Words{"--print-to"}, "/w").action, Action::Error);
}

TEST(ProgramOptions, AnUnknownOptionIsNamedInOneLine) {
    ProgramOptions o = parse_program_options(Words{"-dash.txt"}, "/");
    EXPECT_EQ(o.error, "vorelix: unknown option '-dash.txt' (see 'vorelix --help')");
    EXPECT_NE(usage_text().find("--wait"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(version_text().rfind("vorelix ", 0), 0u);
}

} // namespace
} // namespace vx::app
