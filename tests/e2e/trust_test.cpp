// The real editor driven through vormacro where files or clients could lose a user's work:
// files changed, swapped or linked behind its back, backups, file-size limits, requests
// that would ask a question, idle and dead connections.
#include "editor/core/text_block.h"
#include "tests/e2e/macro_client.h"
#include "tests/support/raw_socket.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
using namespace vx::e2e;

constexpr int kExitFailed = 5;

class Trust : public ::testing::Test {
  protected:
    void start(const std::vector<std::string>& args = {}) {
        editor_ = std::make_unique<EditorProcess>(home_, args);
        ASSERT_TRUE(editor_->started());
        ASSERT_TRUE(editor_->wait_ready()) << editor_->output();
    }
    void TearDown() override {
        if (editor_ && editor_->running()) editor_->signal(SIGKILL);
    }
    long q(const std::vector<std::string>& args) { return ask(home_, args); }
    MacroResult call(const std::vector<std::string>& args) { return vormacro(home_, args); }
    std::string word() { return vormacro(home_, {"EDEDITGETCURRENTWORD", "200"}).line(1); }
    std::string file(const std::string& name, const std::string& text) {
        std::string p = home_.work + "/" + name;
        EXPECT_TRUE(write_file(p, text));
        return p;
    }
    // Another program replaces the file (as git checkout does).
    void rewrite(const std::string& p, const std::string& text) {
        ASSERT_TRUE(write_file(p + ".tmp", text));
        ASSERT_EQ(::rename((p + ".tmp").c_str(), p.c_str()), 0);
    }

    EditorHome home_;
    std::unique_ptr<EditorProcess> editor_;
};

TEST_F(Trust, AFileChangedOnDiskIsReloadedOrProtected) {
    start();
    std::string a = file("a.c", "alpha\n"), b = file("b.c", "beta\n");
    q({"EDFILEOPEN", a});
    q({"EDFILEOPEN", b});
    // Unmodified: coming back to its window reads the new text.
    rewrite(a, "gamma\n");
    q({"EDFILEOPEN", a});
    EXPECT_EQ(word(), "gamma");
    EXPECT_EQ(q({"EDGETMODIFIEDSTATUS"}), 0);
    // The reload is one step of the undo history; the text before it differs from the disk.
    q({"EDEDITUNDO"});
    EXPECT_EQ(word(), "alpha");
    EXPECT_EQ(q({"EDGETMODIFIEDSTATUS"}), 1);
    q({"EDEDITREDO"});
    EXPECT_EQ(word(), "gamma");
    EXPECT_EQ(q({"EDGETMODIFIEDSTATUS"}), 0);
    // Modified: a save from a request does not overwrite the other program's text.
    q({"EDEDITINSERTSTRING", "mine"});
    rewrite(a, "theirs\n");
    MacroResult save = call({"EDFILESAVE"});
    EXPECT_EQ(save.exit_code, kExitFailed) << save.errors;
    EXPECT_EQ(read_file(a), "theirs\n");
    EXPECT_EQ(q({"EDGETMODIFIEDSTATUS"}), 1);
    // The editor still answers at once.
    EXPECT_EQ(q({"EDGETLINENUMBER"}), 1);
}

TEST_F(Trust, AFileSwappedForALinkIsNotWrittenThroughIt) {
    start();
    std::string victim = file("victim.txt", "precious\n");
    std::string p = file("shared.txt", "mine\n");
    q({"EDFILEOPEN", p});
    q({"EDEDITINSERTSTRING", "x"});
    ASSERT_EQ(::unlink(p.c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), p.c_str()), 0);
    EXPECT_EQ(call({"EDFILESAVE"}).exit_code, kExitFailed);
    EXPECT_EQ(read_file(victim), "precious\n");
}

TEST_F(Trust, LinksFindTheOpenWindowAndBackupsArePerFile) {
    start();
    std::string c = file("foo.c", "int f;\n"), h = file("foo.h", "int f(void)");
    ASSERT_EQ(::link(c.c_str(), (home_.work + "/hard.c").c_str()), 0);
    ASSERT_EQ(::symlink(c.c_str(), (home_.work + "/soft.c").c_str()), 0);
    q({"EDFILEOPEN", c});
    for (const char* other : {"/hard.c", "/soft.c"}) {
        q({"EDFILEOPEN", home_.work + other});
        EXPECT_EQ(vormacro(home_, {"EDGETWINDOWNAME", "512"}).line(1), c) << other;
    }
    q({"EDEDITINSERTSTRING", "/**/"});
    q({"EDFILESAVE"});
    q({"EDFILEOPEN", h});
    q({"EDEDITINSERTSTRING", "/**/"});
    q({"EDFILESAVE"});
    EXPECT_EQ(read_file(c + ".BAK"), "int f;\n");
    EXPECT_EQ(read_file(h + ".BAK"), "int f(void)");
    // The hard link saw the save (written in place), and the last line got no line end.
    EXPECT_EQ(read_file(home_.work + "/hard.c"), "/**/int f;\n");
    EXPECT_EQ(read_file(h), "/**/int f(void)");
}

