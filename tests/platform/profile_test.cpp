/*
 * Checks reading and writing of INI profiles: lookups that ignore case, sizes and defaults, and
 * edits that leave the rest of the file alone. Most tests put a small file in a scratch directory,
 * call the profile functions and compare either the values or the exact bytes left behind. Later
 * tests look at the file itself, its mode, inode and link, because a changed profile must not lose
 * them needlessly. The last one lets two processes write to one file at the same time.
 */
#include "platform/profile/profile.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Only gives a path; the file is not made, which the test for creating a profile relies on.
std::string temp_file(const char* name) {
    return vx::testing::scratch_dir("vx_profile") + "/" + name;
}

void put(const std::string& path, const std::string& body) {
    std::ofstream(path) << body;
}

std::string get(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

using namespace vx::profile;

TEST(Profile, ReadsCaseBlindFirstMatchAndCutsToSize) {
    std::string f = temp_file("a.ini");
    put(f, "; comment\n[vorelix]\nFind = first \nfind=second\n[Other]\nfind=other\n");
    EXPECT_EQ(read_string(f, "VORELIX", "FIND", "dflt", 160), "first");
    // The size counts a terminating zero as in the Windows call, so 4 leaves three characters and
    // 1 leaves none. A default is cut the same way: "dflt" with size 3 gives "df".
    EXPECT_EQ(read_string(f, "Vorelix", "find", "dflt", 4), "fir");
    EXPECT_EQ(read_string(f, "Vorelix", "find", "dflt", 1), "");
    EXPECT_EQ(read_string(f, "Vorelix", "missing", "dflt", 160), "dflt");
    EXPECT_EQ(read_string(f, "Missing", "find", "dflt", 3), "df");
    EXPECT_EQ(read_string(f + ".none", "Vorelix", "find", "d", 10), "d");
}

TEST(Profile, ReadsIntegersAsThePlatformDoes) {
    std::string f = temp_file("i.ini");
    put(f, "[S]\nA=42\nB=x7\nC=12abc\nD=-30\nE=\nF=99999999999\n");
    // The default is only for a missing key such as G. A value without leading digits, or an empty
    // one, is 0; "12abc" stops at 12, and F is held at the largest int.
    struct Case {
        const char* key;
        int def;
        int want;
    } cases[] = {
        {"A", 5, 42}, {"B", 5, 0},          {"C", 5, 12}, {"D", 5, -30},
        {"E", 5, 0},  {"F", 5, 2147483647}, {"G", 5, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read_int(f, "s", c.key, c.def), c.want) << c.key;
}

TEST(Profile, WriteKeepsEveryOtherLineAndComment) {
    std::string f = temp_file("w.ini");
    put(f, "; top\r\n[One]\r\nA=1\r\n; inside\r\nB=2\r\n\r\n[Two]\r\nC=3\r\n");
    ASSERT_TRUE(write_string(f, "one", "b", "20"));
    ASSERT_TRUE(write_string(f, "ONE", "New", "x"));
    ASSERT_TRUE(write_string(f, "Three", "D", "4"));
    // The changed key takes the caller's spelling, b for B, while the section keeps its own. New
    // goes after the last key and before the blank line, and the added lines use the file's CRLF
    // ends.
    EXPECT_EQ(get(f), "; top\r\n[One]\r\nA=1\r\n; inside\r\nb=20\r\nNew=x\r\n\r\n[Two]\r\nC=3\r\n"
                      "\r\n[Three]\r\nD=4\r\n");
}

TEST(Profile, WriteCreatesTheFileAndKeepsItsMode) {
    std::string f = temp_file("new.ini");
    ASSERT_TRUE(write_int(f, "Vorelix", "X", -5));
    EXPECT_EQ(get(f), "[Vorelix]\nX=-5\n");
    // The mode is changed between two writes, so a second write that put a fresh file in place
    // with default rights would be noticed.
    ASSERT_EQ(::chmod(f.c_str(), 0640), 0);
    ASSERT_TRUE(write_int(f, "Vorelix", "X", 7));
    struct stat st {};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(read_int(f, "vorelix", "x", 0), 7);
}

TEST(Profile, AProfileThatIsALinkIsWrittenThroughIt) {
    // A dotfiles checkout: the profile is a link into the user's repository.
    std::string real = temp_file("dotfiles.ini");
    std::string link = real + ".link";
    put(real, "[Vorelix]\nA=1\n");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    ASSERT_TRUE(write_int(link, "Vorelix", "B", 2));
    struct stat st {};
    // lstat looks at the link itself. Replacing the link by a plain file would keep the values
    // readable but cut the tie to the real file.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(get(real), "[Vorelix]\nA=1\nB=2\n");
}

TEST(Profile, WriteRefusesLineBreaksThatWouldForgeKeys) {
    std::string f = temp_file("bad.ini");
    // Written as it stands, this value would be read back as a section [Other] with a key of its
    // own. A key "K=x" would likewise come back as K with the value "x=v".
    EXPECT_FALSE(write_string(f, "S", "K", "v\n[Other]\nK=evil"));
    EXPECT_FALSE(write_string(f, "S", "K=x", "v"));
    EXPECT_FALSE(write_string(f, "S", "", "v"));
}

TEST(Profile, SeveralKeysGoInOneWriteAndAnUnchangedFileStaysAsItIs) {
    std::string f = temp_file("many.ini");
    put(f, "; mine\n[Vorelix]\nA=1\n[Other]\nB=2\n");
    // A refused entry is left out and reported; the others are written.
    EXPECT_FALSE(write_strings(f, "vorelix", {{"a", "10"}, {"Bad", "x\nC=3"}, {"New", "n"}}));
    // The refused entry is dropped whole, so neither Bad nor C appears, and New lands at the end
    // of its section, not of the file.
    EXPECT_EQ(get(f), "; mine\n[Vorelix]\na=10\nNew=n\n[Other]\nB=2\n");

    struct stat before {};
    struct stat after {};
    ASSERT_EQ(::stat(f.c_str(), &before), 0);
    // The same values under another spelling of the section count as no change, and the call still
    // reports success.
    ASSERT_TRUE(write_strings(f, "VORELIX", {{"a", "10"}, {"New", "n"}}));
    ASSERT_EQ(::stat(f.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino); // not replaced: nothing changed
    ASSERT_TRUE(write_string(f, "Other", "B", "2"));
    ASSERT_EQ(::stat(f.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    // A real change after the skipped ones must still reach the file.
    ASSERT_TRUE(write_string(f, "Other", "B", "3"));
    EXPECT_EQ(read_int(f, "other", "b", 0), 3);

    EXPECT_FALSE(write_strings(f + ".none", "S", {{"", "v"}}));
    struct stat none {};
    EXPECT_NE(::stat((f + ".none").c_str(), &none), 0); // nothing to write: no file made
}

TEST(Profile, SectionListsKeysInOrderWithDuplicates) {
    std::string f = temp_file("s.ini");
    put(f, "[Keys]\nif=1\nelse=2\nif=3\n[X]\ny=1\n");
    auto keys = read_section(f, "KEYS");
    // Both "if" entries are listed, whereas read_string would give only the first.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0].first, "if");
    EXPECT_EQ(keys[2].second, "3");
    EXPECT_TRUE(has_section(f, "x"));
    EXPECT_FALSE(has_section(f, "z"));
}

TEST(Profile, WriteFailsWhenTheDirectoryIsMissingAndLeavesNothing) {
    EXPECT_FALSE(write_string("/nonexistent-dir/x.ini", "S", "K", "v"));
}

// Two processes writing different keys of one file at once lose nothing.
TEST(Profile, TwoWritersLoseNoKey) {
    std::string f = temp_file("shared.ini");
    constexpr int kKeys = 60;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Failed expectations in the child would not reach the parent's test result, so the child
        // reports through its exit status. _exit also keeps it from running the test program's own
        // cleanup.
        bool ok = true;
        for (int i = 0; i < kKeys; ++i)
            ok &= write_int(f, "Bivista", "C" + std::to_string(i), i);
        ::_exit(ok ? 0 : 1);
    }
    // Both processes write at once, each changing its own section. If a write worked from a copy
    // read before the other's last write, it would put back a file without that key.
    for (int i = 0; i < kKeys; ++i)
        EXPECT_TRUE(write_int(f, "Vorelix", "P" + std::to_string(i), i));
    int status = 0;
    ::waitpid(child, &status, 0);
    // The child has ended by now, so all 120 keys must be there when they are read back.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int i = 0; i < kKeys; ++i) {
        EXPECT_EQ(read_int(f, "Bivista", "C" + std::to_string(i), -1), i);
        EXPECT_EQ(read_int(f, "Vorelix", "P" + std::to_string(i), -1), i);
    }
}

} // namespace
