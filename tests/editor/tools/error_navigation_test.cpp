// Next and Previous Error over an output file: the walk and its status texts, make's
// directories, and an index that follows the file when it changes.
#include "editor/tools/compiler_presets.h"
#include "editor/tools/error_navigation.h"
#include "tests/editor/core/file_fixture.h"

#include <gtest/gtest.h>

namespace vx::tools {
namespace {

class Navigation : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test::make_temp_dir("nav");
        out_ = dir_ + "/EDOUT";
        test::write_bytes(dir_ + "/a.c", "x\n");
        const CompilerPreset& p = preset(kGnuPreset);
        s_ =
            prepare_error_parsing(std::string(p.format), std::string(p.order), std::string(p.text));
    }
    // The file and line of one step, "text:N" for a status text, or the display text when
    // the entry names no file.
    std::string step(StepDirection d) {
        StepResult r = nav_.step(d, out_, s_, dir_);
        if (!r.entry) return "text:" + std::to_string(r.status_text);
        if (r.entry->file.empty()) return r.entry->text;
        return r.entry->file.substr(dir_.size() + 1) + ":" + std::to_string(r.entry->line);
    }
    std::string dir_, out_;
    ErrorParsingSettings s_;
    ErrorNavigation nav_;
};

constexpr auto N = StepDirection::Next;
constexpr auto P = StepDirection::Previous;

TEST_F(Navigation, WalksForwardAndBackWithItsTexts) {
    test::write_bytes(out_, "a.c:1:1: error: one\n"
                            "   1 | x\n"
                            "a.c:2: warning: two\r\n"
                            "collect2: error: ld returned 1 exit status\n");
    EXPECT_EQ(step(P), "text:2078"); // before any error
    EXPECT_EQ(step(N), "a.c:1");
    EXPECT_EQ(step(N), "a.c:2");
    EXPECT_EQ(step(N), "collect2: error: ld returned 1 exit status");
    EXPECT_EQ(step(N), "text:2079");
    EXPECT_EQ(step(N), "a.c:1"); // starts again
    EXPECT_EQ(step(P), "text:2078");
    EXPECT_EQ(nav_.index(), 0u);
    EXPECT_EQ(step(N), "a.c:1");
    EXPECT_EQ(step(N), "a.c:2");
    EXPECT_EQ(step(P), "a.c:1");
}

TEST_F(Navigation, NothingToFind) {
    EXPECT_EQ(step(N), "text:2080"); // no output file at all
    EXPECT_EQ(step(P), "text:2078");
    test::write_bytes(out_, "all fine\n");
    EXPECT_EQ(step(N), "text:2080");
}

TEST_F(Navigation, NamesFollowMakesDirectories) {
    ::mkdir((dir_ + "/sub").c_str(), 0700);
    ::mkdir((dir_ + "/sub/deep").c_str(), 0700);
    test::write_bytes(dir_ + "/sub/a.c", "x\n");
    test::write_bytes(dir_ + "/sub/deep/d.c", "x\n");
    test::write_bytes(out_, "make: Entering directory '" + dir_ +
                                "/sub'\n"
                                "a.c:3:1: error: in sub\n"
                                "make[1]: Entering directory `deep'\n"
                                "d.c:4:1: error: in deep\n"
                                "make[1]: Leaving directory `deep'\n"
                                "a.c:5:1: error: sub again\n"
                                "make: Leaving directory '" +
                                dir_ +
                                "/sub'\n"
                                "a.c:6:1: error: top\n"
                                "d.c:7:1: error: not here\n");
    EXPECT_EQ(step(N), "sub/a.c:3");
    EXPECT_EQ(step(N), "sub/deep/d.c:4");
    EXPECT_EQ(step(N), "sub/a.c:5");
    EXPECT_EQ(step(N), "a.c:6");
    EXPECT_EQ(step(N), "text:2079");
}

TEST_F(Navigation, IndexFollowsAGrowingFileAndLongLinesStayWhole) {
    // A template error far beyond 254 characters is one line, counted once.
    std::string long_message(3000, 'T');
    test::write_bytes(out_, "a.c:1:1: error: " + long_message + " error\n");
    EXPECT_EQ(step(N), "a.c:1");
    EXPECT_EQ(step(N), "text:2079");
    test::write_bytes(out_, "a.c:1:1: error: " + long_message + "\na.c:9:1: error: more\n");
    EXPECT_EQ(step(N), "a.c:1");
    EXPECT_EQ(step(N), "a.c:9");
    ErrorIndex index;
    EXPECT_EQ(index.count(out_, s_, dir_), 2u);
    EXPECT_FALSE(index.find(out_, 0, s_, dir_));
}

} // namespace
} // namespace vx::tools
