// Project files: defaults, the round trip of every key, the kept forms of odd values, and
// where the working directory and the project path come from.
#include "editor/tools/project_settings.h"
#include "tests/editor/core/file_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vx::tools {
namespace {

// Checks project settings through their whole life: defaults when no file exists, writing and
// reading back, parsing of text given directly, and applying a preset row. The last test covers
// path rules, where relative names are resolved against the project's or the configuration
// directory. Files go into scratch directories, so no test depends on another's.
TEST(Project, MissingFileGivesTheDefaults) {
    const std::string dir = test::make_temp_dir("proj");
    ProjectFile f = read_project(dir + "/none.vpj");
    const ProjectSettings& p = f.settings;
    EXPECT_EQ(p.name, "Default Project");
    EXPECT_EQ(p.command_of(ToolKind::Compile), "cc -c -Wall %f");
    EXPECT_EQ(p.command_of(ToolKind::Rebuild), "make -B");
    EXPECT_EQ(p.command_of(ToolKind::Execute), "./%n");
    EXPECT_TRUE(p.capture_of(ToolKind::Make));
    EXPECT_FALSE(p.capture_of(ToolKind::Debug));
    EXPECT_EQ(p.error_style, kGnuPreset);
    EXPECT_EQ(p.error_format, preset(kGnuPreset).format);
    EXPECT_EQ(f.files, std::vector<std::string>(19));
}

TEST(Project, EveryKeyRoundTripsInItsOrder) {
    const std::string path = test::make_temp_dir("proj") + "/p.vpj";
    ProjectSettings p;
    p.name = "Mixed Case Name";
    p.directory = "src/Sub Dir";
    // 150 characters in all, to show that a long command is not cut short.
    p.command[tool_slot(ToolKind::Compile)] = "gcc -c " + std::string(140, 'x') + " %f";
    p.command[tool_slot(ToolKind::Make)] = "make && ./t # comment";
    // An empty command has to come back empty, as the comparison of whole settings below requires.
    p.command[tool_slot(ToolKind::Debug)] = "";
    p.capture = {false, true, false, true, true};
    p.save_files = false;
    p.error_format = "\"%[^\"]\" %s "; // in quotes, and a trailing blank: both survive
    p.error_order = "1,2,3";
    p.error_text = " "; // one blank survives through quotes
    p.error_style = kCustomPreset;
    // The gap matters: the third name must return at index 2, not move up into the empty slot.
    std::vector<std::string> files{"/a/one.c", "", "/a/three.c"};
    ASSERT_TRUE(write_project(path, p, files));
    ProjectFile back = read_project(path);
    EXPECT_EQ(back.settings, p);
    EXPECT_EQ(back.files[0], "/a/one.c");
    EXPECT_EQ(back.files[2], "/a/three.c");
    const std::string body = test::read_bytes(path);
    EXPECT_NE(body.find("ERRORTEXT=\" \"\n"), std::string::npos);
    EXPECT_LT(body.find("CCAPT="), body.find("SAVEFILES="));
    EXPECT_LT(body.find("RUN="), body.find("NAME="));
    EXPECT_LT(body.find("ERRORSTYLE="), body.find("FILE2="));
    // Three names were passed, yet the last key is expected with an empty value, so unused slots
    // are written too.
    EXPECT_NE(body.find("FILE20=\n"), std::string::npos);
}

TEST(Project, StoredStylesOutsideTheTableTakeRowZero) {
    profile::Text t;
    t.body = "[PROJECT]\nERRORSTYLE=12\n";
    EXPECT_EQ(parse_project(t).settings.error_style, 0);
    // Section and key names match in any letter case.
    t.body = "[project]\nerrorstyle=8\nDIR=/x/y/\n";
    EXPECT_EQ(parse_project(t).settings.error_style, 8);
    EXPECT_EQ(parse_project(t).settings.directory, "/x/y/"); // kept as entered
}

TEST(Project, PresetsApplyExceptCustom) {
    ProjectSettings p;
    p.error_format = "hand edited";
    apply_preset(p, 0, "c1", "c2", "c3");
    EXPECT_EQ(p.error_format, preset(0).format); // a preset row wins over hand edits
    // The custom row takes its values from the arguments instead of the table: c1 becomes the
    // format and c3 the text.
    apply_preset(p, kCustomPreset, "c1", "c2", "c3");
    EXPECT_EQ(p.error_format, "c1");
    EXPECT_EQ(p.error_text, "c3");
}

TEST(Project, WorkingDirectoryAndProjectPath) {
    // A std::string must not be built from a null pointer, so an unset HOME becomes an empty
    // string.
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    EXPECT_EQ(working_directory("", "/p/x.vpj"), "");
    EXPECT_EQ(working_directory("/abs/Dir", "/p/x.vpj"), "/abs/Dir");
    // Relative to the project file's directory: /p/q/src/../Lib, where src and .. cancel out.
    EXPECT_EQ(working_directory("src/../Lib", "/p/q/x.vpj"), "/p/q/Lib");
    EXPECT_EQ(working_directory("~", "/p/x.vpj"), home);
    EXPECT_EQ(working_directory("~/w", "/p/x.vpj"), home + "/w");

    const std::string cfg = test::make_temp_dir("cfg");
    // The named project has to exist to be chosen; the missing one below falls back to
    // DEFAULT.VPJ, which is returned although it was never created here.
    test::write_bytes(cfg + "/mine.vpj", "[PROJECT]\n");
    EXPECT_EQ(project_path_from_setting("", cfg), cfg + "/DEFAULT.VPJ");
    EXPECT_EQ(project_path_from_setting("mine.vpj", cfg), cfg + "/mine.vpj");
    EXPECT_EQ(project_path_from_setting(cfg + "/mine.vpj", "/elsewhere"), cfg + "/mine.vpj");
    EXPECT_EQ(project_path_from_setting("/no/such.vpj", cfg), cfg + "/DEFAULT.VPJ");
}

} // namespace
} // namespace vx::tools
