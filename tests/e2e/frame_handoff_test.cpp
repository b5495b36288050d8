// The single-instance hand-off between two starts of the real editor, MULTIPLEINST, an open
// dialog, and a process of another user.
#include "editor/app/private_messages.h"
#include "editor/resources/commands.h"
#include "editor/resources/messages.h"
#include "platform/bus/client.h"
#include "platform/bus/frame.h"
#include "platform/bus/instances.h"
#include "tests/e2e/frame_editor_process.h"

#include <gtest/gtest.h>

#include <csignal>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
using namespace vx::e2e;
using vx::bus::Message;
namespace msg = vx::msg;
namespace cmd = vx::cmd;

std::optional<vx::bus::Reply> send(const EditorHome& home, const Message& m) {
    auto client =
        vx::bus::Client::connect_oldest("lexframe", home.bus_dir(), std::chrono::seconds(5));
    if (!client) return std::nullopt;
    client->set_timeout(std::chrono::seconds(20));
    return client->send(m);
}

Message message(std::uint32_t n, std::uint32_t w = 0, std::int64_t l = 0) {
    Message m;
    m.number = n;
    m.wparam = w;
    m.lparam = l;
    return m;
}

std::string window_name(const EditorHome& home) {
    Message m = message(msg::GetWindowName, 260);
    m.out_size = 260;
    auto r = send(home, m);
    if (!r || r->value == 0 || r->out.empty()) return {};
    return r->out.front();
}

TEST(FrameHandOff, ASecondStartWithoutArgumentsOnlyActivatesAndEndsWithZero) {
    EditorHome home;
    EditorProcess first(home, {});
    ASSERT_TRUE(first.wait_ready()) << first.output();
    EditorProcess second(home, {});
    EXPECT_EQ(second.wait_exit(), 0) << second.output();
    EXPECT_TRUE(first.running());
    EXPECT_EQ(vx::bus::find("lexframe", home.bus_dir()).size(), 1u);
}

std::uint32_t line_number(const EditorHome& home) {
    auto r = send(home, message(msg::GetLineNumber));
    return r ? r->value : 0;
}

void write_lines(const std::string& path, int n) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "line " + std::to_string(i) + "\n";
    write_file(path, text);
}

TEST(FrameHandOff, ASecondStartOpensItsFileAtTheLineBeforeItEnds) {
    EditorHome home;
    write_lines(home.work + "/big file.c", 200);
    EditorProcess first(home, {}, home.root); // started elsewhere: names are the second's
    ASSERT_TRUE(first.wait_ready()) << first.output();
    EditorProcess second(home, {"big file.c", "-#:120"}, home.work);
    EXPECT_EQ(second.wait_exit(), 0) << second.output();
    // The running copy had opened the file when the second start ended.
    EXPECT_EQ(window_name(home), home.work + "/big file.c");
    EXPECT_EQ(line_number(home), 120u);

    // Again for the same file: its window comes to the top, and the line is set again.
    write_lines(home.work + "/other.c", 3);
    EditorProcess third(home, {"other.c"}, home.work);
    EXPECT_EQ(third.wait_exit(), 0);
    EXPECT_EQ(window_name(home), home.work + "/other.c");
    EditorProcess fourth(home, {"/#:7", home.work + "/big file.c"}, home.root);
    EXPECT_EQ(fourth.wait_exit(), 0);
    EXPECT_EQ(window_name(home), home.work + "/big file.c");
    EXPECT_EQ(line_number(home), 7u);
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait_exit(), 0);
}

TEST(FrameHandOff, TheFirstStartOpensItsOwnCommandLine) {
    EditorHome home;
    write_lines(home.work + "/a.c", 80000);
    EditorProcess editor(home, {"a.c", "-#:70000"});
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    EXPECT_EQ(window_name(home), home.work + "/a.c");
    EXPECT_EQ(line_number(home), 70000u); // whole, not its low 16 bits
}

TEST(FrameHandOff, MultipleInstStartsAFullSecondCopy) {
    EditorHome home;
    ASSERT_TRUE(write_file(home.ini(), "[Vorelix]\nMULTIPLEINST=1\n"));
    EditorProcess first(home, {});
    ASSERT_TRUE(first.wait_ready()) << first.output();
    EditorProcess second(home, {});
    ASSERT_TRUE(second.wait_ready()) << second.output();
    EXPECT_TRUE(first.running());
    EXPECT_EQ(vx::bus::find("lexframe", home.bus_dir()).size(), 2u);
    first.signal(SIGTERM);
    second.signal(SIGTERM);
    EXPECT_EQ(first.wait_exit(), 0);
    EXPECT_EQ(second.wait_exit(), 0);
}