TEST_F(Trust, ASaveOverAFileSizeLimitFailsAndTheEditorLives) {
    // The limit is inherited by the editor only.
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit low = old;
    low.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &low), 0);
    start();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::string p = file("big.txt", "small\n");
    q({"EDFILEOPEN", p});
    std::string line(1000, 'z');
    for (int i = 0; i < 100; ++i)
        q({"EDEDITINSERTSTRING", line + "\n"});
    EXPECT_EQ(call({"EDFILESAVE"}).exit_code, kExitFailed);
    EXPECT_TRUE(editor_->running());
    EXPECT_EQ(read_file(p), "small\n");
    EXPECT_EQ(q({"EDGETMODIFIEDSTATUS"}), 1);
}

TEST_F(Trust, ARequestThatWouldAskFailsAndTheNextIsAnswered) {
    start();
    q({"EDFILENEW"});
    MacroResult copy = call({"EDEDITCOPY"}); // nothing to copy: its message, no box
    EXPECT_EQ(copy.exit_code, kExitFailed) << copy.errors;
    EXPECT_EQ(q({"EDGETLINENUMBER"}), 1);
    // Files that cannot be shown as text are refused, not asked about and not rewritten.
    std::string nul = file("nul.bin", std::string("a\0b\n", 4));
    std::string wide = file("wide.txt", std::string(vx::core::kMaxLineLength + 1, 'w') + "\n");
    for (const std::string& p : {nul, wide}) {
        MacroResult open = call({"EDFILEOPEN", p});
        EXPECT_EQ(open.exit_code, kExitFailed) << p;
        EXPECT_EQ(vormacro(home_, {"EDGETWINDOWNAME", "512"}).line(1), "UNTITLED") << p;
    }
    EXPECT_EQ(read_file(nul), std::string("a\0b\n", 4));
}

TEST_F(Trust, AMissingFileOnTheCommandLineOpensEmptyAndTheFirstSaveMakesIt) {
    std::string p = home_.work + "/new.c";
    start({p});
    EXPECT_EQ(vormacro(home_, {"EDGETWINDOWNAME", "512"}).line(1), p);
    q({"EDEDITINSERTSTRING", "int x;"});
    q({"EDFILESAVE"});
    EXPECT_EQ(read_file(p), "int x;\n"); // a new document's lines end in LF
    // Handed over to the running copy, the second start ends without waiting for anyone.
    EditorProcess second(home_, {home_.work + "/other.c"});
    EXPECT_EQ(second.wait_exit(std::chrono::seconds(10)), 0) << second.output();
    EXPECT_EQ(vormacro(home_, {"EDGETWINDOWNAME", "512"}).line(1), home_.work + "/other.c");
}

TEST_F(Trust, OfTwoCopiesStartedAtOnceExactlyOneServes) {
    std::string a = file("one.c", "1\n"), b = file("two.c", "2\n");
    EditorProcess first(home_, {a}), second(home_, {b});
    auto sockets = [&] {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(home_.bus_dir(), ec))
            n += e.path().filename().string().rfind("lexframe.", 0) == 0 &&
                 e.path().extension() != ".start";
        return n;
    };
    // One of them hands its file to the other and ends.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (first.running() && second.running() && std::chrono::steady_clock::now() < deadline)
        ::usleep(20000);
    EditorProcess& stays = first.running() ? first : second;
    EditorProcess& went = first.running() ? second : first;
    EXPECT_EQ(went.wait_exit(), 0) << went.output();
    ASSERT_TRUE(stays.wait_ready());
    EXPECT_EQ(sockets(), 1);
    std::string other = &stays == &first ? b : a;
    EXPECT_EQ(vormacro(home_, {"EDGETWINDOWNAME", "512"}).line(1), other);
    stays.signal(SIGKILL);
}

TEST_F(Trust, IdleConnectionsDoNotLockClientsOutAndADeadEditorIsReported) {
    start();
    std::string socket;
    for (const auto& e : std::filesystem::directory_iterator(home_.bus_dir()))
        if (e.path().filename().string().rfind("lexframe.", 0) == 0) socket = e.path();
    ASSERT_FALSE(socket.empty());
    std::vector<int> idle;
    for (int i = 0; i < 100; ++i)
        idle.push_back(vx::testing::raw_connect(socket));
    MacroResult r = call({"EDGETLINENUMBER"});
    EXPECT_EQ(r.exit_code, 0) << r.errors;
    EXPECT_EQ(r.reply(), 65535); // no document
    for (int fd : idle)
        ::close(fd);
    editor_->signal(SIGKILL);
    editor_->wait_exit();
    MacroResult gone = call({"EDGETLINENUMBER"});
    EXPECT_NE(gone.exit_code, 0);
    EXPECT_FALSE(gone.errors.empty());
}

} // namespace
