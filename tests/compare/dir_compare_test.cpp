// Directory comparison: the name order, the walk, pairing and classification, and what a
// side may hold (hidden names, special files, link cycles, case twins).
#include "compare/engine/compare_list.h"

#include "platform/host/fake_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using namespace vx::compare;

// Builds small file trees on the real disk and checks what a comparison makes of them. Each TEST_F
// gets a fresh temporary directory as root, fills it through put and dir, then runs
// CompareList::compare_paths or ScanTree over it, mostly by way of items, which flattens the list
// to strings. The trees must be complete before that call, except where a test removes something
// on purpose between the scan and the reading. The destructor deletes the whole tree, so no test
// sees another's files. The host member collects the message boxes that a failed comparison puts
// up.
struct CompareDirs : ::testing::Test {
    std::string root;
    vx::FakeHost host;
    CompareDirs() {
        // mkdtemp replaces the X characters in place, so it needs this writable string. It returns
        // a pointer into t, which root copies before t goes out of scope.
        std::string t = ::testing::TempDir() + "vx_dirs_XXXXXX";
        root = ::mkdtemp(t.data());
    }
    ~CompareDirs() override { std::system(("rm -rf '" + root + "'").c_str()); }
    std::string put(const std::string& rel, const std::string& content = "x\n") {
        std::string path = root + "/" + rel;
        // The scan starts just past root's own slash, and each later slash ends a directory to
        // create: "L/a/x" makes root/L, then root/L/a. mkdir's failure on a directory that exists
        // is ignored, so several calls can share one.
        for (std::size_t i = root.size() + 1; i < path.size(); ++i)
            if (path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0700);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before a comparison can read it. Writing a std::string in binary mode also
        // keeps embedded NUL bytes.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string dir(const std::string& rel) {
        std::string path = root + "/" + rel;
        // Unlike put, the loop runs up to i == path.size(), so the last component becomes a
        // directory too.
        for (std::size_t i = root.size() + 1; i <= path.size(); ++i)
            if (i == path.size() || path[i] == '/') ::mkdir(path.substr(0, i).c_str(), 0700);
        return path;
    }
    // "tag|result" for each item.
    std::vector<std::string> items(const std::string& l, const std::string& r, bool recursive) {
        auto list = CompareList::compare_paths(l, r, recursive);
        std::vector<std::string> out;
        // The marker keeps a refused comparison (null list) apart from one that found no items,
        // which gives an empty vector.
        if (!list) return {"none"};
        for (auto& i : list->items())
            out.push_back(i->tag() + "|" + i->result());
        return out;
    }
};

TEST(CompareNameOrder, FilesBeforeSubdirectoriesAndSignedBytes) {
    // Plain byte order over the whole path would fail two of these: it puts "./sub/x.c" before
    // "./z.c", and "./a.b/y" before "./a/x", since '.' (46) is below '/' (47). The byte 0xe9 is
    // -23 as a signed char, hence below 'a' (97).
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
        // Only the sign counts; the size of name_order's result is left open. The swapped call
        // below must give the opposite sign, or sorting and pairing by this order would depend on
        // which side a name stands.
        EXPECT_EQ((got > 0) - (got < 0), c.sign) << c.a << " " << c.b;
        int back = name_order(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " " << c.a;
    }
}

TEST_F(CompareDirs, PairsInNameOrderAndClassifiesBySizeAndBytes) {
    put("L/a.c");
    put("L/b.c", "same\n");
    put("L/d.c", "one\n");
    put("L/e.c", "twin\n");
    // The length is given because construction from a plain literal would stop at the NUL. The two
    // f.bin files then differ only in the byte after it.
    put("L/f.bin", std::string("ab\0c", 4));
    put("R/b.c", "diff\n"); // equal size, other bytes
    put("R/c.c");
    put("R/d.c", "three\n");
    put("R/e.c", "twin\n");
    put("R/f.bin", std::string("ab\0d", 4));
    EXPECT_EQ(items(root + "/L", root + "/R", false),
              (std::vector<std::string>{"./a.c|only in " + root + "/L", "./b.c|contents differ",
                                        "./c.c|only in " + root + "/R", "./d.c|different sizes",
                                        "./e.c|identical", "./f.bin|binary files differ"}));
    auto list = CompareList::compare_paths(root + "/L", root + "/R", false);
    ASSERT_TRUE(list);
    // Item 1 is b.c, whose sizes are equal: this one state stands for differing contents as well,
    // and only the result text tells the two apart.
    EXPECT_EQ(list->items()[1]->state(), CompareState::SizesDiffer);
    EXPECT_EQ(list->items()[4]->state(), CompareState::Same);
    EXPECT_FALSE(list->troubled());
}

