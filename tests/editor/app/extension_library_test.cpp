// Loading the extension library: found in the directories given, in order; refused when
// it is not safe to load or has no entry; called through its entry.
#include "editor/app/extension_library.h"
#include "editor/app/vo_ext.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace vx::app {
namespace {

namespace fs = std::filesystem;
using Result = ExtensionLoad::Result;

// A directory holding a copy of one of the built libraries as vo_ext.so.
std::string with_library(const vx::testing::TempDir& dir, const std::string& name,
                         const char* built) {
    const std::string at = dir.file(name);
    fs::create_directories(at);
    fs::copy_file(std::string(VX_BUILD_DIR) + "/" + built + "/vo_ext.so", at + "/vo_ext.so");
    ::chmod((at + "/vo_ext.so").c_str(), 0755);
    return at;
}

TEST(ExtensionLibrary, TheFirstDirectoryHoldingOneIsUsedAndCalled) {
    vx::testing::TempDir dir;
    const std::string empty = dir.file("empty");
    fs::create_directories(empty);
    const std::string sample = with_library(dir, "sample", "ext-sample");
    const std::string other = with_library(dir, "other", "ext-no_entry");
    ExtensionLoad outcome;
    auto lib = ExtensionLibrary::load({"relative", empty, sample, other}, outcome);
    ASSERT_TRUE(lib) << outcome.reason;
    EXPECT_EQ(outcome.result, Result::Loaded);
    EXPECT_EQ(lib->path(), sample + "/vo_ext.so");
    EXPECT_EQ(extension_load_message(outcome), "");
    EXPECT_EQ(lib->call(nullptr, VO_EXT_FIRST_COMMAND + 1, 0), 0);
    EXPECT_EQ(lib->call(nullptr, VO_EXT_FIRST_COMMAND, 0), 1);
    EXPECT_EQ(lib->call(nullptr, VO_EXT_FIRST_COMMAND + 1, 0), 1);
    EXPECT_EQ(lib->call(nullptr, VO_EXT_WINDOW_MENU, 0), 4);
}

TEST(ExtensionLibrary, MissingIsSilentAndARelativeDirectoryIsNeverAsked) {
    vx::testing::TempDir dir;
    with_library(dir, "lib", "ext-sample");
    ExtensionLoad outcome;
    // "lib" relative to the current directory would find it: it must not be asked.
    const fs::path was = fs::current_path();
    fs::current_path(dir.path());
    EXPECT_FALSE(ExtensionLibrary::load({"lib", "", "./lib"}, outcome));
    fs::current_path(was);
    EXPECT_EQ(outcome.result, Result::Missing);
    EXPECT_EQ(extension_load_message(outcome), "");
}

TEST(ExtensionLibrary, RefusedWithAMessageWhenUnsafeUnloadableOrWithoutEntry) {
    vx::testing::TempDir dir;
    struct Case {
        const char* name;
        const char* built; // nullptr: a text file
        unsigned mode;
        Result result;
        const char* words;
    };
    const Case cases[] = {
        {"group-writable", "ext-sample", 0775, Result::Unsafe, "owned by you or by root"},
        {"world-writable", "ext-sample", 0757, Result::Unsafe, "owned by you or by root"},
        {"not-a-library", nullptr, 0644, Result::NotLoadable, "cannot be loaded"},
        {"no-entry", "ext-no_entry", 0755, Result::NoEntry, "has no entry VO_ExtensionProc"},
    };
    for (const Case& c : cases) {
        std::string at = dir.file(c.name);
        if (c.built) {
            at = with_library(dir, c.name, c.built);
        } else {
            fs::create_directories(at);
            dir.write(std::string(c.name) + "/vo_ext.so", "not a library\n");
        }
        ::chmod((at + "/vo_ext.so").c_str(), c.mode);
        ExtensionLoad outcome;
        EXPECT_FALSE(ExtensionLibrary::load({at}, outcome)) << c.name;
        EXPECT_EQ(outcome.result, c.result) << c.name;
        EXPECT_EQ(outcome.path, at + "/vo_ext.so") << c.name;
        const std::string message = extension_load_message(outcome);
        EXPECT_NE(message.find(at + "/vo_ext.so"), std::string::npos) << message;
        EXPECT_NE(message.find(c.words), std::string::npos) << message;
    }
    // A directory in place of the file is not a regular file.
    const std::string odd = dir.file("odd");
    fs::create_directories(odd + "/vo_ext.so");
    ExtensionLoad outcome;
    EXPECT_FALSE(ExtensionLibrary::load({odd}, outcome));
    EXPECT_EQ(outcome.result, Result::Unsafe);
}

} // namespace
} // namespace vx::app
