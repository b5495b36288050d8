// Classifying output lines: the presets against real compiler, linker, make and Python output,
// and the preparation of the order and keyword keys.
#include "editor/tools/compiler_presets.h"
#include "editor/tools/error_parsing.h"
#include "tests/editor/core/file_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vx::tools {
namespace {

class ErrorLines : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test::make_temp_dir("errlines");
        for (const char* f : {"main.c", "inc.h", "error.c", "p.py"})
            test::write_bytes(dir_ + "/" + f, "x\n");
    }
    bool parse(int preset_row, const std::string& line, ErrorEntry& e) const {
        const CompilerPreset& p = preset(preset_row);
        ErrorParsingSettings s =
            prepare_error_parsing(std::string(p.format), std::string(p.order), std::string(p.text));
        std::string d = dir_;
        return parse_error_line(
            s, line, [d](const std::string& n) { return existing_file(n, d); }, e);
    }
    std::string dir_;
};

constexpr int kGnu = kGnuPreset, kPython = 8;

struct LineCase {
    int row;
    std::string line;
    bool accepted;
    std::string file; // name in the scratch directory; empty: the line names no place
    long line_number;
    std::string text; // the display text; empty: the whole line
};

TEST_F(ErrorLines, GnuAndPythonPresetsOnRealOutput) {
    const std::string abs = dir_ + "/main.c";
    const LineCase cases[] = {
        // gcc and clang, with and without a column; warnings and notes name places too.
        {kGnu, "main.c:12:5: error: 'x' undeclared (first use in this function)", true, "main.c",
         12, "error: 'x' undeclared (first use in this function)"},
        {kGnu, "main.c:12: error: expected ';' before '}' token", true, "main.c", 12, ""},
        {kGnu, "main.c:7:21: warning: unused variable 'y' [-Wunused-variable]", true, "main.c", 7,
         "warning: unused variable 'y' [-Wunused-variable]"},
        {kGnu, "main.c:12:5: note: each undeclared identifier is reported only once", true,
         "main.c", 12, "note: each undeclared identifier is reported only once"},
        {kGnu, "inc.h:3:1: error: unknown type name 'foo'", true, "inc.h", 3,
         "error: unknown type name 'foo'"},
        {kGnu, "error.c:4:2: error: #error stop here", true, "error.c", 4,
         "error: #error stop here"},
        // The lines around them name nothing to go to.
        {kGnu, "In file included from main.c:1:", false, "", 0, ""},
        {kGnu, "                 from inc.h:2,", false, "", 0, ""},
        {kGnu, "main.c: In function 'report_error':", false, "", 0, ""},
        {kGnu, "   12 |     return error;", false, "", 0, ""},
        {kGnu, "      |            ^~~~~", false, "", 0, ""},
        {kGnu, "cc -Werror -c error.c -o error.o", false, "", 0, ""},
        {kGnu, "1 error generated.", false, "", 0, ""},
        {kGnu, "make[1]: Entering directory '/tmp/work/sub'", false, "", 0, ""},
        {kGnu, "/usr/bin/ld: /tmp/cc5u8hf6.o: in function `main':", false, "", 0, ""},
        // ld with -g names the source line; without it only the summary keywords count.
        {kGnu, abs + ":3: undefined reference to `foo'", true, "main.c", 3, ""},
        {kGnu, "main.c:(.text+0x5): undefined reference to `foo'", true, "", 0, ""},
        {kGnu, "collect2: error: ld returned 1 exit status", true, "", 0, ""},
        {kGnu, "make: *** [Makefile:3: all] Error 1", true, "", 0, ""},
        // A file that is not there is no place (and "error" in its name is no keyword).
        {kGnu, "gone_error.c:3:1: error: x", false, "", 0, ""},
        // Python tracebacks.
        {kPython, "  File \"" + dir_ + "/p.py\", line 3, in <module>", true, "p.py", 3, ""},
        {kPython, "  File \"p.py\", line 12, in f", true, "p.py", 12, ""},
        {kPython, "    raise ValueError(\"error: x\")", false, "", 0, ""},
        {kPython, "ValueError: x", false, "", 0, ""},
        {kPython, "  File \"<string>\", line 1", false, "", 0, ""},
    };
    for (const LineCase& c : cases) {
        ErrorEntry e;
        ASSERT_EQ(parse(c.row, c.line, e), c.accepted) << c.line;
        if (!c.accepted) continue;
        EXPECT_EQ(e.file, c.file.empty() ? "" : dir_ + "/" + c.file) << c.line;
        if (!c.file.empty()) {
            EXPECT_EQ(e.line, c.line_number) << c.line;
        }
        EXPECT_EQ(e.text, c.text.empty() ? c.line : c.text) << c.line;
    }
}

