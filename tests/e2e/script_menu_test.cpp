// The script menus in the real editor: a MACRO.MNU item runs its script, a changed file is
// built again and shows its new item, a VORELIX.MNU in the current directory is never read,
// and the shipped menus' items do what they say.
#include "tests/e2e/macro_client.h"
#include "tests/e2e/xvfb_display.h"

#include "editor/resources/messages.h"
#include "platform/bus/client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ctime>
#include <sys/stat.h>
#include <thread>

namespace {
using namespace vx::e2e;
using namespace std::chrono_literals;

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

void send(const EditorHome& home, const vx::bus::Message& m) {
    auto client =
        vx::bus::Client::connect_oldest("lexframe", home.bus_dir(), std::chrono::seconds(5));
    ASSERT_TRUE(client);
    client->set_timeout(std::chrono::seconds(20));
    ASSERT_TRUE(client->send(m));
}

// Command `id` reaches the frame as a menu choice does (AppMessage 3024).
void command(const EditorHome& home, int id) {
    vx::bus::Message m;
    m.number = vx::msg::Command;
    m.wparam = static_cast<std::uint32_t>(id);
    send(home, m);
}

// The active document saved under `path`, and its bytes.
std::string saved_text(const EditorHome& home, const std::string& path) {
    vx::bus::Message m;
    m.number = vx::msg::SaveAs;
    m.texts = {path};
    send(home, m);
    return read_file(path);
}

class MenuEditor : public ::testing::Test {
  protected:
    void start(const std::vector<std::string>& env = {}) {
        editor_ = std::make_unique<EditorProcess>(home_, std::vector<std::string>{}, "", env);
        ASSERT_TRUE(editor_->wait_ready()) << editor_->output();
    }
    void TearDown() override {
        if (editor_ && editor_->running()) editor_->signal(SIGKILL);
    }
    EditorHome home_;
    std::unique_ptr<EditorProcess> editor_;
};

TEST_F(MenuEditor, MacroMenuItemRunsAndAChangedFileShowsItsNewItem) {
    const std::string started = home_.config + "/started";
    const std::string planted = home_.work + "/planted";
    ASSERT_TRUE(write_file(home_.config + "/MACRO.MNU",
                           "startup io.open('" + started +
                               "', 'w'):close()\n"
                               "item \"&One\" \"Inserts one\" vOrInsString('one')\n"));
    // The current directory is where the editor starts (a cloned repository, say): a menu
    // file there runs nothing.
    ASSERT_TRUE(
        write_file(home_.work + "/VORELIX.MNU", "startup io.open('" + planted +
                                                    "', 'w'):close()\n"
                                                    "item \"&Planted\" vOrInsString('planted')\n"));
    start();
    EXPECT_TRUE(eventually([&] { return exists(started); })) << "the start-up script ran";
    EXPECT_FALSE(exists(planted));

    ask(home_, {"EDFILENEW"});
    command(home_, 2524);
    command(home_, 2024); // no utility menu: nothing
    EXPECT_EQ(saved_text(home_, home_.work + "/a.txt"), "one\n");

    // The file changes: the next item asks for both menus to be built again (the chosen
    // item does not run, its number may mean another item now); then the new one runs.
    ASSERT_TRUE(write_file(home_.config + "/MACRO.MNU", "item \"&One\" vOrInsString('1')\n"
                                                        "menu \"&Sub\"\n"
                                                        "  item \"&Two\" <<END\n"
                                                        "vOrInsString('two')\n"
                                                        "vOrNewLine()\n"
                                                        "END\n"
                                                        "end\n"));
    command(home_, 2525);
    EXPECT_EQ(saved_text(home_, home_.work + "/a.txt"), "one\n");
    command(home_, 2525);
    command(home_, 2524);
    EXPECT_EQ(saved_text(home_, home_.work + "/a.txt"), "onetwo\n1\n");

    // An item that rewrites its own file: the menus are built again right after it, so the
    // next choice already runs the new item.
    const std::string menu = home_.config + "/MACRO.MNU";
    ASSERT_TRUE(write_file(menu, "item \"&Rewrite\" <<END\n"
                                 "local f = io.open('" +
                                     menu +
                                     "', 'w')\n"
                                     "f:write(\"item \\\"&New\\\" vOrInsString('new')\\n\")\n"
                                     "f:close()\n"
                                     "END\n"));
    command(home_, 2524); // built again: not run
    command(home_, 2524); // rewrites the file
    command(home_, 2524); // the new item
    EXPECT_EQ(saved_text(home_, home_.work + "/a.txt"), "onetwo\n1new\n");
}

// Under Xvfb, where the start-up box can be answered.
TEST(MenuFiles, ABrokenFileIsNamedOnceAtStartUpAndOnReloadTheMenuBuiltBeforeStays) {
    XvfbDisplay x;
    if (!x.available()) GTEST_SKIP() << "no Xvfb";
    EditorHome home;
    const std::string menu = home.config + "/MACRO.MNU";
    ASSERT_TRUE(write_file(menu, "item \"&One\" vOrInsString('one')\nitem \"Two\n"));
    EditorProcess editor(home, {}, {}, x.environment());
    ASSERT_TRUE(x.wait_for_window("^Error!$")) << "the start-up message";
    ASSERT_TRUE(x.answer_window("^Error!$", "Return"));
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    ask(home, {"EDFILENEW"});
    command(home, 2524); // left out: nothing
    EXPECT_EQ(saved_text(home, home.work + "/a.txt"), "");

    auto reload = [&] {
        ASSERT_TRUE(write_file(home.work + "/reload.mac", "reload()\r\n"));
        EditorProcess second(home, {"-M", "reload.mac"}, {}, x.environment());
        EXPECT_EQ(second.wait_exit(), 0) << second.output();
        ask(home, {"EDGETLINENUMBER"}); // the queued script has run
    };
    ASSERT_TRUE(write_file(menu, "item \"&One\" vOrInsString('one')\n"));
    reload();
    command(home, 2524);
    EXPECT_EQ(saved_text(home, home.work + "/a.txt"), "one\n");
    // Broken again: the reload keeps the menu it had, and its item still runs.
    ASSERT_TRUE(write_file(menu, "item \"&One\" vOrInsString('1')\nend\n"));
    reload();
    command(home, 2524);
    EXPECT_EQ(saved_text(home, home.work + "/a.txt"), "oneone\n");
    editor.signal(SIGTERM);
    EXPECT_EQ(editor.wait_exit(), 0);
}

TEST_F(MenuEditor, ShippedMenusInsertAHeaderAndTheDateAndCommentTheSelectedLines) {
    for (const char* name : {"VORELIX.MNU", "MACRO.MNU"})
        ASSERT_TRUE(
            write_file(home_.config + "/" + name,
                       read_file(std::string(VX_SOURCE_DIR) + "/editor/resources/menus/" + name)));
    start({"USER=tester"});
    char today[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%Y-%m-%d", std::localtime(&now));

    // The header above an indented first line: every line as written, none indented.
    const std::string header = home_.work + "/header.c";
    ASSERT_TRUE(write_file(header, "    int x;\n"));
    ask(home_, {"EDFILEOPEN", header});
    command(home_, 2026);
    ask(home_, {"EDFILESAVE"});
    EXPECT_EQ(read_file(header), std::string("/*\n * header.c\n *\n * Written by tester, ") +
                                     today + ".\n */\n    int x;\n");

    const std::string source = home_.work + "/lines.c";
    ASSERT_TRUE(write_file(source, "int a;\nint b;\nint c;\n"));
    ask(home_, {"EDFILEOPEN", source});
    // Lines 1 and 2 selected from the start of line 1 to the start of line 3.
    ask(home_, {"EDEDITSTARTSELECTION"});
    ask(home_, {"EDEDITDOWNLINE"});
    ask(home_, {"EDEDITDOWNLINE"});
    ask(home_, {"EDEDITENDSELECTION"});
    command(home_, 2027); // Comment lines
    ask(home_, {"EDFILESAVE"});
    EXPECT_EQ(read_file(source), "// int a;\n// int b;\nint c;\n");
    // Again on the same lines: uncommented.
    ask(home_, {"EDEDITGOTOLINE", "1"});
    ask(home_, {"EDEDITSTARTSELECTION"});
    ask(home_, {"EDEDITDOWNLINE"});
    ask(home_, {"EDEDITDOWNLINE"});
    ask(home_, {"EDEDITENDSELECTION"});
    command(home_, 2027);
    // The date at the caret.
    ask(home_, {"EDEDITENDOFFILE"});
    command(home_, 2024);
    ask(home_, {"EDFILESAVE"});
    EXPECT_EQ(read_file(source), std::string("int a;\nint b;\nint c;") + today + "\n");
}

} // namespace
