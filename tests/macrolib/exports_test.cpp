// Every export produces exactly its message, wParam, lParam, texts and delivery, checked
// against a server on the bus.
#include "macrolib/export_table.h"
#include "macrolib/vormacro.h"
#include "platform/bus/local_bus.h"
#include "platform/bus/server.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace {

using vx::bus::Message;
using vx::bus::Reply;

struct Seen {
    Message m;
    // True when the message arrived while posts were being dispatched, false for a send.
    bool posted;
};

// A stand-in editor frame: records what arrives, replies number + 7 to sends and fills
// out-buffers with "window title".
class FakeEditor {
  public:
    // The order matters: the runtime directory is set before the server opens, and the window is
    // registered before the thread starts to serve messages.
    FakeEditor() {
        dir_ = vx::testing::scratch_dir("vx_macro");
        ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        // Runs on the server thread, so the lock keeps seen_ apart from take, which the test
        // thread calls. Adding 7 to the number ties a reply to its message: 3024 gives 3031.
        bus_.register_window("lexframe", [this](const Message& m) {
            std::lock_guard lock(mu_);
            seen_.push_back({m, dispatching_});
            Reply r{m.number + 7, {}};
            // The whole title goes out whatever size was asked for, so any cutting to the caller's
            // buffer has to happen outside this handler.
            if (m.out_size) r.out.push_back("window title");
            return r;
        });
        server_ = vx::bus::Server::open(bus_, "lexframe");
        thread_ = std::thread([this] {
            // The 10 ms poll limit lets the loop notice stop_ and run queued posts even when
            // nothing arrives on the descriptor.
            while (!stop_) {
                pollfd pfd{server_->watch_fd(), POLLIN, 0};
                ::poll(&pfd, 1, 10);
                server_->handle_ready(); // sends run here; posts only queue
                // The flag is up only around the dispatch, which is how the handler tells a post
                // from a send that handle_ready runs directly.
                dispatching_ = true;
                bus_.dispatch_pending();
                dispatching_ = false;
            }
        });
    }
    // The thread uses server_ on each pass, so it must be joined before the server is destroyed.
    ~FakeEditor() {
        stop_ = true;
        thread_.join();
        server_.reset();
    }
    bool ok() const { return server_ != nullptr; }

