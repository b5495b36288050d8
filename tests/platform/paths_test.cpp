/*
 * Checks which directories are chosen for settings, temporary, data and autosave files, and how
 * names and wildcards are resolved. The tests point environment variables into a scratch directory
 * through EnvGuard, which puts the former values back when its scope ends. Separate blocks in one
 * test therefore show one step of the precedence each. The functions have to read the environment
 * at each call, since one process goes through many settings.
 */
#include "platform/paths/paths.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/stat.h>

namespace {
using namespace vx::paths;

// Sets a variable for one scope, or unsets it when v is null. `had` tells an unset variable from
// an empty one, so each is restored as it was.
struct EnvGuard {
    std::string name;
    std::string old;
    bool had;
    EnvGuard(const char* n, const char* v) : name(n) {
        const char* o = std::getenv(n);
        had = o != nullptr;
        // The value is copied before setenv runs, since the pointer from getenv may not stay valid
        // after the change.
        if (o) old = o;
        if (v)
            ::setenv(n, v, 1);
        else
            ::unsetenv(n);
    }
    ~EnvGuard() {
        if (had)
            ::setenv(name.c_str(), old.c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

std::string temp_root() {
    return vx::testing::scratch_dir("vx_paths");
}

TEST(Paths, ConfigDirFollowsTheEnvironmentInOrder) {
    std::string root = temp_root();
    {
        EnvGuard a("VORELIX_HOME", (root + "/home/").c_str());
        // The trailing slash of the variable is dropped, so names joined to the result have a
        // single one.
        EXPECT_EQ(config_dir(), root + "/home");
        struct stat st {};
        // The test never made this directory, so config_dir() did, open to its owner only.
        ASSERT_EQ(::stat((root + "/home").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(settings_file(), root + "/home/VORELIX.INI");
        EXPECT_EQ(win_ini(), root + "/home/WIN.INI");
    }
    {
        EnvGuard a("VORELIX_HOME", nullptr);
        EnvGuard b("XDG_CONFIG_HOME", (root + "/xdg").c_str());
        // VORELIX_HOME is taken as the directory itself, while the shared XDG and HOME locations
        // get a subdirectory of the program's own.
        EXPECT_EQ(config_dir(), root + "/xdg/vorelix");
    }
    {
        EnvGuard a("VORELIX_HOME", nullptr);
        EnvGuard b("XDG_CONFIG_HOME", nullptr);
        EnvGuard c("HOME", root.c_str());
        EXPECT_EQ(config_dir(), root + "/.config/vorelix");
    }
}

TEST(Paths, TempDirIsPrivateAndRefusesAForeignLink) {
    std::string root = temp_root();
    {
        EnvGuard a("XDG_RUNTIME_DIR", root.c_str());
        EXPECT_EQ(temp_dir(), root + "/vorelix");
        struct stat st {};
        ASSERT_EQ(::stat((root + "/vorelix").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
    std::string other = temp_root();
    std::string runtime = root + "/rt";
    ::mkdir(runtime.c_str(), 0700);
    // The link leads to a real directory, so a check that follows links would accept it. The empty
    // result is the refusal.
    ASSERT_EQ(::symlink(other.c_str(), (runtime + "/vorelix").c_str()), 0);
    EnvGuard a("XDG_RUNTIME_DIR", runtime.c_str());
    EXPECT_EQ(temp_dir(), "");
}

TEST(Paths, QualifyKeepsCaseAndResolvesDots) {
    // In the second case ".." removes "src" and "." vanishes, giving /home/u/x/Y.h. An absolute
    // name ignores cwd, and climbing above the root stays at "/".
    struct Case {
        const char* name;
        const char* cwd;
        const char* want;
    } cases[] = {
        {"File.C", "/home/u", "/home/u/File.C"},
        {"../x/./Y.h", "/home/u/src", "/home/u/x/Y.h"},
        {"/abs//dir/f", "/ignored", "/abs/dir/f"},
        {"a b.txt", "/w", "/w/a b.txt"},
        {"../../..", "/a", "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qualify(c.name, c.cwd), c.want) << c.name;
}

TEST(Paths, WildcardsExpandInNameOrderKeepingCase) {
    std::string root = temp_root();
    for (const char* n : {"b.c", "A.c", "a.C", ".hidden.c", "x.h"})
        std::ofstream(root + "/" + n) << "x";
    ::mkdir((root + "/dir.c").c_str(), 0700);
    auto got = expand_wildcard("*.c", root);
    // a.C differs in case, .hidden.c would need its dot in the pattern, dir.c is a directory and
    // x.h has another ending. Upper case sorts first, so A.c comes before b.c.
    std::vector<std::string> want = {root + "/A.c", root + "/b.c"};
    EXPECT_EQ(got, want);
    // The pattern brings its own directory here, and only a.C matches.
    EXPECT_EQ(expand_wildcard(root + "/?.C").size(), 1u);
}

TEST(Paths, DataIsWrittenToTheConfigurationDirectoryNeverBesideTheProgram) {
    std::string root = temp_root();
    EnvGuard a("VORELIX_HOME", root.c_str());
    EXPECT_EQ(data_dir(), root);
}

} // namespace

namespace {
TEST(Paths, DataFilesAreFoundInTheConfigurationDirectoryFirstAndNeverByAbsoluteName) {
    std::string root = temp_root();
    EnvGuard a("VORELIX_HOME", root.c_str());
    // The process id makes the name unlikely to exist in the other data directories, which the
    // first lookup also searches.
    std::string name = "vx_paths_probe_" + std::to_string(::getpid()) + ".ini";
    EXPECT_EQ(find_data_file(name), "");
    std::ofstream(root + "/" + name) << "x";
    EXPECT_EQ(find_data_file(name), root + "/" + name);
    EXPECT_EQ(data_search_dirs().front(), root);
    // The file exists at this point, so the empty result comes from the absolute name alone.
    EXPECT_EQ(find_data_file(root + "/" + name), "") << "only names below the data directories";
    ::mkdir((root + "/" + name + ".d").c_str(), 0700);
    EXPECT_EQ(find_data_file(name + ".d"), "") << "directories are no data files";
    ::unlink((root + "/" + name).c_str());
}

TEST(Paths, AutosaveFilesLiveWhereARebootKeepsThem) {
    std::string root = temp_root();
    {
        EnvGuard a("VORELIX_HOME", (root + "/home").c_str());
        EXPECT_EQ(autosave_dir(), root + "/home/autosave");
    }
    {
        EnvGuard a("VORELIX_HOME", nullptr);
        // As with VORELIX_HOME, a trailing slash does not show up doubled in the result.
        EnvGuard b("XDG_STATE_HOME", (root + "/state/").c_str());
        EXPECT_EQ(autosave_dir(), root + "/state/vorelix/autosave");
    }
    {
        EnvGuard a("VORELIX_HOME", nullptr);
        EnvGuard b("XDG_STATE_HOME", nullptr);
        EnvGuard c("HOME", root.c_str());
        EXPECT_EQ(autosave_dir(), root + "/.local/state/vorelix/autosave");
    }
}
} // namespace
