// vodiff's window as a program: it serves its class, comes to the front when the editor asks,
// runs posted menu commands, and opens two files in their expanded view.
#include "platform/bus/client.h"
#include "platform/bus/instances.h"
#include "platform/process/process.h"
#include "platform/profile/profile.h"
#include "tests/e2e/frame_editor_process.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace vx::e2e {
namespace {

// The first pair goes out as a message's number, the pair below as the wparam of a kCommand
// message.
constexpr std::uint32_t kActivate = 6, kCommand = 273;
constexpr std::uint32_t kExit = 115, kNextChange = 182;

struct Vodiff : ::testing::Test {
    EditorHome home;
    // Stays -1 until start() has run, so TearDown signals nothing for a test that never got that
    // far.
    int pid = -1;

    // Changes the test process's own environment, so it has to come before start(); overwriting is
    // on because each test has its own home.
    void SetUp() override {
        ::setenv("VORELIX_HOME", home.config.c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", home.runtime.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // A test that stops at a failed ASSERT leaves its program running; it is ended here.
    void TearDown() override {
        if (pid > 0 && process::is_running(pid)) process::stop(pid);
    }
    // A failed ASSERT in here returns from start() alone, not from the test body that called it.
    void start(std::vector<std::string> args) {
        args.insert(args.begin(), std::string(VX_BIN_DIR) + "/vodiff");
        process::StartOptions o;
        o.null_input = true;
        pid = process::start(args, o).pid;
        ASSERT_GT(pid, 0);
    }
    // Polls because the window registers some time after the process starts: 400 rounds of 25 ms,
    // about 10 seconds, then nullopt. Comparing the pid skips instances of the same class that
    // this test did not start.
    std::optional<bus::Client> connect() {
        for (int i = 0; i < 400; ++i) {
            for (const bus::Instance& in : bus::find("VoDiffViewerClass", home.bus_dir()))
                if (in.pid == pid) return bus::Client::connect(in);
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return std::nullopt;
    }
    bool post(bus::Client& c, std::uint32_t number, std::uint32_t wparam) {
        bus::Message m;
        m.number = number;
        m.wparam = wparam;
        return c.post(m);
    }
    // Gives the program about 10 seconds to end by itself before asking process::wait for its
    // code.
    std::optional<int> exit_code() {
        for (int i = 0; i < 400 && process::is_running(pid); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        return process::wait(pid);
    }
    std::string file(const std::string& name, const std::string& bytes) {
        const std::string p = home.work + "/" + name;
        // The stream is a temporary, closed at the end of this statement, so the bytes are written
        // out before the path is handed on.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
};

TEST_F(Vodiff, WithoutArgumentsTheEmptyWindowAnswersTheEditorAndEndsOnExit) {
    start({});
    auto c = connect();
    ASSERT_TRUE(c) << "the window serves its class";
    EXPECT_TRUE(post(*c, kActivate, 1)) << "as the editor's File > Difference sends it";
    EXPECT_TRUE(post(*c, kCommand, kExit));
    EXPECT_EQ(exit_code(), 0);
    // Read only after the exit, which stores the values. The default of 0 makes a missing
    // OutlineSaved fail, while a missing ExpandedSaved passes like a stored 0.
    EXPECT_EQ(profile::read_int(home.ini(), "Bivista", "OutlineSaved", 0), 1);
    EXPECT_EQ(profile::read_int(home.ini(), "Bivista", "ExpandedSaved", 0), 0);
}

TEST_F(Vodiff, TwoFilesOpenInTheExpandedView) {
    // The files differ in their second line, so kNextChange has a change to go to.
    start({"--compare", file("a.c", "int a;\nint b;\n"), file("b.c", "int a;\nint c;\n")});
    auto c = connect();
    ASSERT_TRUE(c);
    EXPECT_TRUE(post(*c, kCommand, kNextChange));
    EXPECT_TRUE(post(*c, kCommand, kExit));
    EXPECT_EQ(exit_code(), 0);
    EXPECT_EQ(profile::read_int(home.ini(), "Bivista", "ExpandedSaved", 0), 1)
        << "Exit stored the expanded view's placement";
}

TEST_F(Vodiff, OtherArgumentsGiveTheUsage) {
    start({"only-one"});
    EXPECT_EQ(exit_code(), 2);
}

} // namespace
} // namespace vx::e2e