TEST_F(CompareDirs, ComparedWithBlanksAChangeInBlanksOnlySaysSo) {
    // Both files are 4 bytes long and read "ab" once spaces are dropped, so size cannot settle the
    // pair and only the blanks mode decides.
    put("L/x", "a b\n");
    put("R/x", "ab \n");
    auto list = CompareList::compare_paths(root + "/L", root + "/R", false);
    ASSERT_TRUE(list);
    CompareItem& item = *list->items()[0];
    EXPECT_EQ(item.result(), "contents differ");
    // The order of calls matters here: result() follows the latest comparison. It changes after
    // composite(true) and goes back after composite(false), while the state stays a difference
    // throughout.
    ASSERT_NE(item.composite(true), nullptr);
    EXPECT_EQ(item.result(), "differ in blanks only");
    EXPECT_EQ(item.state(), CompareState::SizesDiffer);
    ASSERT_NE(item.composite(false), nullptr);
    EXPECT_EQ(item.result(), "contents differ");
}

TEST_F(CompareDirs, ABinaryPairIsNeverCutIntoLines) {
    // 5 bytes against 6, so the sizes alone give the first answer. The NUL is noticed only when
    // result_of reads the files, and the text then changes.
    std::string a = put("a.bin", std::string("x\ny\0\n", 5));
    std::string b = put("b.bin", std::string("x\nyy\0\n", 6));
    auto list = CompareList::compare_paths(a, b, false);
    ASSERT_TRUE(list);
    CompareItem& item = *list->items()[0];
    EXPECT_EQ(item.result(), "different sizes"); // not read yet
    const CompareResult* r = item.result_of(false);
    ASSERT_NE(r, nullptr);
    // A binary pair still yields a result object, flagged and without sections, so callers must
    // test binary and not rely on a null pointer.
    EXPECT_TRUE(r->binary);
    EXPECT_TRUE(r->composite.empty());
    EXPECT_TRUE(item.binary());
    EXPECT_EQ(item.result(), "binary files differ");
}

TEST_F(CompareDirs, AFileGoneOrUnreadableSinceTheScanIsTrouble) {
    put("L/x", "12\n");
    put("R/x", "12\n");
    // Both trees are scanned while the files exist; the removal comes after, so the entry for R/x
    // is stale when the item uses it. Equal contents make sure that no size difference can answer
    // before the file is read.
    auto l = ScanTree::make(root + "/L"), r = ScanTree::make(root + "/R");
    ASSERT_TRUE(l && r);
    ::unlink((root + "/R/x").c_str());
    CompareItem gone(&l->root().files[0], &r->root().files[0]);
    EXPECT_EQ(gone.trouble(), "Cannot read " + root + "/R/x: No such file or directory");
    EXPECT_EQ(gone.result(), gone.trouble());
    // A pair that could not be read must not pass for Same.
    EXPECT_EQ(gone.state(), CompareState::SizesDiffer);
}

TEST_F(CompareDirs, NamesPairExactly) {
    // Names differing in case only stay two items, and 'M' (77) sorts before 'm' (109).
    put("L/Makefile", "all:\n");
    put("R/makefile", "all:\n");
    EXPECT_EQ(items(root + "/L", root + "/R", false),
              (std::vector<std::string>{"./Makefile|only in " + root + "/L",
                                        "./makefile|only in " + root + "/R"}));
    std::string f = put("one/Makefile", "all:\n");
    // With a single file on one side, the directory's other names are not listed: R/makefile does
    // not appear.
    EXPECT_EQ(items(f, root + "/R", false), (std::vector<std::string>{"./Makefile|only in " + f}));
}

TEST_F(CompareDirs, AFileAgainstADirectoryPairsOnlyAtTheTop) {
    std::string f = put("one/x.c");
    put("top/x.c");
    put("deep/sub/x.c");
    EXPECT_EQ(items(f, root + "/top", true), (std::vector<std::string>{"./x.c|identical"}));
    // Even with recursion on, deep/sub/x.c is no partner for x.c, and the item is one-sided.
    // Swapping the arguments on the next line must not change that.
    EXPECT_EQ(items(f, root + "/deep", true), (std::vector<std::string>{"./x.c|only in " + f}));
    EXPECT_EQ(items(root + "/deep", f, true), (std::vector<std::string>{"./x.c|only in " + f}));
}

