// The previous-files list: order, limits, exact names, the project's part and the texts.
#include "editor/core/previous_files.h"
#include "tests/editor/core/file_fixture.h"

#include <gtest/gtest.h>

namespace vx::core {
namespace {

std::string name(int i) {
    return "/w/file" + std::to_string(i) + ".c";
}

TEST(PreviousFiles, MostRecentFirstWithinTwenty) {
    PreviousFiles list;
    for (int i = 1; i <= 21; ++i)
        list.add(name(i));
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[0], name(21));
    EXPECT_FALSE(list.find(name(1))); // the first opened fell off
    // Reopening entry 5 moves it to the front; 1 to 4 move down.
    const std::string fifth = list[4];
    EXPECT_TRUE(list.add(fifth));
    EXPECT_EQ(list[0], fifth);
    EXPECT_EQ(list[1], name(21));
    EXPECT_EQ(list.size(), 20u);
    EXPECT_FALSE(list.add(fifth)); // already first
    EXPECT_FALSE(list.add("Untitled"));
    // Names are case-sensitive: these are two files.
    list.add("/w/A.c");
    list.add("/w/a.c");
    EXPECT_EQ(list[1], "/w/A.c");
    list.remove(0);
    EXPECT_EQ(list[0], "/w/A.c");
}

TEST(PreviousFiles, LastFileAndProjectPartsAndPurge) {
    const std::string dir = test::make_temp_dir("prev");
    test::write_bytes(dir + "/here.c", "x");
    PreviousFiles list;
    list.set_first(dir + "/here.c");
    // The project's entries end at the first empty one; a repeat of entry 1 is dropped.
    list.set_rest({dir + "/gone.c", dir + "/here.c", dir + "/x.c", "", dir + "/after.c"});
    EXPECT_EQ(list.entries(),
              (std::vector<std::string>{dir + "/here.c", dir + "/gone.c", dir + "/x.c"}));
    std::vector<std::string> rest = list.rest();
    ASSERT_EQ(rest.size(), 19u);
    EXPECT_EQ(rest[0], dir + "/gone.c");
    EXPECT_EQ(rest[2], "");
    list.purge_missing();
    EXPECT_EQ(list.entries(), std::vector<std::string>{dir + "/here.c"});
    // Another project replaces entries 2 to 20 only.
    list.set_rest({"/p/one.c"});
    EXPECT_EQ(list.entries(), (std::vector<std::string>{dir + "/here.c", "/p/one.c"}));
}

TEST(PreviousFiles, MenuAndDialogTexts) {
    EXPECT_EQ(previous_file_menu_text(3, "/home/u/src/main.c"), "&3. main.c");
    EXPECT_EQ(elided_path("/short/path.c"), "/short/path.c");
    const std::string deep = "/home/user/projects/very/deep/tree/of/sources/module/part/file.c";
    ASSERT_GT(deep.size(), 60u);
    const std::string shown = elided_path(deep);
    EXPECT_LE(shown.size(), 60u);
    EXPECT_EQ(shown.rfind("/home/user/", 0), 0u);
    EXPECT_NE(shown.find("/.../file.c"), std::string::npos);
    // A name longer than the width still shows whole.
    const std::string long_name = "/d/" + std::string(80, 'n') + ".c";
    EXPECT_NE(elided_path(long_name).find(std::string(80, 'n') + ".c"), std::string::npos);
}

} // namespace
} // namespace vx::core
