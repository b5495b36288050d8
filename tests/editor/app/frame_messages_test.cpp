// The frame's message handler: requests, queries and their replies, 1125's forms, and the
// DDE-style requests with their command strings.
#include "editor/app/dde.h"
#include "editor/app/private_messages.h"
#include "editor/resources/commands.h"
#include "editor/resources/messages.h"
#include "tests/support/null_frame_services.h"

#include <gtest/gtest.h>

namespace {
using namespace vx::app;
namespace msg = vx::msg;
namespace cmd = vx::cmd;
using vx::bus::Message;

// Records what the requests asked of the frame and of the projects subsystem.
struct FakeServices : vx::testing::NullFrameServices, ProjectHost {
    // Member initialisers run before this body, so subs already exists when the object hands
    // itself over as the project host. One object thus stands for both the frame and the projects
    // side.
    FakeServices() { subs.register_projects(*this); }
    Subsystems subs;
    // Empty means no active document. Tests fill it in midway to move from the no-document replies
    // to real values.
    std::optional<DocumentSnapshot> doc;
    // The frame and project overrides write to this one log, so a single comparison checks the
    // order of calls across both.
    std::vector<std::string> calls;
    // Holds the latest request and is not logged in calls, so tests of command lines read it
    // directly.
    std::optional<CommandLineRequest> command_line;
    // The file dialog's answer; left empty it stands for a cancelled dialog.
    std::optional<std::string> chosen;