TEST_F(ErrorLines, ClassicPresetsAsDesigned) {
    test::write_bytes(dir_ + "/MAIN.C", "x\n");
    ErrorEntry e;
    ASSERT_TRUE(parse(0, "MAIN.C(12) : error C2065: 'x' : undeclared identifier", e));
    EXPECT_EQ(e.file, dir_ + "/MAIN.C");
    EXPECT_EQ(e.line, 12);
    EXPECT_EQ(e.text, "error C2065: 'x' : undeclared identifier");
    // A summary line counts through a keyword, in any letter case, with no place.
    ASSERT_TRUE(parse(0, "2 ERRORS detected", e));
    EXPECT_EQ(e.file, "");
    // Borland: the line field begins with a blank, which is skipped.
    ASSERT_TRUE(parse(2, "Error MAIN.C 12: Undefined symbol 'x'", e));
    EXPECT_EQ(e.file, dir_ + "/MAIN.C");
    EXPECT_EQ(e.line, 12);
    EXPECT_EQ(e.text, " Undefined symbol 'x'");
    // Line 0 names no place even for an existing file; only a keyword can take it.
    EXPECT_FALSE(parse(2, "Note MAIN.C 0: nothing", e));
    ASSERT_TRUE(parse(2, "Warning MAIN.C 0: odd", e));
    EXPECT_EQ(e.file, "");
}

TEST(ErrorParsing, OrderAndKeywords) {
    struct Case {
        const char* order;
        const char* text;
        int file, line, message;
        std::array<std::string, 3> keywords;
    };
    const Case cases[] = {
        {"1,2,3", "warning,error", 1, 2, 3, {"warning", "error", ""}},
        {"2,3,4", "Error", 2, 3, 4, {"Error", "", ""}},
        {"1,2,3", "a,b,c,d", 1, 2, 3, {"a", "b", "c"}}, // a fourth item is ignored
        {"1, 2,9", " x ,y", 1, 2, 0, {" x ", "y", ""}}, // outside 1-5: no field
        {"3", "", 3, 0, 0, {"", "", ""}},               // missing numbers: no field
        {"x,1,2", ",", 0, 0, 0, {"", "", ""}},
    };
    for (const Case& c : cases) {
        ErrorParsingSettings s = prepare_error_parsing("%s", c.order, c.text);
        EXPECT_EQ(s.file_field, c.file) << c.order;
        EXPECT_EQ(s.line_field, c.line) << c.order;
        EXPECT_EQ(s.message_field, c.message) << c.order;
        EXPECT_EQ(s.keywords, c.keywords) << c.text;
    }
}

TEST(CompilerPresets, ListPositionsMapToStoredIndices) {
    // The list shows 0-5, GNU, Python, then "Custom..." last.
    EXPECT_EQ(preset_at_list_position(6), kGnuPreset);
    EXPECT_EQ(preset_at_list_position(7), 8);
    EXPECT_EQ(preset_at_list_position(8), kCustomPreset);
    EXPECT_EQ(preset_at_list_position(9), -1);
    for (int i = 0; i < kPresetCount; ++i)
        EXPECT_EQ(preset_at_list_position(list_position_of(i)), i);
    EXPECT_EQ(preset_index(9), 0);
    EXPECT_EQ(preset_index(-1), 0);
    EXPECT_EQ(preset(42).name, preset(0).name);
}

} // namespace
} // namespace vx::tools
