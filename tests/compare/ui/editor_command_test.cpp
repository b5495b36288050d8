/*
 * Checks how the editor setting becomes an argument list: it is split into words with shell-like
 * quoting, and the path and line number are put in.
 */
#include "compare/ui/editor_command.h"

#include <gtest/gtest.h>

namespace vx::compare::ui {
namespace {

using Words = std::vector<std::string>;

// The path stays within one word despite its spaces, $ and backquotes. A semicolon is an ordinary
// character, %% gives one percent sign, and the unknown %x leaves just its x.
TEST(EditorCommand, TheSettingIsSplitLikeAShellWouldWithoutExpandingAnything) {
    struct Case {
        const char* setting;
        Words want;
    } cases[] = {
        {"vorelix --wait %p -#:%l", {"vorelix", "--wait", "/tmp/my $HOME `x`.c", "-#:12"}},
        {"ed  '%p'", {"ed", "/tmp/my $HOME `x`.c"}},
        {"\"/opt/my editor/ed\" +%l %f", {"/opt/my editor/ed", "+12", "/tmp/my $HOME `x`.c"}},
        {"ed 100%% %l:%l %x", {"ed", "100%", "12:12", "x"}},
        {"ed a\\ b \"q\\\"x\"", {"ed", "a b", "q\"x"}},
        {"ed %p;rm -rf ~", {"ed", "/tmp/my $HOME `x`.c;rm", "-rf", "~"}},
    };
    for (const Case& c : cases) {
        auto argv = editor_argv(c.setting, "/tmp/my $HOME `x`.c", 12);
        ASSERT_TRUE(argv) << c.setting;
        EXPECT_EQ(*argv, c.want) << c.setting;
    }
}

// An unclosed quote gives no command at all, not a partial one.
TEST(EditorCommand, AnEmptyOrBadlyQuotedSettingGivesNoCommand) {
    EXPECT_FALSE(editor_argv("", "f", 1));
    EXPECT_FALSE(editor_argv("   ", "f", 1));
    EXPECT_FALSE(editor_argv("ed 'open", "f", 1));
    EXPECT_FALSE(editor_argv("ed \"open", "f", 1));
}

} // namespace
} // namespace vx::compare::ui