    void status_text(std::string_view t) override { calls.push_back("status " + std::string(t)); }
    // The reply is 0 even when the command was carried out, so a test has to look in calls to tell
    // a served command from a refused one.
    std::uint32_t perform(std::uint32_t c, std::int64_t) override {
        calls.push_back("perform " + std::to_string(c));
        return 0;
    }
    bool run_command_line(const CommandLineRequest& r) override {
        command_line = r;
        return true;
    }
    // A missing name is logged as "(dialog)", which keeps a request to ask the user apart from one
    // that names its file.
    std::uint32_t open_file(const std::optional<std::string>& n) override {
        calls.push_back("open " + n.value_or("(dialog)"));
        return 1;
    }
    std::uint32_t merge_file(const std::optional<std::string>& n) override {
        calls.push_back("merge " + n.value_or("(dialog)"));
        return 1;
    }
    std::optional<DocumentSnapshot> active_document() override { return doc; }
    std::uint32_t go_to_line(std::int64_t line) override {
        calls.push_back("line " + std::to_string(line));
        return 1;
    }
    std::optional<std::string> current_word() override { return std::string("identifier"); }
    std::optional<std::string> ask_file_name() override { return chosen; }
    bool available() const override { return true; }
    bool set_project(const std::string&) override { return false; }
    bool load_project(const std::string& f) override {
        calls.push_back("load " + f);
        return true;
    }
    void set_run_wait(std::uint32_t o) override { calls.push_back("wait " + std::to_string(o)); }
    void set_run_capture(std::uint32_t o) override {
        calls.push_back("capture " + std::to_string(o));
    }
    bool run_command(std::string_view c) override {
        calls.push_back("run " + std::string(c));
        return true;
    }
    // Feeds both overrides below: while set, the frame reports an open dialog and also agrees to
    // the hand-off's activation.
    bool dialog = false;
    bool dialog_open() override { return dialog; }
    bool activate_for_hand_off() override { return dialog; }
};

// The defaults describe a bare query. An out_size of 0 means the sender offers no buffer, so a
// test that expects text back must pass a size.
Message message(std::uint32_t n, std::uint32_t w = 0, std::int64_t l = 0,
                std::vector<std::string> texts = {}, std::uint32_t out_size = 0) {
    Message m;
    m.number = n;
    m.wparam = w;
    m.lparam = l;
    m.texts = std::move(texts);
    m.out_size = out_size;
    return m;
}

// Drops the returned texts; tests that check them call handle_frame_message themselves.
std::uint32_t reply(FakeServices& s, const Message& m) {
    return handle_frame_message(s, s.subs, m).value;
}

TEST(FrameMessages, DocumentPaneNamesLineEndCharacterSetAndReadOnly) {
    // The UTF-8 flag outranks the character set: the last row carries 255, which reads as OEM in
    // the row before, yet shows UTF-8.
    struct Case {
        int line_end;
        bool utf8, read_only;
        int charset;
        const char* text;
    } cases[] = {{2, true, false, 65001, "LF  UTF-8"},
                 {0, false, true, 0, "CRLF  ANSI  RO"},
                 {3, false, false, 255, "CR  OEM"},
                 {1, true, false, 255, "LFCR  UTF-8"}};
    for (const Case& c : cases) {
        DocumentSnapshot d;
        d.line_end = c.line_end;
        d.utf8 = c.utf8;
        d.read_only = c.read_only;
        EXPECT_EQ(document_pane_text(d, c.charset), c.text);
    }
}

TEST(FrameMessages, QueriesWithoutADocumentAnswerAsTheTableSays) {
    FakeServices s;
    EXPECT_EQ(reply(s, message(msg::GetModified)), kNoDocument);
    EXPECT_EQ(reply(s, message(msg::GetLineNumber)), kNoDocument);
    EXPECT_EQ(reply(s, message(msg::GetColumnNumber)), kNoDocument);
    // These two answer 0 without a document, unlike the three above with their kNoDocument, so a
    // caller cannot tell "no document" from "no selection" here.
    EXPECT_EQ(reply(s, message(msg::GetSelectionState)), 0u);
    EXPECT_EQ(reply(s, message(msg::GetChar)), 0u);
    auto r = handle_frame_message(s, s.subs, message(msg::GetWindowName, 0, 0, {}, 64));
    EXPECT_EQ(r.value, 0u);
    // Both an absent text and an empty one count as no name.
    EXPECT_TRUE(r.out.empty() || r.out.front().empty());
}

TEST(FrameMessages, LineAndColumnArriveWhole) {
    FakeServices s;
    s.doc = DocumentSnapshot{};
    // 70000 does not fit in 16 bits; a reply cut to a word would read 70000 - 65536 = 4464.
    s.doc->line = 70000;
    s.doc->column = 8192;
    EXPECT_EQ(reply(s, message(msg::GetLineNumber)), 70000u);
    EXPECT_EQ(reply(s, message(msg::GetColumnNumber)), 8192u);
}

TEST(FrameMessages, BufferRepliesLeaveRoomForTheTerminatingZero) {
    FakeServices s;
    s.doc = DocumentSnapshot{};
    s.doc->title = "/home/u/long name.c";
    // A buffer of 6 holds five characters and the zero, so the title is cut to "/home" and the
    // reply is still 1.
    auto r = handle_frame_message(s, s.subs, message(msg::GetWindowName, 0, 0, {}, 6));
    EXPECT_EQ(r.value, 1u);
    ASSERT_EQ(r.out.size(), 1u);
    EXPECT_EQ(r.out.front(), "/home");
    r = handle_frame_message(s, s.subs, message(msg::GetCurrentWord, 0, 0, {}, 0));
    EXPECT_TRUE(r.out.empty()); // no buffer offered, nothing returned
}

TEST(FrameMessages, OpenFileTakesItsThreeForms) {
    FakeServices s;
    // The first text is the working directory and the rest are the words. They arrive separately,
    // so the space in "my file.c" needs no quoting.
    EXPECT_EQ(
        reply(s, message(msg::OpenFile, open_form::Arguments, 0, {"/work", "my file.c", "-#:120"})),
        1u);
    ASSERT_TRUE(s.command_line);
    EXPECT_EQ(s.command_line->cwd, "/work");
    EXPECT_EQ(s.command_line->words, (std::vector<std::string>{"my file.c", "-#:120"}));

    std::string long_text(1000, 'a');
    // Text that is too long is cut rather than refused: the reply stays 1 and one place is left
    // for the terminating zero.
    EXPECT_EQ(reply(s, message(msg::OpenFile, open_form::CommandText, 0, {long_text})), 1u);
    ASSERT_TRUE(s.command_line->text);
    EXPECT_EQ(s.command_line->text->size(), kMaxCommandText - 1);

    reply(s, message(msg::OpenFile, open_form::File, 0, {"/a.c"}));
    // With form 0 and no text there is no name to open, so the request falls through to the
    // dialog.
    reply(s, message(msg::OpenFile));
    EXPECT_EQ(s.calls, (std::vector<std::string>{"open /a.c", "open (dialog)"}));
    EXPECT_EQ(reply(s, message(msg::OpenFile, 77)), 0u); // no such form
}

TEST(FrameMessages, CommandsAndRequestsReachTheServices) {
    FakeServices s;
    EXPECT_EQ(reply(s, message(msg::Command, cmd::FileSave)), 0u);
    EXPECT_EQ(reply(s, message(msg::CommandAlt, cmd::FileNew)), 0u);
    // Cut to 16 bits, this number would become FileNew again. The log below holds a single
    // "perform 5001", which shows that it is dropped instead.
    EXPECT_EQ(reply(s, message(msg::Command, 0x10000 + cmd::FileNew)), 0u); // not a CommandId
    // This request and the next have numbers of their own but end in perform, as commands 5033 and
    // 5078.
    EXPECT_EQ(reply(s, message(msg::EditTab)), 0u);
    EXPECT_EQ(reply(s, message(msg::WindowClose)), 0u);
    EXPECT_EQ(reply(s, message(msg::GoToLine, 0, 70000)), 1u);
    EXPECT_EQ(reply(s, message(msg::StatusText, 0, 0, {"hello"})), 1u);
    EXPECT_EQ(reply(s, message(1400)), 0u); // unlisted: nothing, 0
    EXPECT_EQ(s.calls, (std::vector<std::string>{"perform 5006", "perform 5001", "perform 5033",
                                                 "perform 5078", "line 70000", "status hello"}));
}

// While a dialog waits for the user, another program must not close or change the window
// the dialog works on (a Confirm Replace box over a window closed by a request): only the
// hand-off's activation and the queries are answered, the rest is refused.
TEST(FrameMessages, WithADialogOpenOnlyTheActivationAndTheQueriesAreServed) {
    FakeServices s;
    s.doc = DocumentSnapshot{};
    s.doc->line = 7;
    s.dialog = true;
    EXPECT_EQ(handle_frame_message(s, s.subs, message(kActivateForHandOff)).value, 1u);
    EXPECT_EQ(handle_frame_message(s, s.subs, message(msg::GetLineNumber)).value, 7u);
    EXPECT_EQ(handle_frame_message(s, s.subs, message(msg::GetCurrentWord, 0, 0, {}, 64)).out.at(0),
              "identifier");
    // Some of these would answer 0 from the fake even if served, so the empty log after the loop
    // is the stronger check.
    const Message changes[] = {
        message(msg::Command, cmd::WindowClose),
        message(msg::CommandAlt, cmd::FileExit),
        message(msg::WindowClose),
        message(msg::GoToLine, 0, 3),
        message(msg::InsertString, 0, 0, {"x"}),
        message(msg::OpenFile, open_form::File, 0, {"/tmp/a.c"}),
        message(msg::RunCommand, 0, 0, {"make"}),
        message(dde::Execute, 0, 0, {"[FILENEW]"}),
    };
    for (const Message& m : changes)
        EXPECT_EQ(handle_frame_message(s, s.subs, m).value, 0u) << m.number;
    // The streamed front() is evaluated only when the expectation fails, that is, when calls has
    // an entry; on an empty vector it would be undefined.
    EXPECT_TRUE(s.calls.empty()) << s.calls.front();
    // The same close request now goes through, so the refusal came from the open dialog and not
    // from the message.
    s.dialog = false;
    handle_frame_message(s, s.subs, message(msg::Command, cmd::WindowClose));
    EXPECT_EQ(s.calls, std::vector<std::string>{"perform " + std::to_string(cmd::WindowClose)});
}

TEST(FrameMessages, ARunRequestCarriesItsOptionsOrUsesTheStoredOnes) {
    FakeServices s;
    EXPECT_EQ(reply(s, message(msg::SetRunWait, 1)), 1u);
    EXPECT_EQ(reply(s, message(msg::SetRunCapture, 0)), 1u);
    EXPECT_EQ(reply(s, message(msg::RunCommand, 0, 0, {"make"})), 1u);
    Message one = message(msg::RunCommand, 0, 0, {"cc x.c"});
    // The length is spelled out because the bytes start with a zero; built from the bare literal,
    // the string would end there and the record would be empty.
    one.record = std::string("\x00\x00\x01\x00", 4); // wait 0, capture 1
    EXPECT_EQ(reply(s, one), 1u);
    // The plain request logs just its run, while the one with a record sets wait and capture
    // first, so both are in force when the command starts.
    std::vector<std::string> want{"wait 1", "capture 0", "run make",
                                  "wait 0", "capture 1", "run cc x.c"};
    EXPECT_EQ(s.calls, want);
}

// Projects and the toolbar answer through their subsystems; without them the requests keep
// their replies and nothing reaches the frame.
TEST(FrameMessages, SubsystemRequestsReachTheRegisteredOneOrNothing) {
    FakeServices s;
    EXPECT_EQ(reply(s, message(msg::LoadProject, 0, 0, {"/p/a.vpj"})), 1u);
    EXPECT_EQ(s.calls, std::vector<std::string>{"load /p/a.vpj"});
    FakeServices frame_only;
    // Passed in place of frame_only.subs, which has a project host registered and would log the
    // calls.
    const Subsystems none;
    for (std::uint32_t n : {msg::LoadProject, msg::RunCommand, msg::SetRunWait})
        EXPECT_EQ(handle_frame_message(frame_only, none, message(n, 0, 0, {"x"})).value, 1u);
    for (std::uint32_t n : {msg::AddButton, msg::RemoveButton})
        EXPECT_EQ(handle_frame_message(frame_only, none, message(n, 1, 2)).value, 0u);
    EXPECT_TRUE(frame_only.calls.empty());
}

TEST(DdeCommandString, ParsesGroupsNamesAndArguments) {
    auto names = dde::execute_names();
    auto got =
        dde::parse_command_string(" [FileNew] [fileopen( \"a b.c\" , x.c )][FILEMERGE()]", names);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), 3u);
    EXPECT_EQ((*got)[0], (dde::Command{0, {}}));
    EXPECT_EQ((*got)[1], (dde::Command{1, {"a b.c", "x.c"}}));
    EXPECT_EQ((*got)[2], (dde::Command{2, {}}));
}

