// The sample extension library on the real editor: taken from the configuration directory
// (never from the current one), its commands answer through the bus, and under Xvfb its menu
// is on the menu bar and runs its command from the keyboard.
#include "tests/e2e/frame_editor_process.h"
#include "tests/e2e/xvfb_display.h"

#include "editor/resources/messages.h"
#include "platform/bus/client.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {
using namespace vx::e2e;
namespace fs = std::filesystem;

void put_sample(const std::string& dir) {
    fs::copy_file(std::string(VX_BUILD_DIR) + "/ext-sample/vo_ext.so", dir + "/vo_ext.so",
                  fs::copy_options::overwrite_existing);
}

// Command `id` through the frame's command message (3024): its reply.
long command(const EditorHome& home, int id) {
    auto client =
        vx::bus::Client::connect_oldest("lexframe", home.bus_dir(), std::chrono::seconds(5));
    if (!client) return -1;
    client->set_timeout(std::chrono::seconds(20));
    vx::bus::Message m;
    m.number = vx::msg::Command;
    m.wparam = static_cast<std::uint32_t>(id);
    const auto reply = client->send(m);
    return reply ? static_cast<long>(reply->value) : -1;
}

constexpr int kCount = 1524, kCallsSoFar = 1525;

TEST(Extension, TakenFromTheConfigurationDirectoryAndNeverFromTheCurrentOne) {
    {
        EditorHome home;
        put_sample(home.work); // the current directory of the editor started below
        EditorProcess editor(home, {});
        ASSERT_TRUE(editor.wait_ready()) << editor.output();
        EXPECT_EQ(command(home, kCount), 0) << "nothing answers the library's commands";
        editor.signal(SIGTERM);
        editor.wait_exit();
    }
    EditorHome home;
    put_sample(home.config);
    EditorProcess editor(home, {});
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    EXPECT_EQ(command(home, kCount), 1);
    EXPECT_EQ(command(home, kCount), 2);
    EXPECT_EQ(command(home, kCallsSoFar), 2);
    editor.signal(SIGTERM);
    EXPECT_EQ(editor.wait_exit(), 0) << editor.output();
}

// Under Xvfb: Alt+M opens the library's "Sa&mple" popup and C runs its Count item.
TEST(Extension, ItsMenuIsOnTheMenuBarAndRunsItsCommand) {
    XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    EditorHome home;
    put_sample(home.config);
    write_file(home.ini(), "[Vorelix]\nX=0\nY=0\nWIDTH=700\nHEIGHT=300\n");
    EditorProcess editor(home, {}, {}, x.environment());
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    ASSERT_TRUE(x.wait_for_window("^Vorelix$"));
    // Without a window manager a click makes the frame the active window that keys reach.
    for (int i = 0; i < 50 && command(home, kCallsSoFar) == 0; ++i)
        x.xdotool({"mousemove", "300", "200", "click", "1", "key", "alt+m", "key", "c"});
    EXPECT_GE(command(home, kCallsSoFar), 1) << "the menu item ran the library's command";
    editor.signal(SIGTERM);
    EXPECT_EQ(editor.wait_exit(), 0) << editor.output();
}

} // namespace
