// Every export produces exactly its message, wParam, lParam, texts and delivery, checked
// against a server on the bus.
#include "macrolib/export_table.h"
#include "macrolib/vormacro.h"
#include "platform/bus/local_bus.h"
#include "platform/bus/server.h"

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
    bool posted;
};

// A stand-in editor frame: records what arrives, replies number + 7 to sends and fills
// out-buffers with "window title".
class FakeEditor {
  public:
    FakeEditor() {
        std::string tmpl = ::testing::TempDir() + "vx_macro_XXXXXX";
        dir_ = ::mkdtemp(tmpl.data());
        ::setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
        bus_.register_window("lexframe", [this](const Message& m) {
            std::lock_guard lock(mu_);
            seen_.push_back({m, dispatching_});
            Reply r{m.number + 7, {}};
            if (m.out_size) r.out.push_back("window title");
            return r;
        });
        server_ = vx::bus::Server::open(bus_, "lexframe");
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd pfd{server_->watch_fd(), POLLIN, 0};
                ::poll(&pfd, 1, 10);
                server_->handle_ready(); // sends run here; posts only queue
                dispatching_ = true;
                bus_.dispatch_pending();
                dispatching_ = false;
            }
        });
    }
    ~FakeEditor() {
        stop_ = true;
        thread_.join();
        server_.reset();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    bool ok() const { return server_ != nullptr; }

    // Waits until `count` messages arrived (posts run at the next dispatch) and takes them.
    std::vector<Seen> take(std::size_t count) {
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard lock(mu_);
                if (seen_.size() >= count) {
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
    vx::bus::LocalBus bus_;
    std::unique_ptr<vx::bus::Server> server_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> dispatching_{false};
    std::mutex mu_;
    std::vector<Seen> seen_;
};

class Exports : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { editor_ = new FakeEditor; }
    static void TearDownTestSuite() { delete editor_; }
    static FakeEditor* editor_;
    VxWindow w() { return vormacro_find_editor(); }
};
FakeEditor* Exports::editor_ = nullptr;

TEST_F(Exports, TheEditorIsFoundAsThisProcess) {
    ASSERT_TRUE(editor_->ok());
    EXPECT_EQ(w(), ::getpid());
}

TEST_F(Exports, EveryArgumentFreeExportSendsOrPostsItsMessage) {
    using namespace vx::macrolib;
    for (const ExportInfo& e : exports()) {
        if (e.shape != Shape::Command && e.shape != Shape::Plain) continue;
        uint32_t r = reinterpret_cast<uint32_t (*)(VxWindow)>(e.function)(w());
        auto seen = editor_->take(1);
        ASSERT_EQ(seen.size(), 1u) << e.name;
        const Message& m = seen[0].m;
        if (e.shape == Shape::Command) {
            EXPECT_EQ(m.number, 3024u) << e.name;
            EXPECT_EQ(m.wparam, e.message) << e.name;
        } else {
            EXPECT_EQ(m.number, e.message) << e.name;
            EXPECT_EQ(m.wparam, 0u) << e.name;
        }
        EXPECT_EQ(m.lparam, 0) << e.name;
        EXPECT_TRUE(m.texts.empty()) << e.name;
        EXPECT_EQ(seen[0].posted, e.delivery == Delivery::Post) << e.name;
        EXPECT_EQ(r, e.delivery == Delivery::Post ? 1u : m.number + 7) << e.name;
    }
}

TEST_F(Exports, ArgumentsTravelAsTheTableSays) {
    struct Want {
        uint32_t number, wparam;
        int64_t lparam;
        std::vector<std::string> texts;
        std::optional<std::string> record;
        bool posted;
    };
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
    EDEDITGOTOCOLUMN(w(), 12);
    check("goto column", {1186, 12, 0, {}, {}, false});
    EXPECT_EQ(EDEDITSETBOOKMARK(w(), 3), 1187u + 7);
    check("bookmark", {1187, 3, 0, {}, {}, false});
    EDEDITGOTOBOOKMARK(w(), 4);
    check("goto bookmark", {1188, 4, 0, {}, {}, false});
    FindRequest f{VX_FIND_CASE | VX_FIND_FORWARD, "fo+"};
    EDSEARCHFIND(w(), &f);
    check("find", {1204, 0, 0, {"fo+"}, std::string("\x0c\x00", 2), false});
    EDSEARCHREPEAT(w(), nullptr);
    check("repeat", {1205, 0, 0, {}, {}, false});
    ChangeRequest c{VX_CHANGE_ALL | VX_FIND_FORWARD, "a", "b"};
    EDSEARCHCHANGE(w(), &c);
    check("change", {1206, 0, 0, {"a", "b"}, std::string("\x18\x00", 2), false});
    EXPECT_EQ(EDADDBUTTON(w(), 47, 5001, 65535), 1u);
    check("add button", {1261, 47, 5001 | (65535LL << 16), {}, {}, true});
    EDDELETEBUTTON(w(), 3, 7);
    check("delete button", {1262, 3, 7, {}, {}, true});
    EXPECT_EQ(EDRUNCOMMAND(w(), 1, 0, "make all"), 1u);
    check("run command", {1242, 0, 0, {"make all"}, std::string("\x01\x00\x00\x00", 4), true});
}

TEST_F(Exports, BuffersGetAtMostSizeMinusOneBytesAndANul) {
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    EXPECT_EQ(EDGETWINDOWNAME(w(), buf, 6), 1382u + 7);
    EXPECT_STREQ(buf, "windo");
    EXPECT_EQ(buf[6], 'x'); // nothing past the size the caller gave
    auto seen = editor_->take(1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].m.wparam, 6u);
    EXPECT_EQ(seen[0].m.out_size, 6u);

    char word[64];
    EDEDITGETCURRENTWORD(w(), word, sizeof word);
    EXPECT_STREQ(word, "window title");
    seen = editor_->take(1);
    EXPECT_EQ(seen[0].m.number, 1190u);
}

TEST_F(Exports, SelectionStateSendsTheBufferRequestsOnlyWhenThereIsASelection) {
    char a[16] = "keep", b[16] = "keep";
    EXPECT_EQ(EDGETSELECTIONSTATE(w(), a, b), (1377u + 7) & 0xFFFF);
    auto seen = editor_->take(3);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].m.number, 1377u);
    EXPECT_EQ(seen[1].m.number, 1383u);
    EXPECT_EQ(seen[2].m.number, 1384u);
    EXPECT_STREQ(a, "keep");
    EXPECT_STREQ(b, "keep");
}

TEST_F(Exports, OrdinalsNameTheSameFunctions) {
    EXPECT_EQ(vormacro_by_ordinal(9), reinterpret_cast<VxExport>(&EDFILENEW));
    EXPECT_EQ(vormacro_by_ordinal(96), reinterpret_cast<VxExport>(&EDSTATUSMSG));
    EXPECT_EQ(reinterpret_cast<uint32_t (*)(int)>(vormacro_by_ordinal(1))(0), 1u);
    EXPECT_EQ(vormacro_by_ordinal(5), nullptr);
    EXPECT_EQ(vormacro_by_ordinal(97), nullptr);
    EXPECT_EQ(vx::macrolib::exports().size(), 88u);
}

TEST(ExportsWithoutEditor, SendsReturnZeroAndPostsFail) {
    EXPECT_EQ(EDFILENEW(999999), 0u);
    EXPECT_EQ(EDFILEEXIT(999999), 0u);
}

} // namespace