TEST(DdeCommandString, RejectsBadSyntaxUnknownNamesAndExcess) {
    auto names = dde::execute_names();
    // In order: an unclosed group, an unclosed quote, a nested parenthesis, a bracket inside an
    // argument, an unknown name, an unclosed list, an empty group, and stray text after a group.
    for (const char* bad : {"[FILENEW", "[FILEOPEN(\"a.c)]", "[FILEOPEN(a(b))]", "[FILEOPEN(a]b)]",
                            "[NOSUCH]", "[FILEOPEN(a,b", "[]", "[FILENEW]x]"}) {
        EXPECT_FALSE(dde::parse_command_string(bad, names)) << bad;
    }
    std::string many;
    // The <= makes one command more than the limit.
    for (std::size_t i = 0; i <= dde::kMaxCommands; ++i)
        many += "[FILENEW]";
    EXPECT_FALSE(dde::parse_command_string(many, names));
    std::string args = "[FILEOPEN(";
    // The loop adds kMaxArguments + 1 arguments and the tail one more.
    for (std::size_t i = 0; i <= dde::kMaxArguments; ++i)
        args += "a,";
    args += "a)]";
    EXPECT_FALSE(dde::parse_command_string(args, names));
}

TEST(DdeServer, InitiateMatchesServiceAndTopic) {
    FakeServices s;
    // An empty topic matches, and so does a request with no texts at all; a wrong service is
    // refused below even with a matching topic.
    EXPECT_EQ(reply(s, message(dde::Initiate, 0, 0, {"vorelix", ""})), 1u);
    EXPECT_EQ(reply(s, message(dde::Initiate, 0, 0, {})), 1u);
    EXPECT_EQ(reply(s, message(dde::Initiate, 0, 0, {"Other", "Vorelix"})), 0u);
    EXPECT_EQ(reply(s, message(dde::Poke, 0, 0, {"x"})), 0u);
    EXPECT_EQ(reply(s, message(dde::Advise)), 0u);
}

