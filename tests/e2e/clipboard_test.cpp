// The clipboard between the real editor and other programs on a private X server: what the
// editor copies, xclip reads byte for byte (the clipboard and the primary selection); what
// xclip offers as UTF8_STRING or plain text/plain, the editor pastes and saves in the
// document's own character set and line end.
#include "tests/e2e/macro_client.h"
#include "tests/e2e/xvfb_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <thread>

namespace {
using namespace vx::e2e;

class Clipboard : public ::testing::Test {
  protected:
    // The editor on the X server in a UTF-8 locale; `ini` goes into VORELIX.INI first.
    bool start(const std::string& ini) {
        if (!x_.available()) return false;
        if (!ini.empty() && !write_file(home_.ini(), ini)) return false;
        std::vector<std::string> env = x_.environment();
        env.push_back("LANG=C.UTF-8");
        env.push_back("LC_ALL=C.UTF-8");
        editor_ =
            std::make_unique<EditorProcess>(home_, std::vector<std::string>{}, std::string(), env);
        return editor_->wait_ready();
    }
    void TearDown() override {
        if (editor_ && editor_->running()) editor_->signal(SIGKILL);
    }
    long q(const std::vector<std::string>& args) { return ask(home_, args); }
    // Copies the whole of `path` (opened in the editor) and what xclip then reads.
    std::string copied_whole(const std::string& path, const std::string& selection) {
        EXPECT_NE(q({"EDFILEOPEN", path}), 0);
        q({"EDEDITSELECTALL"});
        q({"EDEDITCOPY"});
        std::string got;
        eventually([&] { return x_.xclip_out(selection, "UTF8_STRING", &got); });
        return got;
    }
    // Pastes at the top of `path` what xclip offers as `target`, saves, and gives the file.
    std::string pasted_into(const std::string& path, const std::string& target,
                            const std::string& text) {
        EXPECT_TRUE(x_.xclip_in("clipboard", target, text));
        std::string seen;
        EXPECT_TRUE(
            eventually([&] { return x_.xclip_out("clipboard", target, &seen) && seen == text; }));
        EXPECT_NE(q({"EDFILEOPEN", path}), 0);
        q({"EDEDITBEGINNINGOFFILE"});
        q({"EDEDITPASTE"});
        q({"EDFILESAVE"});
        return read_file(path);
    }

    XvfbDisplay x_;
    EditorHome home_;
    std::unique_ptr<EditorProcess> editor_;
};

TEST_F(Clipboard, AUtf8DocumentGoesOutAndComesInByteForByte) {
    if (!start("")) GTEST_SKIP() << "no Xvfb";
    const std::string text =
        "caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5\xE6\x9C\xAC\r\n\tline two\r\nthree";
    const std::string a = home_.work + "/a.txt";
    ASSERT_TRUE(write_file(a, text + "\r\n"));
    // Select all stops before the last line end; the document's own line ends go out.
    EXPECT_EQ(copied_whole(a, "clipboard"), text);
    std::string primary;
    EXPECT_TRUE(x_.xclip_out("primary", "UTF8_STRING", &primary));
    EXPECT_EQ(primary, text);
    std::string named;
    EXPECT_TRUE(x_.xclip_out("clipboard", "text/plain;charset=utf-8", &named));
    EXPECT_EQ(named, text);

    // Another program's text, in both plain forms, with mixed line ends.
    const std::string b = home_.work + "/b.txt", c = home_.work + "/c.txt";
    ASSERT_TRUE(write_file(b, "end\n"));
    ASSERT_TRUE(write_file(c, "end\r\n"));
    EXPECT_EQ(pasted_into(b, "UTF8_STRING", "x\xC3\xBC\r\ny "), "x\xC3\xBC\ny end\n");
    EXPECT_EQ(pasted_into(c, "text/plain", "\xE2\x82\xAC\nz\r"), "\xE2\x82\xAC\r\nz\r\nend\r\n");
}

TEST_F(Clipboard, AWindows1252DocumentIsConvertedOnceEachWay) {
    if (!start("[Vorelix]\nCHARSET=0\n")) GTEST_SKIP() << "no Xvfb";
    const std::string a = home_.work + "/a.txt";
    ASSERT_TRUE(write_file(a, "caf\xE9 \x80\n\xFC\n"));
    EXPECT_EQ(copied_whole(a, "clipboard"), "caf\xC3\xA9 \xE2\x82\xAC\n\xC3\xBC");
    EXPECT_EQ(pasted_into(a, "UTF8_STRING", "\xC3\xA0 \xE2\x82\xAC "),
              "\xE0 \x80 caf\xE9 \x80\n\xFC\n");
}

} // namespace
