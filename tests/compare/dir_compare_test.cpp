// Directory comparison: the name order, the walk, pairing and classification, and what a
// side may hold (hidden names, special files, link cycles, case twins).
#include "compare/engine/compare_list.h"

#include "platform/host/fake_host.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using namespace vx::compare;

struct CompareDirs : ::testing::Test {
    std::string root;
    vx::FakeHost host;
    CompareDirs() {
        std::string t = ::testing::TempDir() + "vx_dirs_XXXXXX";
        root = ::mkdtemp(t.data());
    }
    ~CompareDirs() override { std::system(("rm -rf '" + root + "'").c_str()); }
    std::string put(const std::string& rel, const std::string& content = "x\n") {
        std::string path = root + "/" + rel;
        for (std::size_t i = root.size() + 1; i < path.size(); ++i)
            if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0700);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string dir(const std::string& rel) {
        std::string path = root + "/" + rel;
        for (std::size_t i = root.size() + 1; i <= path.size(); ++i)
            if (i == path.size() || path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0700);
        return path;
    }
    // "tag|result" for each item.
    std::vector<std::string> items(const std::string& l, const std::string& r, bool recursive) {
        auto list = CompareList::compare_paths(l, r, recursive);
        std::vector<std::string> out;
        if (!list) return {"none"};
        for (auto& i : list->items())
            out.push_back(i->tag() + "|" + i->result());
        return out;
    }
};

TEST(CompareNameOrder, FilesBeforeSubdirectoriesAndSignedBytes) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"./a.c", "./b.c", -1}, {"./a.c", "./a.c", 0},
        {"./a", "./a.c", -1},   {"./sub/x.c", "./z.c", 1}, // a directory's own files come first
        {"./ab/x", "./abc", 1}, {"./a/x", "./a.b/y", -1},  // directory a before directory a.b
        {"./a/z", "./b/a", -1}, {"./\xe9.c", "./a.c", -1}, // bytes compare as signed values
    };
    for (const Case& c : cases) {
        int got = name_order(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " " << c.b;
        int back = name_order(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " " << c.a;
    }
}

TEST_F(CompareDirs, PairsInNameOrderAndClassifiesBySize) {
    put("L/a.c");
    put("L/b.c", "same\n");
    put("L/d.c", "one\n");
    put("R/b.c", "diff\n"); // equal size, other bytes: still identical
    put("R/c.c");
    put("R/d.c", "three\n");
    EXPECT_EQ(items(root + "/L", root + "/R", false),
              (std::vector<std::string>{"./a.c|only in " + root + "/L", "./b.c|identical",
                                        "./c.c|only in " + root + "/R", "./d.c|different sizes"}));
}

TEST_F(CompareDirs, CaseFoldedNamesPairAndCaseTwinsAreDeterministic) {
    put("L/B.C");
    put("R/b.c");
    EXPECT_EQ(items(root + "/L", root + "/R", false),
              (std::vector<std::string>{"./b.c|identical"}));
    put("L2/A.c");
    put("L2/a.c");
    put("R2/a.c");
    EXPECT_EQ(items(root + "/L2", root + "/R2", false),
              (std::vector<std::string>{"./A.c|only in " + root + "/L2", "./a.c|identical"}));
    // The original case opens the file.
    auto list = CompareList::compare_paths(root + "/L", root + "/R", false);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->items()[0]->left_file()->path(), root + "/L/B.C");
    EXPECT_NE(list->items()[0]->composite(true), nullptr);
}

TEST_F(CompareDirs, AFileAgainstADirectoryPairsOnlyAtTheTop) {
    std::string f = put("one/x.c");
    put("top/x.c");
    put("deep/sub/x.c");
    EXPECT_EQ(items(f, root + "/top", true), (std::vector<std::string>{"./x.c|identical"}));
    EXPECT_EQ(items(f, root + "/deep", true), (std::vector<std::string>{"./x.c|only in " + f}));
    EXPECT_EQ(items(root + "/deep", f, true), (std::vector<std::string>{"./x.c|only in " + f}));
}

TEST_F(CompareDirs, HiddenNamesFifosAndLinkCyclesStayOut) {
    put("L/.hidden");
    put("L/.dir/x");
    put("L/real");
    ASSERT_EQ(::mkfifo((root + "/L/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("..", (root + "/L/sub").c_str()), 0);     // a cycle
    ASSERT_EQ(::symlink("real", (root + "/L/alias").c_str()), 0); // a link to a file counts
    ASSERT_EQ(::symlink("missing", (root + "/L/dangling").c_str()), 0);
    dir("R");
    EXPECT_EQ(items(root + "/L", root + "/R", true),
              (std::vector<std::string>{"./alias|only in " + root + "/L",
                                        "./real|only in " + root + "/L"}));
}

TEST_F(CompareDirs, TheWalkStartsBelowAnEmptyTopAndStaysWithoutRecursion) {
    put("L/s1/a");
    put("L/s1/b");
    put("L/s2/c");
    dir("R");
    EXPECT_EQ(items(root + "/L", root + "/R", false),
              (std::vector<std::string>{"./s1/a|only in " + root + "/L",
                                        "./s1/b|only in " + root + "/L"}));
    put("L/top");
    put("L/s1/deep/d");
    EXPECT_EQ(items(root + "/L", root + "/R", true),
              (std::vector<std::string>{
                  "./top|only in " + root + "/L", "./s1/a|only in " + root + "/L",
                  "./s1/b|only in " + root + "/L", "./s1/deep/d|only in " + root + "/L",
                  "./s2/c|only in " + root + "/L"}));
}

TEST_F(CompareDirs, DifferingRelativeNamesMakeATwoNameTag) {
    std::string a = put("p/one.c", "1\n");
    std::string b = put("q/two.c", "22\n");
    EXPECT_EQ(items(a, b, false), (std::vector<std::string>{"./one.c : ./two.c|different sizes"}));
}

TEST_F(CompareDirs, APathThatNamesNothingIsAnError) {
    dir("R");
    struct Case {
        std::string path;
        std::string text;
    } cases[] = {
        {root + "/missing", "Couldn't find " + root + "/missing"},
        {root + "/missing/", "Couldn't find " + root + "/missing/"},
        {put("file") + "/", "Couldn't find " + root + "/file/"},
    };
    for (const Case& c : cases) {
        host.boxes.clear();
        EXPECT_EQ(CompareList::compare_paths(c.path, root + "/R", false), nullptr) << c.path;
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, c.text);
        EXPECT_EQ(host.boxes[0].caption, "Error");
        EXPECT_EQ(host.boxes[0].style, vx::box::Ok | vx::box::IconError);
    }
    ASSERT_EQ(::mkfifo((root + "/fifo").c_str(), 0600), 0);
    EXPECT_EQ(CompareList::compare_paths(root + "/fifo", root + "/R", false), nullptr);
}

TEST_F(CompareDirs, AnAbortEndsThePairingKeepingTheItemsMade) {
    put("L/a");
    put("L/b");
    put("L/c");
    dir("R");
    int seen = 0;
    auto list = CompareList::compare_paths(root + "/L", root + "/R", false,
                                           [&](const CompareItem&) { return ++seen == 2; });
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->aborted());
    EXPECT_EQ(list->items().size(), 2u);
}

} // namespace
