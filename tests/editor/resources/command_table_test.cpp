// The command table agrees with the numbered texts and the command constants.
#include "editor/resources/builtin_texts.h"
#include "editor/resources/command_table.h"
#include "editor/resources/texts.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandTable, OneRowPerBuiltinIdMatchingTheTexts) {
    auto all = vx::builtin_commands();
    ASSERT_EQ(all.size(), 89u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const vx::CommandInfo& c = all[i];
        // Ids run without gaps, so a row added, dropped or moved breaks the match from there on.
        // FileNew is 5001, and the 89 rows end at 5089.
        EXPECT_EQ(c.id, vx::cmd::FileNew + i);
        // A command's texts sit at fixed distances from its id: the name 4000 below, the menu text
        // 2000 below, the help text at the id itself. For 5014 that is 1014, 3014 and 5014.
        EXPECT_EQ(vx::builtin_text(c.id - 4000), c.name) << c.id;
        if (c.help_text) {
            EXPECT_EQ(c.help_text, c.id);
        }
        // Checked both ways: a text whose number is not in the row fails just as a number without
        // a text does.
        EXPECT_EQ(c.help_text != 0, !vx::builtin_text(c.id).empty()) << c.id;
        if (c.menu_text) {
            EXPECT_EQ(c.menu_text, c.id - 2000);
        }
        EXPECT_EQ(c.menu_text != 0, !vx::builtin_text(c.id - 2000).empty()) << c.id;
    }
}

TEST(CommandTable, LookupByIdAndCaseBlindName) {
    EXPECT_EQ(vx::find_command(vx::cmd::EditUndo)->name, "EditUndo");
    EXPECT_EQ(vx::find_command("runmake")->id, vx::cmd::RunMake);
    EXPECT_EQ(vx::find_command("HELPABOUT")->id, 5089);
    EXPECT_EQ(vx::find_command(vx::cmd::EditUp)->help_text, 0);
    EXPECT_EQ(vx::find_command(vx::cmd::FileExit)->menu_text, 3014);
    EXPECT_EQ(vx::find_command(vx::cmd::EditUp)->menu_text, 0);
    const vx::CommandInfo* toggle = vx::find_command(vx::cmd::ToggleToolbar);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(vx::builtin_text(toggle->help_text), "Show or hide control bar");
    // 5000 and 5090 lie one step outside the two ends of the table.
    for (vx::CommandId id : {5000, 5090, 5205, 5207, 9999})
        EXPECT_EQ(vx::find_command(static_cast<vx::CommandId>(id)), nullptr) << id;
    EXPECT_EQ(vx::find_command("FileNe"), nullptr);
    EXPECT_EQ(vx::find_command(""), nullptr);
}

} // namespace
