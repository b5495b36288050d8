// Autosave on the real editor: the copy of a changed document written after a save, kept
// through a crash, offered once at the next start, and never taken from a copy that runs.
#include "editor/resources/messages.h"
#include "platform/bus/client.h"
#include "tests/e2e/macro_client.h"
#include "tests/e2e/xvfb_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <map>
#include <optional>

namespace {
using namespace vx::e2e;

// The autosave files of a configuration directory with their contents.
std::map<std::string, std::string> autosave_files(const std::string& config) {
    std::map<std::string, std::string> out;
    const std::string dir = config + "/autosave";
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name.rfind("~VOR", 0) == 0) out[name] = read_file(dir + "/" + name);
        }
        ::closedir(d);
    }
    return out;
}

TEST(Autosave, ACrashKeepsTheCopyAndTheNextStartOffersItOnce) {
    EditorHome home;
    ASSERT_TRUE(write_file(home.ini(), "[Vorelix]\nAUTOSAVE=1\n"));
    const std::string a = home.work + "/a.c", b = home.work + "/b.c";
    ASSERT_TRUE(write_file(a, "int a;\n"));
    ASSERT_TRUE(write_file(b, "\tint b;\n"));
    {
        EditorProcess editor(home, {});
        ASSERT_TRUE(editor.wait_ready()) << editor.output();
        ask(home, {"EDFILEOPEN", a});
        ask(home, {"EDEDITINSERTSTRING", "// a\n"});
        ask(home, {"EDFILEOPEN", b});
        ask(home, {"EDEDITINSERTSTRING", "/* b */\n"});
        ask(home, {"EDFILEOPEN", a});
        ask(home, {"EDFILESAVE"}); // a save autosaves the documents still changed
        EXPECT_EQ(read_file(a), "// a\nint a;\n");
        auto files = autosave_files(home.config);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files.begin()->second, "/* b */\n\tint b;\n");
        editor.signal(SIGKILL);
        editor.wait_exit();
    }
    auto left = autosave_files(home.config);
    ASSERT_EQ(left.size(), 1u) << "a crash must not take the only copy";
    EXPECT_EQ(left.begin()->second, "/* b */\n\tint b;\n");

    XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    EditorProcess again(home, {}, {}, x.environment());
    ASSERT_TRUE(x.wait_for_window("Autosave Recovery")) << again.output();
    ASSERT_TRUE(x.answer_window("Autosave Recovery", "Return"));
    ASSERT_TRUE(again.wait_ready()) << again.output();
    MacroResult name = vormacro(home, {"EDGETWINDOWNAME", "512"});
    EXPECT_EQ(name.line(1), "UNTITLED");
    EXPECT_EQ(ask(home, {"EDGETMODIFIEDSTATUS"}), 1);
    auto taken = autosave_files(home.config);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_NE(taken.begin()->first, left.begin()->first) << "taken over under the new run id";

    // A second copy beside it (its own runtime directory, the same state) leaves the
    // running copy's file alone.
    EditorHome other;
    EditorProcess second(other, {}, {}, {"VORELIX_HOME=" + home.config});
    ASSERT_TRUE(second.wait_ready()) << second.output();
    second.signal(SIGTERM);
    EXPECT_EQ(second.wait_exit(), 0);
    EXPECT_EQ(autosave_files(home.config), taken);

    // Saving the recovered text writes the file the user names.
    vx::bus::Message save;
    save.number = vx::msg::SaveAs;
    save.texts = {b};
    auto client =
        vx::bus::Client::connect_oldest("lexframe", home.bus_dir(), std::chrono::seconds(5));
    ASSERT_TRUE(client);
    auto r = client->send(save);
    ASSERT_TRUE(r);
    EXPECT_EQ(read_file(b), "/* b */\n\tint b;\n");
    again.signal(SIGTERM);
    EXPECT_EQ(again.wait_exit(), 0);
    EXPECT_TRUE(autosave_files(home.config).empty()) << "a normal exit removes this copy's files";
}

// Quitting and answering No for a changed document lets its changes go: its autosave copy
// goes too, so the next start offers nothing.
TEST(Autosave, ANoAtTheClosingQuestionRemovesTheCopy) {
    XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    EditorHome home;
    ASSERT_TRUE(write_file(home.ini(), "[Vorelix]\nAUTOSAVE=1\nREOPENALL=0\nREOPEN=0\n"));
    const std::string a = home.work + "/a.c", b = home.work + "/b.c";
    ASSERT_TRUE(write_file(a, "int a;\n"));
    ASSERT_TRUE(write_file(b, "int b;\n"));
    EditorProcess editor(home, {}, {}, x.environment());
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    ask(home, {"EDFILEOPEN", b});
    ask(home, {"EDEDITINSERTSTRING", "/* b */\n"});
    ask(home, {"EDFILEOPEN", a});
    ask(home, {"EDEDITINSERTSTRING", "// a\n"});
    ask(home, {"EDFILESAVE"}); // a save autosaves b, still changed
    ASSERT_EQ(autosave_files(home.config).size(), 1u);
    editor.signal(SIGTERM); // closes as the window manager's close does: b's question comes
    ASSERT_TRUE(x.wait_for_window("^Vorelix$")) << editor.output();
    // A key that reaches the box before it takes the focus is lost: answer until it goes.
    std::optional<int> status;
    for (int i = 0; i < 10 && !status; ++i) {
        x.answer_window("^Vorelix$", "alt+n");
        status = editor.wait_exit(std::chrono::milliseconds(1000));
    }
    EXPECT_EQ(status, 0) << editor.output();
    EXPECT_EQ(read_file(b), "int b;\n");
    EXPECT_TRUE(autosave_files(home.config).empty());
}

} // namespace
