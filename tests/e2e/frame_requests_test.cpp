// Requests to the running editor over the bus: DDE-style execute and request, find and
// change requests, and the reopen of LASTFILE and of every file open at the last exit.
#include "editor/app/dde.h"
#include "editor/app/private_messages.h"
#include "editor/resources/commands.h"
#include "editor/resources/messages.h"
#include "platform/bus/client.h"
#include "tests/e2e/frame_editor_process.h"

#include <gtest/gtest.h>

#include <csignal>

namespace {
using namespace vx::e2e;
using vx::bus::Message;
namespace msg = vx::msg;
namespace dde = vx::app::dde;

// Ties one editor process to the requests that a test sends it. Each request passes through send,
// which opens a new client connection, so no connection outlives a call. The home is held by
// reference and must outlive this object, which lets a test start several editors in turn on the
// same home and the same INI file.
struct Editor {
    explicit Editor(EditorHome& h, const std::vector<std::string>& args = {})
        : home(h), process(h, args) {}
    // The result is empty when no client could be made, so callers must test it before they read a
    // value from it.
    std::optional<vx::bus::Reply> send(Message m) {
        auto client =
            vx::bus::Client::connect_oldest("lexframe", home.bus_dir(), std::chrono::seconds(5));
        if (!client) return std::nullopt;
        client->set_timeout(std::chrono::seconds(20));
        return client->send(m);
    }
    // 0xDEAD stands for a request without a reply. It differs from the 0, 1 and line numbers that
    // the tests expect, so a dead editor cannot pass for one that answered 0.
    std::uint32_t value(std::uint32_t number, std::uint32_t w = 0, std::int64_t l = 0) {
        Message m;
        m.number = number;
        m.wparam = w;
        m.lparam = l;
        auto r = send(m);
        return r ? r->value : 0xDEADu;
    }
    // "NAK" covers both a missing reply and a reply value other than 1, while an accepted request
    // without text gives an empty string. A test that expects "" therefore also proves that the
    // item was answered.
    std::string dde_request(const std::string& item) {
        Message m;
        m.number = dde::Request;
        m.wparam = dde::kTextFormat;
        m.texts = {item};
        m.out_size = 4096; // room for the answer
        auto r = send(m);
        if (!r || r->value != 1) return "NAK";
        return r->out.empty() ? std::string() : r->out.front();
    }
    // A refused command gives the editor's own 0, while a missing reply gives 0xDEAD, so expecting
    // 0 still needs a running editor.
    std::uint32_t dde_execute(const std::string& command) {
        Message m;
        m.number = dde::Execute;
        m.texts = {command};
        auto r = send(m);
        return r ? r->value : 0xDEADu;
    }
    EditorHome& home;
    EditorProcess process;
};

TEST(FrameRequests, DdeExecuteOpensFilesAndRequestsAnswerRealValues) {
    EditorHome home;
    write_file(home.work + "/a b.c", "one\ntwo\nthree\n");
    Editor ed(home);
    ASSERT_TRUE(ed.process.wait_ready()) << ed.process.output();
    EXPECT_EQ(ed.dde_request("GETWINDOWNAME"), "");
    // The path holds a space, so the quoted argument has to arrive as one name.
    EXPECT_EQ(ed.dde_execute("[FILEOPEN(\"" + home.work + "/a b.c\")]"), 1u);
    EXPECT_EQ(ed.dde_request("GETWINDOWNAME"), home.work + "/a b.c");
    // The line travels in lparam and counts from 1, so sending 3 is read back below as "3".
    EXPECT_EQ(ed.value(msg::GoToLine, 0, 3), 1u);
    EXPECT_EQ(ed.dde_request("GETLINENO"), "3");
    EXPECT_EQ(ed.dde_request("ISCHANGED"), "0");
    EXPECT_EQ(ed.dde_execute("[FILENEW][FILEEXIT]"), 0u); // refused whole: no new window
    EXPECT_EQ(ed.dde_request("GETWINDOWNAME"), home.work + "/a b.c");
    // The same FILENEW is accepted when it stands alone, so the refusal above came from the
    // FILEEXIT beside it.
    EXPECT_EQ(ed.dde_execute("[FILENEW]"), 1u);
    EXPECT_EQ(ed.dde_request("GETWINDOWNAME"), "UNTITLED");
    // The quote is never closed, so the command cannot be parsed and no file is opened.
    EXPECT_EQ(ed.dde_execute("[FILEOPEN(\"x.c)]"), 0u);
}

TEST(FrameRequests, FindAndChangeRequestsWorkWithoutTheDialogs) {
    EditorHome home;
    write_file(home.work + "/f.c", "alpha\nbeta needle\ngamma\nneedle again\n");
    Editor ed(home, {"f.c"});
    ASSERT_TRUE(ed.process.wait_ready()) << ed.process.output();
    Message find;
    find.number = msg::Find;
    // The length is given because the record ends in a zero byte: built from the pointer alone,
    // the string would stop there and hold one byte instead of two.
    find.record = std::string("\x08\x00", 2); // forward
    find.texts = {"needle"};
    auto r = ed.send(find);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value, 1u);
    EXPECT_EQ(ed.value(msg::GetLineNumber), 2u);
    EXPECT_EQ(ed.value(msg::GetSelectionState), 1u);
    Message repeat;
    repeat.number = msg::RepeatFind;
    r = ed.send(repeat);
    ASSERT_TRUE(r);
    EXPECT_EQ(ed.value(msg::GetLineNumber), 4u);