TEST(DdeServer, ExecuteCarriesOutTheFileCommandsAndRefusesTheRest) {
    FakeServices s;
    EXPECT_EQ(reply(s, message(dde::Execute, 0, 0, {"[FILENEW][FILEOPEN(\"/t/a b.c\")]"})), 1u);
    // FILEMERGE without an argument asks for the file, as the "merge (dialog)" entry shows.
    EXPECT_EQ(reply(s, message(dde::Execute, 0, 0, {"[FILEMERGE][FILESAVE]"})), 1u);
    EXPECT_EQ(s.calls, (std::vector<std::string>{"perform 5001", "open /t/a b.c", "merge (dialog)",
                                                 "perform 5006"}));
    // Starts the log afresh, so that the final check covers the refused strings alone.
    s.calls.clear();
    // One refused command refuses the whole string, and nothing of it runs.
    EXPECT_EQ(reply(s, message(dde::Execute, 0, 0, {"[FILENEW][FILEEXIT]"})), 0u);
    EXPECT_EQ(reply(s, message(dde::Execute, 0, 0, {"[FILENEW"})), 0u);
    EXPECT_EQ(reply(s, message(dde::Execute, 0, 0, {})), 0u);
    EXPECT_TRUE(s.calls.empty());
}

TEST(DdeServer, RequestsAnswerRealValues) {
    FakeServices s;
    // Turns a refusal into "NAK", so that an accepted request with an empty text stays distinct
    // from it.
    auto data = [&](const char* item) {
        auto r =
            handle_frame_message(s, s.subs, message(dde::Request, dde::kTextFormat, 0, {item}));
        return r.value == 1 ? (r.out.empty() ? std::string() : r.out.front()) : "NAK";
    };
    EXPECT_EQ(data("ISCHANGED"), "0");
    // Here a missing document gives line "0", where the GetLineNumber message answers kNoDocument.
    EXPECT_EQ(data("GETLINENO"), "0");
    EXPECT_EQ(data("ASKFILENAME"), "NAK"); // the dialog was cancelled
    s.doc = DocumentSnapshot{};
    s.doc->modified = true;
    s.doc->line = 70000;
    s.doc->column = 12;
    s.doc->title = "/src/a.c";
    s.chosen = "/src/b.c";
    EXPECT_EQ(data("ischanged"), "1");
    EXPECT_EQ(data("GETLINENO"), "70000");
    // An item may come in brackets, and in lower case as above.
    EXPECT_EQ(data("[GETCOLNO]"), "12");
    EXPECT_EQ(data("GETWINDOWNAME"), "/src/a.c");
    EXPECT_EQ(data("ASKFILENAME"), "/src/b.c");
    EXPECT_EQ(data("FILENEW"), "NAK");
    // The temporary string lives until the full expression ends, so the pointer stays valid
    // throughout the call.
    EXPECT_EQ(data(std::string(dde::kMaxItemName + 1, 'A').c_str()), "NAK");
    // GETLINENO has just been answered as text, so the format number alone causes this refusal.
    auto bitmap = handle_frame_message(s, s.subs, message(dde::Request, 2, 0, {"GETLINENO"}));
    EXPECT_EQ(bitmap.value, 0u); // only text is served
}

} // namespace