TEST_F(CompareDirs, WhatASideTakesIn) {
    put("L/.hidden");
    put("L/.dir/x");
    put("L/.git/config");
    put("L/real");
    ASSERT_EQ(::mkfifo((root + "/L/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("real", (root + "/L/alias").c_str()), 0);     // a link to a file counts
    ASSERT_EQ(::symlink("/dev/null", (root + "/L/null").c_str()), 0); // an empty file
    ASSERT_EQ(::symlink("missing", (root + "/L/dangling").c_str()), 0);
    dir("R");
    const std::string only = "|only in " + root + "/L";
    EXPECT_EQ(items(root + "/L", root + "/R", true),
              (std::vector<std::string>{"./alias" + only, "./null" + only, "./real" + only}));
    // Hidden names on request, never the insides of version control.
    auto list = CompareList::compare_paths(root + "/L", root + "/R", true, CompareOptions{true});
    ASSERT_TRUE(list);
    std::vector<std::string> tags;
    for (auto& i : list->items())
        tags.push_back(i->tag());
    // A directory's own files precede those of its subdirectories, so ./.dir/x comes last although
    // ".dir" sorts before ".hidden".
    EXPECT_EQ(tags,
              (std::vector<std::string>{"./.hidden", "./alias", "./null", "./real", "./.dir/x"}));
    // The FIFO and the dangling link are reported as left out; nothing is trouble.
    const auto& skipped = list->left_tree().skipped();
    ASSERT_EQ(skipped.size(), 2u);
    std::vector<std::string> said{problem_text(skipped[0]), problem_text(skipped[1])};
    // Sorting frees the test from the order in which entries were skipped. The absolute path
    // begins with '/', which is below the 'C' of "Cannot", so the pipe comes first.
    std::sort(said.begin(), said.end());
    EXPECT_EQ(said[0], root + "/L/pipe is neither a regular file nor a directory");
    EXPECT_EQ(said[1], "Cannot read " + root + "/L/dangling: No such file or directory");
    EXPECT_FALSE(list->troubled());
    // The version-control directory named itself is compared.
    EXPECT_EQ(items(root + "/L/.git", root + "/L/.git", false),
              (std::vector<std::string>{"./config|identical"}));
}

TEST_F(CompareDirs, ALinkCycleAndAVanishedDirectoryAreTrouble) {
    put("L/a/x");
    // The target is relative to the link's own directory, so up leads from L/a back to L, and
    // following it would repeat L/a/up/a/up without end. The file x must still be listed just
    // once.
    ASSERT_EQ(::symlink("..", (root + "/L/a/up").c_str()), 0);
    dir("R");
    auto list = CompareList::compare_paths(root + "/L", root + "/R", true);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->items().size(), 1u);
    ASSERT_EQ(list->left_tree().troubles().size(), 1u);
    EXPECT_EQ(problem_text(list->left_tree().troubles()[0]),
              "Cannot read " + root + "/L/a/up: Too many levels of symbolic links");
    EXPECT_TRUE(list->troubled());
    // A directory listed by the scan and gone when the walk enters it (as one that cannot be
    // read): trouble with its name, never an empty directory.
    put("M/sub/y");
    auto tree = ScanTree::make(root + "/M");
    ASSERT_TRUE(tree);
    // The removal has to fall between make, which lists M, and first_file, which enters sub. With
    // sub gone there is no file to return, hence the null.
    std::system(("rm -rf '" + root + "/M/sub'").c_str());
    EXPECT_EQ(tree->first_file(), nullptr);
    ASSERT_EQ(tree->troubles().size(), 1u);
    EXPECT_EQ(problem_text(tree->troubles()[0]),
              "Cannot read " + root + "/M/sub: No such file or directory");
}

TEST_F(CompareDirs, TheWalkStartsBelowAnEmptyTopAndStaysWithoutRecursion) {
    put("L/s1/a");
    put("L/s1/b");
    put("L/s2/c");
    dir("R");
    // The top holds no file, so the walk moves on to s1, the first directory with files, and stops
    // there: s2/c is not listed.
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
    // Two files named directly are paired whatever their names, and the tag then shows both, left
    // first.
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
        // Emptied for each case so that boxes[0] belongs to the call below and the count of one
        // holds.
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
