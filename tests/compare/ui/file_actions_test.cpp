/*
 * Exercises what the user can do with a finished comparison on real files: saving the list of
 * names, copying files to another tree and writing a composite of both versions. Each test
 * compares two small directory trees under a temporary directory, calls one action on the
 * resulting list and then reads back the contents and permissions of what was written.
 */
#include "compare/ui/file_actions.h"
#include "tests/compare/ui/view_fixture.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace vx::compare::ui {
namespace {

using testing::TempDir;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Left tree a and right tree b hold one identical pair, one differing pair and one file on each
// side alone. The left-only file sits in a subdirectory and gets mode 0750, which the copy test
// looks for.
struct Trees : ::testing::Test {
    TempDir dir;
    std::unique_ptr<CompareList> list;
    void SetUp() override {
        dir.write("a/same.c", "x\n");
        dir.write("b/same.c", "x\n");
        dir.write("a/diff.c", "x\n");
        dir.write("b/diff.c", "xy\n");
        dir.write("a/sub/x.c", "left only\n");
        dir.write("b/right.c", "right only\n");
        ::chmod((dir.str() + "/a/sub/x.c").c_str(), 0750);
        list = CompareList::compare_paths(dir.str() + "/a", dir.str() + "/b", true);
        ASSERT_TRUE(list);
    }
};

TEST_F(Trees, TheFileListHasAHeaderTheChosenTagsAndACount) {
    const std::string out = dir.str() + "/list.txt";
    // The second flag picks the differing files. The header names the chosen kinds and the last
    // line counts the names listed.
    ListChoices only_different{false, true, false, false};
    ASSERT_TRUE(save_file_list(out, *list, only_different));
    const std::string a = dir.str() + "/a", b = dir.str() + "/b";
    EXPECT_EQ(slurp(out), "-- " + a + " : " + b + " -- includes differing files\n./diff.c\n" +
                              "-- 1 files listed\n");
    ASSERT_TRUE(save_file_list(out, *list, {true, true, true, true}));
    EXPECT_EQ(slurp(out).substr(0, slurp(out).find('\n')),
              "-- " + a + " : " + b +
                  " -- includes identical,left-only,right-only,differing files");
    EXPECT_FALSE(save_file_list(dir.str() + "/no/such/dir/list.txt", *list, only_different));
}

TEST_F(Trees, CopyingALeftOnlyFileMakesItsDirectoriesAndKeepsItsMode) {
    const std::string dest = dir.str() + "/dest";
    ASSERT_EQ(::mkdir(dest.c_str(), 0700), 0);
    // The defaults leave out the identical pair and the file that exists on the right alone. Every
    // item that copy_wanted accepts here must therefore have a left file.
    CopyChoices from_left; // different and only-in, from the left tree
    std::vector<std::string> copied;
    for (auto& item : list->items()) {
        if (!copy_wanted(*item, from_left)) continue;
        const ScanFile* f = item->left_scan();
        ASSERT_NE(f, nullptr);
        // The empty callback is enough because no target exists yet, so there is nothing to ask
        // about.
        ASSERT_EQ(copy_file_to(f->full_path(), f->relative_name(), dest, {}), CopyResult::Copied);
        copied.push_back(f->relative_name());
    }
    EXPECT_EQ(copied, (std::vector<std::string>{"./diff.c", "./sub/x.c"}));
    EXPECT_EQ(slurp(dest + "/sub/x.c"), "left only\n");
    struct stat st {};
    ASSERT_EQ(::stat((dest + "/sub/x.c").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0750u);
}

// The callback gets the full target path, and a refusal gives Skipped with the old content
// untouched. Subdirectories below the destination are created, but the destination itself must
// exist, otherwise the copy fails, as it does for an absent source.
TEST_F(Trees, AnExistingTargetIsReplacedOnlyWhenTheUserSaysSo) {
    const std::string dest = dir.str() + "/dest";
    const std::string src = dir.str() + "/a/diff.c";
    dir.write("dest/diff.c", "old\n");
    std::string asked;
    auto no = [&](const std::string& t) {
        asked = t;
        return false;
    };
    EXPECT_EQ(copy_file_to(src, "./diff.c", dest, no), CopyResult::Skipped);
    EXPECT_EQ(asked, dest + "/diff.c");
    EXPECT_EQ(slurp(dest + "/diff.c"), "old\n");
    EXPECT_EQ(copy_file_to(src, "./diff.c", dest, [](const std::string&) { return true; }),
              CopyResult::Copied);
    EXPECT_EQ(slurp(dest + "/diff.c"), "x\n");
    EXPECT_EQ(copy_file_to(src, "./diff.c", dir.str() + "/missing", {}), CopyResult::Failed);
    EXPECT_EQ(copy_file_to(dir.str() + "/a/gone.c", "./gone.c", dest, {}), CopyResult::Failed);
}

// The composite goes below the runtime directory, readable and writable by its owner alone, and
// holds each line behind its marker.
TEST_F(Trees, TheCompositeFileIsPrivateAndNotNamedLikeTheEditorsOwn) {
    const std::string runtime = dir.str() + "/run";
    ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    CompareItem* different = nullptr;
    for (auto& item : list->items())
        if (item->tag() == "./diff.c") different = item.get();
    ASSERT_NE(different, nullptr);
    const std::string path = write_composite_file(*different, true);
    ASSERT_FALSE(path.empty());
    // Searching backwards from position 0 can match at the start alone, so this checks the prefix.
    EXPECT_EQ(path.rfind(runtime + "/vorelix/vodiff-composite-", 0), 0u) << path;
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(slurp(path), " <! x\n !> xy\n");
    ::unlink(path.c_str());
}

} // namespace
} // namespace vx::compare::ui
