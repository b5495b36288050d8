// The editor starts offscreen, closes as a normal close on SIGTERM, and its exit writer
// leaves VORELIX.INI with the exit keys in order.
#include "tests/e2e/frame_editor_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

namespace {
using namespace vx::e2e;

// The tests compare this list element by element, so a key that is missing, repeated or moved
// fails them. A change to what the exit writes has to be made here in the same place.
const std::vector<std::string> kExitKeys{
    "LASTFILE", "X",          "Y",          "WIDTH",     "HEIGHT",    "MAX",
    "PROJECT",  "CASE",       "REGULAR",    "BACKWARDS", "CONFIRM",   "CHANGEALL",
    "WORDWRAP", "AUTOINDENT", "INSERT",     "FIND",      "REPLACE",   "PRINTER",
    "DRIVER",   "PORT",       "CONTROLBAR", "STATUSBAR", "PROFILTERS"};

// The exit keys, leaving out those the toolbar writes before them.
std::vector<std::string> exit_keys_written(const std::string& ini) {
    std::vector<std::string> keys = keys_in_order(ini, "Vorelix");
    // The filter drops these two keys wherever they stand in the section, so their position is not
    // checked.
    std::erase_if(keys, [](const std::string& k) { return k == "TOOLBAR" || k == "DOCK"; });
    return keys;
}

TEST(FrameStart, SigtermClosesNormallyAndWritesTheExitKeysInOrder) {
    EditorHome home;
    EditorProcess editor(home, {});
    ASSERT_TRUE(editor.started());
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    editor.signal(SIGTERM);
    EXPECT_EQ(editor.wait_exit(), 0) << editor.output();
    EXPECT_EQ(exit_keys_written(home.ini()), kExitKeys) << read_file(home.ini());
}

// The second run starts from the INI that the first one wrote. An exit that appended keys instead
// of replacing them would give each key twice and fail the comparison.
TEST(FrameStart, ASecondRunKeepsOneLinePerKey) {
    EditorHome home;
    for (int run = 0; run < 2; ++run) {
        EditorProcess editor(home, {});
        ASSERT_TRUE(editor.wait_ready()) << editor.output();
        editor.signal(SIGTERM);
        ASSERT_EQ(editor.wait_exit(), 0) << editor.output();
    }
    EXPECT_EQ(exit_keys_written(home.ini()), kExitKeys) << read_file(home.ini());
}

TEST(FrameStart, TheFramePlacementComesBackAsItWasSaved) {
    EditorHome home;
    // The INI has to exist before the process starts, since the placement is read from it at the
    // start.
    write_file(home.ini(), "[Vorelix]\nX=40\nY=30\nWIDTH=500\nHEIGHT=400\nMAX=0\n");
    EditorProcess editor(home, {});
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    editor.signal(SIGTERM);
    ASSERT_EQ(editor.wait_exit(), 0);
    const std::string ini = read_file(home.ini());
    // The line break in each pattern pins the end of the value, so "WIDTH=500\n" does not match a
    // width of 5000.
    for (const char* line : {"X=40\n", "Y=30\n", "WIDTH=500\n", "HEIGHT=400\n", "MAX=0\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
}

TEST(FrameStart, AMaximizedFrameWritesMaxAndKeepsTheLastNormalPlace) {
    EditorHome home;
    write_file(home.ini(), "[Vorelix]\nX=40\nY=30\nWIDTH=500\nHEIGHT=400\nMAX=1\n");
    EditorProcess editor(home, {});
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    editor.signal(SIGTERM);
    ASSERT_EQ(editor.wait_exit(), 0);
    const std::string ini = read_file(home.ini());
    // The saved width must still be 500 although the frame was maximized; writing its current size
    // would lose the place to restore to.
    for (const char* line : {"X=40\n", "WIDTH=500\n", "MAX=1\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << ini;
}

} // namespace