// Of two copies (MULTIPLEINST), only the one started first reopens the files of the last exit
// and keeps their list: the second starts empty and leaves the list alone at its exit.
TEST(FrameHandOff, OnlyTheFirstCopyReopensTheLastFilesAndKeepsTheirList) {
    EditorHome home;
    write_file(home.work + "/a.c", "one\ntwo\nthree\n");
    const std::string list = "[Open Files]\nFILE1=" + home.work + "/a.c\nLINE1=2\nACTIVE=1\n";
    ASSERT_TRUE(write_file(home.ini(), "[Vorelix]\nMULTIPLEINST=1\n" + list));
    auto line_of = [&](const vx::bus::Instance& copy) {
        auto client = vx::bus::Client::connect(copy, std::chrono::seconds(5));
        if (!client) return 0xDEADu;
        client->set_timeout(std::chrono::seconds(20));
        auto r = client->send(message(msg::GetLineNumber));
        return r ? r->value : 0xDEADu;
    };
    EditorProcess first(home, {});
    ASSERT_TRUE(first.wait_ready()) << first.output();
    EditorProcess second(home, {});
    ASSERT_TRUE(second.wait_ready()) << second.output();
    const auto copies = vx::bus::find("lexframe", home.bus_dir());
    ASSERT_EQ(copies.size(), 2u);
    ASSERT_EQ(copies[0].pid, first.pid());
    EXPECT_EQ(line_of(copies[0]), 2u) << "a.c reopened at its line";
    EXPECT_EQ(line_of(copies[1]), 0xFFFFu) << "no window (the no-window reply)";
    second.signal(SIGTERM);
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_NE(read_file(home.ini()).find(list), std::string::npos) << read_file(home.ini());
    first.signal(SIGTERM);
    EXPECT_EQ(first.wait_exit(), 0);
    EXPECT_NE(read_file(home.ini()).find(list), std::string::npos) << read_file(home.ini());
}

TEST(FrameHandOff, WithADialogOpenNothingIsSentAndTheDialogComesUp) {
    EditorHome home;
    write_file(home.work + "/a.c", "int a;\n");
    EditorProcess first(home, {});
    ASSERT_TRUE(first.wait_ready()) << first.output();
    // The about box is modal: posted, so that this send does not wait for it.
    auto client = vx::bus::Client::connect_oldest("lexframe", home.bus_dir());
    ASSERT_TRUE(client);
    ASSERT_TRUE(client->post(message(msg::Command, cmd::HelpAbout)));
    bool dialog_up = false;
    for (int i = 0; i < 200 && !dialog_up; ++i) {
        auto r = send(home, message(vx::app::kActivateForHandOff));
        dialog_up = r && r->value == 1;
        if (!dialog_up) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    ASSERT_TRUE(dialog_up);
    EditorProcess second(home, {"a.c", "-#:2"});
    EXPECT_EQ(second.wait_exit(), 0) << second.output();
    EXPECT_EQ(window_name(home), ""); // the file was not opened
}

// A process of another user gets no answer: its frame is closed unread, and the editor
// carries on as if nothing had come.
TEST(FrameHandOff, AProcessOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const passwd* nobody = ::getpwnam("nobody");
    ASSERT_NE(nobody, nullptr);
    EditorHome home;
    EditorProcess editor(home, {});
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    auto instances = vx::bus::find("lexframe", home.bus_dir());
    ASSERT_EQ(instances.size(), 1u);
    // Let the other user reach the socket, so that the server itself must refuse.
    for (const std::string& dir :
         {home.root, home.runtime, home.runtime + "/vorelix", home.bus_dir()})
        ::chmod(dir.c_str(), 0711);
    ::chmod(instances[0].path.c_str(), 0666);

    const auto frame = vx::bus::wire::encode_message(vx::bus::wire::Kind::Send, 1,
                                                     message(msg::Command, cmd::FileExit));
    ASSERT_TRUE(frame);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGPIPE, SIG_IGN); // a refused write must fail, not end the child
        if (::setgid(nobody->pw_gid) != 0 || ::setuid(nobody->pw_uid) != 0) ::_exit(3);
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", instances[0].path.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) ::_exit(4);
        if (::write(fd, frame->data(), frame->size()) != static_cast<ssize_t>(frame->size()))
            ::_exit(0); // refused while writing
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        ::_exit(n <= 0 ? 0 : 5); // closed unread: no reply
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The child saw its connection closed, so the editor has already dealt with the frame;
    // an answer to our own request after that shows that the exit command did nothing.
    EXPECT_TRUE(send(home, message(msg::GetModified)));
    EXPECT_TRUE(editor.running());
}

} // namespace
