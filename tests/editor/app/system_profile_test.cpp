// WIN.INI: the start-up sound entry and the two [intl] keys.
#include "editor/app/system_profile.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

// Each test takes a WIN.INI path in a scratch directory, where no file exists until something
// writes it, so the first calls show the behaviour without a file. Later steps replace the content
// through a truncating stream and ask again.
std::string temp_ini() {
    return vx::testing::scratch_dir("vx_winini") + "/WIN.INI";
}

std::string body(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SystemProfile, StartupSoundWrittenOnlyWhenMissing) {
    std::string ini = temp_ini();
    EXPECT_FALSE(vx::startup_sound(ini, "Vorelix"));
    ASSERT_TRUE(vx::ensure_startup_sound(ini, "Vorelix"));
    // Written as Vorelix and looked up as vorelix: entry names ignore case.
    EXPECT_EQ(vx::startup_sound(ini, "vorelix"), "TADA.WAV,Vorelix Startup");

    std::ofstream(ini) << "[sounds]\nVorelix=\n";
    ASSERT_TRUE(vx::ensure_startup_sound(ini, "Vorelix"));
    EXPECT_EQ(body(ini), "[sounds]\nVorelix=\n"); // an empty entry is an entry
    EXPECT_EQ(vx::startup_sound(ini, "Vorelix"), "");
}

TEST(SystemProfile, ProgramNameIsNotAFormat) {
    std::string ini = temp_ini();
    // The name goes into the entry's text, so its percent signs must come through unchanged.
    ASSERT_TRUE(vx::ensure_startup_sound(ini, "%s%n"));
    EXPECT_EQ(vx::startup_sound(ini, "%s%n"), "TADA.WAV,%s%n Startup");
}

TEST(SystemProfile, IntlKeysAndTheirDefaults) {
    std::string ini = temp_ini();
    EXPECT_EQ(vx::system_language(ini), "enu");
    EXPECT_EQ(vx::system_measure(ini), 1);
    std::ofstream(ini) << "[intl]\nsLanguage=deu\niMeasure=0\n";
    EXPECT_EQ(vx::system_language(ini), "deu");
    EXPECT_EQ(vx::system_measure(ini), 0);
}

} // namespace