    Message change;
    change.number = msg::Change;
    // 0x18 keeps the forward bit 0x08 of the find record and adds 0x10.
    change.record = std::string("\x18\x00", 2); // forward, change all, no confirmation
    change.texts = {"needle", "pin"};
    ed.value(msg::GoToLine, 0, 1);
    r = ed.send(change);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value, 1u);
    EXPECT_EQ(ed.value(msg::GetModified), 1u);
    // The reply to this command is 0, so the save itself is proved by the modified state falling
    // from 1 to 0 and by the file read from disk.
    EXPECT_EQ(ed.value(msg::Command, vx::cmd::FileSave), 0u);
    EXPECT_EQ(ed.value(msg::GetModified), 0u);
    EXPECT_EQ(read_file(home.work + "/f.c").find("needle"), std::string::npos);
}

TEST(FrameRequests, AStartWithoutFilesReopensTheLastFile) {
    EditorHome home;
    write_file(home.work + "/last.c", "x\n");
    write_file(home.ini(), "[Vorelix]\nLASTFILE=" + home.work + "/last.c\nREOPEN=1\n");
    {
        Editor ed(home, {"-W:none.vpj"}); // options alone still reopen
        ASSERT_TRUE(ed.process.wait_ready()) << ed.process.output();
        EXPECT_EQ(ed.dde_request("GETWINDOWNAME"), home.work + "/last.c");
        ed.process.signal(SIGTERM);
        EXPECT_EQ(ed.process.wait_exit(), 0);
    }
    // The INI is rewritten only after the first editor has exited, because the exit writes that
    // file too and could undo REOPEN=0. LASTFILE stays the same, so REOPEN alone decides the
    // different outcome.
    write_file(home.ini(), "[Vorelix]\nLASTFILE=" + home.work + "/last.c\nREOPEN=0\n");
    Editor ed(home);
    ASSERT_TRUE(ed.process.wait_ready());
    EXPECT_EQ(ed.dde_request("GETWINDOWNAME"), "");
}

// Every file open at the exit comes back at the next start without file names, at its line,
// the active one on top, in the same order (the second exit writes the same list); a start
// naming a file opens that one alone.
TEST(FrameRequests, AStartWithoutFilesReopensEveryFileOpenAtTheLastExit) {
    EditorHome home;
    std::string text;
    // Thirty lines make every caret line used below, up to 30, a real one.
    for (int i = 1; i <= 30; ++i)
        text += "line " + std::to_string(i) + "\n";
    for (const char* name : {"one.c", "two.c", "three.c", "other.c"})
        write_file(home.work + "/" + name, text);
    // Opening a file that is already open raises its window, so this also serves to move a file
    // back to the top at another line.
    auto open_at = [](Editor& ed, const std::string& path, int line) {
        EXPECT_EQ(ed.dde_execute("[FILEOPEN(\"" + path + "\")]"), 1u);
        EXPECT_EQ(ed.value(msg::GoToLine, 0, line), 1u);
    };
    const std::string one = home.work + "/one.c", two = home.work + "/two.c",
                      three = home.work + "/three.c";
    std::string written;
    {
        Editor ed(home);
        ASSERT_TRUE(ed.process.wait_ready()) << ed.process.output();
        open_at(ed, one, 5);
        open_at(ed, two, 17);
        open_at(ed, three, 30);
        open_at(ed, two, 12);                       // two.c on top at line 12
        EXPECT_EQ(ed.dde_execute("[FILENEW]"), 1u); // untitled: not kept
        // FILENEW left the untitled window active. Raising two.c again makes a file that can be
        // kept the active one at the exit.
        EXPECT_EQ(ed.dde_execute("[FILEOPEN(\"" + two + "\")]"), 1u);
        ed.process.signal(SIGTERM);
        ASSERT_EQ(ed.process.wait_exit(), 0);
        written = read_file(home.ini());
    }
    EXPECT_NE(written.find("[Open Files]"), std::string::npos) << written;
    {
        Editor ed(home);
        ASSERT_TRUE(ed.process.wait_ready()) << ed.process.output();
        EXPECT_EQ(ed.dde_request("GETWINDOWNAME"), two);
        EXPECT_EQ(ed.dde_request("GETLINENO"), "12");
        // The first pair fixes the element type, which lets the second be a bare brace list. Both
        // files are already open here, so the line numbers come from the restored carets and not
        // from a move made by this run.
        for (const auto& [path, line] : {std::pair{one, "5"}, {three, "30"}}) {
            EXPECT_EQ(ed.dde_execute("[FILEOPEN(\"" + path + "\")]"), 1u);
            EXPECT_EQ(ed.dde_request("GETLINENO"), line) << path;
        }
        // The loop left three.c on top. Raising two.c restores the state of the first exit,
        // without which the two saved lists could differ.
        EXPECT_EQ(ed.dde_execute("[FILEOPEN(\"" + two + "\")]"), 1u);
        ed.process.signal(SIGTERM);
        ASSERT_EQ(ed.process.wait_exit(), 0);
    }
    // Cuts one section out, from its heading up to the line break before the next heading. If no
    // heading follows, the length is larger than the rest and substr stops at the end of the text.
    // A missing section gives an empty string, and the earlier check on the heading keeps two
    // empty results from counting as a match.
    const auto section = [](const std::string& ini) {
        const std::size_t at = ini.find("[Open Files]");
        return at == std::string::npos ? std::string() : ini.substr(at, ini.find("\n[", at) - at);
    };
    EXPECT_EQ(section(read_file(home.ini())), section(written));

    Editor named(home, {"other.c"});
    ASSERT_TRUE(named.process.wait_ready()) << named.process.output();
    EXPECT_EQ(named.dde_request("GETWINDOWNAME"), home.work + "/other.c");
    // Closing the window would uncover any restored file below it, so an empty name afterwards
    // shows that other.c was opened alone.
    named.value(msg::Command, vx::cmd::WindowClose);
    EXPECT_EQ(named.dde_request("GETWINDOWNAME"), ""); // the only window
}

} // namespace