    // Waits until `count` messages arrived (posts run at the next dispatch) and takes them.
    std::vector<Seen> take(std::size_t count) {
        // Up to 200 tries 10 ms apart, about two seconds. After that it returns whatever came, so
        // a lost message shows as a wrong count in the caller instead of a hang.
        for (int i = 0; i < 200; ++i) {
            {
                // Held only for the check and released before the sleep; otherwise the handler
                // could not add the message being waited for.
                std::lock_guard lock(mu_);
                if (seen_.size() >= count) {
                    // Takes everything, even beyond count, so a surplus message that has already
                    // arrived also shows as a wrong size. The clear is needed because a moved-from
                    // vector has no promised contents.
                    auto out = std::move(seen_);
                    seen_.clear();
                    return out;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::lock_guard lock(mu_);
        return std::move(seen_);
    }

  private:
    std::string dir_;
    // Declared before server_, and so destroyed after the server that was opened on it.
    vx::bus::LocalBus bus_;
    std::unique_ptr<vx::bus::Server> server_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> dispatching_{false};
    // Guards seen_, which the server thread fills and the test thread empties.
    std::mutex mu_;
    std::vector<Seen> seen_;
};

// One editor serves all tests of the suite, so each test has to take every message it causes, or
// the next test would receive the leftovers.
class Exports : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { editor_ = new FakeEditor; }
    static void TearDownTestSuite() { delete editor_; }
    static FakeEditor* editor_;
    VxWindow w() { return vormacro_find_editor(); }
};
FakeEditor* Exports::editor_ = nullptr;

// The fake editor runs on a thread of the test process, so the window found is the test's own
// process id.
TEST_F(Exports, TheEditorIsFoundAsThisProcess) {
    ASSERT_TRUE(editor_->ok());
    EXPECT_EQ(w(), ::getpid());
}

// What each argument-free export sends, written out here on its own, so a wrong number in the
// library's table shows: the message, its wParam (the command), and whether it is posted.
struct Expected {
    // There are no fields for lparam and texts, since the test demands 0 and none for every row.
    const char* name;
    uint32_t number, wparam;
    bool posted;
};
// Rows are found by name, so their order is free. Those with 3024 carry a command in wparam; the
// others have a message number of their own, a wparam of 0, and are sent, not posted.
const Expected kArgumentFree[] = {
    {"EDFILENEW", 3024, 5001, false},
    {"EDFILESAVE", 3024, 5006, false},
    {"EDFILEPRINT", 3024, 5009, true},
    {"EDFILEPAGESETUP", 3024, 5011, true},
    {"EDFILEPRINTERSETUP", 3024, 5010, true},
    {"EDFILESETPREFERENCES", 3024, 5012, true},
    {"EDFILEEXIT", 3024, 5014, true},
    {"EDEDITUNDO", 3024, 5015, false},
    {"EDEDITREDO", 3024, 5016, false},
    {"EDEDITCUT", 3024, 5017, false},
    {"EDEDITCOPY", 3024, 5018, false},
    {"EDEDITPASTE", 3024, 5019, false},
    {"EDEDITDELETE", 3024, 5020, false},
    {"EDEDITTOGGLEINS", 3024, 5051, false},
    {"EDEDITWRAP", 3024, 5050, false},
    {"EDEDITBACKSPACE", 3024, 5053, false},
    {"EDEDITSELECTALL", 3024, 5035, false},
    {"EDEDITCOPYLINE", 3024, 5054, false},
    {"EDEDITCUTLINE", 3024, 5055, false},
    {"EDEDITBEGINNINGOFLINE", 3024, 5025, false},
    {"EDEDITENDOFLINE", 3024, 5026, false},
    {"EDEDITBEGINNINGOFFILE", 3024, 5031, false},
    {"EDEDITENDOFFILE", 3024, 5032, false},
    {"EDEDITUPLINE", 3024, 5021, false},
    {"EDEDITDOWNLINE", 3024, 5022, false},
    {"EDEDITLEFT", 3024, 5023, false},
    {"EDEDITRIGHT", 3024, 5024, false},
    {"EDEDITPAGEUP", 3024, 5027, false},
    {"EDEDITPAGEDOWN", 3024, 5028, false},
    {"EDEDITWORDLEFT", 3024, 5029, false},
    {"EDEDITWORDRIGHT", 3024, 5030, false},
    {"EDEDITSTARTSELECTION", 3024, 5036, false},
    {"EDEDITENDSELECTION", 3024, 5037, false},
    {"EDEDITCLEARSELECTION", 1189, 0, false},
    {"EDEDITTAB", 1162, 0, false},
    {"EDEDITBACKTAB", 1163, 0, false},
    {"EDSEARCHNEXTERROR", 3024, 5063, false},
    {"EDSEARCHPREVERROR", 3024, 5064, false},
    {"EDSEARCHVIEWOUTPUT", 3024, 5065, true},
    {"EDRUNCOMPILE", 3024, 5067, true},
    {"EDRUNMAKE", 3024, 5068, true},
    {"EDRUNREBUILD", 3024, 5069, true},
    {"EDRUNDEBUG", 3024, 5070, true},
    {"EDRUNEXECUTE", 3024, 5071, true},
    {"EDRUNCONFIGURE", 3024, 5072, true},
    {"EDWINDOWTILE", 3024, 5079, true},
    {"EDWINDOWCASCADE", 3024, 5080, true},
    {"EDWINDOWARRANGEICONS", 3024, 5081, true},
    {"EDWINDOWMINIMIZE", 3024, 5075, true},
    {"EDWINDOWMAXIMIZE", 3024, 5076, true},
    {"EDWINDOWRESTORE", 3024, 5077, true},
    {"EDWINDOWCLOSE", 3024, 5078, true},
    {"EDWINDOWCLOSEALL", 3024, 5082, true},
    {"EDHELPINDEX", 3024, 5083, true},
    {"EDHELPKEYBOARD", 3024, 5084, true},
    {"EDHELPCOMMANDS", 3024, 5085, true},
    {"EDHELPPROCEDURES", 3024, 5086, true},
    {"EDHELPKEYWORD", 3024, 5088, true},
    {"EDHELPHELP", 3024, 5087, true},
    {"EDHELPABOUT", 3024, 5089, true},
    {"EDGETMODIFIEDSTATUS", 1374, 0, false},
    {"EDGETLINENUMBER", 1375, 0, false},
    {"EDGETCOLUMNNUMBER", 1376, 0, false},
    {"EDGETUNDOSTATE", 1378, 0, false},
    {"EDGETREDOSTATE", 1379, 0, false},
    {"EDGETWORDWRAPSTATE", 1380, 0, false},
    {"EDGETINSERTSTATE", 1381, 0, false},
    {"EDGETCHAR", 1385, 0, false},
    {"EDEDITSETCOLUMNBLOCK", 3024, 5058, false},
    {"EDWINDOWNEXT", 3024, 5074, true},
    {"EDRECORD", 1263, 0, false},
};

TEST_F(Exports, EveryArgumentFreeExportSendsOrPostsItsMessage) {
    using namespace vx::macrolib;
    std::size_t checked = 0;
    for (const ExportInfo& e : exports()) {
        // The filter also makes the cast below valid: only these two shapes are called as
        // functions that take just a window. Exports with arguments are checked in the tests that
        // follow.
        if (e.shape != Shape::Command && e.shape != Shape::Plain) continue;
        const Expected* want = nullptr;
        for (const Expected& x : kArgumentFree)
            if (e.name == std::string_view(x.name)) want = &x;
        ASSERT_NE(want, nullptr) << e.name << " has no expected message here";
        ++checked;
        uint32_t r = reinterpret_cast<uint32_t (*)(VxWindow)>(e.function)(w());
        // Taking the message before the next export is called keeps each one matched to its own
        // row.
        auto seen = editor_->take(1);
        ASSERT_EQ(seen.size(), 1u) << e.name;
        const Message& m = seen[0].m;
        EXPECT_EQ(m.number, want->number) << e.name;
        EXPECT_EQ(m.wparam, want->wparam) << e.name;
        EXPECT_EQ(m.lparam, 0) << e.name;
        EXPECT_TRUE(m.texts.empty()) << e.name;
        EXPECT_EQ(seen[0].posted, want->posted) << e.name;
        // A post returns 1 because no reply is awaited; a send returns the fake's reply, such as
        // 1189 + 7 = 1196 for EDEDITCLEARSELECTION.
        EXPECT_EQ(r, want->posted ? 1u : m.number + 7) << e.name;
    }
    // Catches the opposite gap: a row that no export matches, or a name listed twice, leaves
    // checked below the table's size.
    EXPECT_EQ(checked, std::size(kArgumentFree));
}

TEST_F(Exports, ArgumentsTravelAsTheTableSays) {
    struct Want {
        uint32_t number, wparam;
        int64_t lparam;
        std::vector<std::string> texts;
        // Optional, so that a message without a record differs from one whose record is empty.
        std::optional<std::string> record;
        bool posted;
    };
    // An ASSERT in here leaves only the lambda, so the calls after a failed check still run. Each
    // check must directly follow its call.
    auto check = [&](const char* what, const Want& want) {
        auto seen = editor_->take(1);
        ASSERT_EQ(seen.size(), 1u) << what;
        const Message& m = seen[0].m;
        EXPECT_EQ(m.number, want.number) << what;
        EXPECT_EQ(m.wparam, want.wparam) << what;
        EXPECT_EQ(m.lparam, want.lparam) << what;
        EXPECT_EQ(m.texts, want.texts) << what;
        EXPECT_EQ(m.record, want.record) << what;
        EXPECT_EQ(seen[0].posted, want.posted) << what;
    };
    EDFILEOPEN(w(), "/tmp/a b.c");
    check("open named", {1125, 0, 0, {"/tmp/a b.c"}, {}, false});
    // Without a name the export sends the 3024 command in place of its own message; merge does the
    // same with 5003.
    EDFILEOPEN(w(), nullptr);
    check("open dialog", {3024, 5002, 0, {}, {}, false});
    EDFILEMERGE(w(), "m.c");
    check("merge named", {1126, 0, 0, {"m.c"}, {}, false});
    EDFILEMERGE(w(), nullptr);
    check("merge dialog", {3024, 5003, 0, {}, {}, false});
    EDEDITINSERTSTRING(w(), "text");
    check("insert", {1181, 0, 0, {"text"}, {}, false});
    EDSTATUSMSG(w(), "hello");
    check("status", {1024, 0, 0, {"hello"}, {}, false});
    EDEDITGOTOLINE(w(), 70000);
    check("goto line", {1185, 0, 70000, {}, {}, false});
    EDEDITGOTOLINE(w(), 0);
    check("goto dialog", {3024, 5056, 0, {}, {}, false});
    // Unlike the line, the column travels in wparam.
    EDEDITGOTOCOLUMN(w(), 12);
    check("goto column", {1186, 12, 0, {}, {}, false});
    EXPECT_EQ(EDEDITSETBOOKMARK(w(), 3), 1187u + 7);
    check("bookmark", {1187, 3, 0, {}, {}, false});
    EDEDITGOTOBOOKMARK(w(), 4);
    check("goto bookmark", {1188, 4, 0, {}, {}, false});
    FindRequest f{VX_FIND_CASE | VX_FIND_FORWARD, "fo+"};
    EDSEARCHFIND(w(), &f);
    // The record is the flags as two bytes, low byte first: 0x000c becomes 0c 00. The explicit
    // length keeps the NUL, which would otherwise end the string.
    check("find", {1204, 0, 0, {"fo+"}, std::string("\x0c\x00", 2), false});
    EDSEARCHREPEAT(w(), nullptr);
    check("repeat", {1205, 0, 0, {}, {}, false});
    ChangeRequest c{VX_CHANGE_ALL | VX_FIND_FORWARD, "a", "b"};
    EDSEARCHCHANGE(w(), &c);
    check("change", {1206, 0, 0, {"a", "b"}, std::string("\x18\x00", 2), false});
    EXPECT_EQ(EDADDBUTTON(w(), 47, 5001, 65535), 1u);
    // The last two arguments share lparam: 5001 in the low 16 bits and 65535 above them, giving
    // 4294906761. The LL suffix is needed because the shift would overflow an int.
    check("add button", {1261, 47, 5001 | (65535LL << 16), {}, {}, true});
    EDDELETEBUTTON(w(), 3, 7);
    check("delete button", {1262, 3, 7, {}, {}, true});
    EXPECT_EQ(EDRUNCOMMAND(w(), 1, 0, "make all"), 1u);
    // The command line travels as a text and the two numbers go into the four-byte record, whose
    // length is again given because of its NULs.
    check("run command", {1242, 0, 0, {"make all"}, std::string("\x01\x00\x00\x00", 4), true});
}

TEST_F(Exports, BuffersGetAtMostSizeMinusOneBytesAndANul) {
    char buf[8];
    // A known filler makes any byte written past the given size visible.
    std::memset(buf, 'x', sizeof buf);
    // Size 6 leaves room for five letters and the NUL at buf[5], so buf[6] must still be filler.
    // The return value is the reply, not a length.
    EXPECT_EQ(EDGETWINDOWNAME(w(), buf, 6), 1382u + 7);
    EXPECT_STREQ(buf, "windo");
    EXPECT_EQ(buf[6], 'x'); // nothing past the size the caller gave
    auto seen = editor_->take(1);
    ASSERT_EQ(seen.size(), 1u);
    // The buffer size travels twice, as wparam and as the out_size that makes the fake fill in its
    // title.
    EXPECT_EQ(seen[0].m.wparam, 6u);
    EXPECT_EQ(seen[0].m.out_size, 6u);

    char word[64];
    EDEDITGETCURRENTWORD(w(), word, sizeof word);
    // With 64 bytes of room the 12 letters arrive uncut.
    EXPECT_STREQ(word, "window title");
    seen = editor_->take(1);
    EXPECT_EQ(seen[0].m.number, 1190u);
}

TEST_F(Exports, SelectionStateSendsTheBufferRequestsOnlyWhenThereIsASelection) {
    char a[16] = "keep", b[16] = "keep";
    // The reply 1384 is not zero and so counts as a selection, which makes the two buffer requests
    // follow: three messages from one call.
    EXPECT_EQ(EDGETSELECTIONSTATE(w(), a, b), (1377u + 7) & 0xFFFF);
    auto seen = editor_->take(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].m.number, 1377u);
    EXPECT_EQ(seen[1].m.number, 1383u);
    EXPECT_EQ(seen[2].m.number, 1384u);
    // Both buffers keep their contents here although the two requests went out.
    EXPECT_STREQ(a, "keep");
    EXPECT_STREQ(b, "keep");
}

TEST_F(Exports, OrdinalsNameTheSameFunctions) {
    EXPECT_EQ(vormacro_by_ordinal(9), reinterpret_cast<VxExport>(&EDFILENEW));
    EXPECT_EQ(vormacro_by_ordinal(96), reinterpret_cast<VxExport>(&EDSTATUSMSG));
    // Ordinal 1 is called through a different signature, taking an int, and returns 1.
    EXPECT_EQ(reinterpret_cast<uint32_t (*)(int)>(vormacro_by_ordinal(1))(0), 1u);
    // Numbers without a function, whether a gap such as 5 or past the end such as 97, give null.
    EXPECT_EQ(vormacro_by_ordinal(5), nullptr);
    EXPECT_EQ(vormacro_by_ordinal(97), nullptr);
    EXPECT_EQ(vx::macrolib::exports().size(), 88u);
}

// Outside the fixture, with a window number where no editor is expected. Both kinds of delivery
// then return 0, which for a post differs from the 1 of success.
TEST(ExportsWithoutEditor, SendsReturnZeroAndPostsFail) {
    EXPECT_EQ(EDFILENEW(999999), 0u);
    EXPECT_EQ(EDFILEEXIT(999999), 0u);
}

} // namespace
