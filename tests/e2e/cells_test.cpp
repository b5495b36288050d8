// Characters and cells in the real editor: a UTF-8 line stepped through by caret units, the
// character the request returns, an insertion between two wide characters and the bytes on
// disk; a Makefile edited and saved still runs; a Windows-1252 file saves unchanged.
#include "tests/e2e/macro_client.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

namespace {
using namespace vx::e2e;

class Cells : public ::testing::Test {
  protected:
    // The editor in a UTF-8 locale; `ini` goes into VORELIX.INI first when given.
    void start(const std::string& ini = {}) {
        if (!ini.empty()) {
            ASSERT_TRUE(write_file(home_.ini(), ini));
        }
        editor_ = std::make_unique<EditorProcess>(
            home_, std::vector<std::string>{}, std::string(),
            std::vector<std::string>{"LANG=C.UTF-8", "LC_ALL=C.UTF-8"});
        ASSERT_TRUE(editor_->started());
        ASSERT_TRUE(editor_->wait_ready()) << editor_->output();
    }
    void TearDown() override {
        if (editor_ && editor_->running()) editor_->signal(SIGKILL);
    }
    long q(const std::vector<std::string>& args) { return ask(home_, args); }

    EditorHome home_;
    std::unique_ptr<EditorProcess> editor_;
};

TEST_F(Cells, AUtf8LineIsSteppedByCharactersAndSavedByteForByte) {
    start();
    const std::string hello = "h\xC3\xA9llo w\xC3\xB6rld \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82";
    const std::string path = home_.work + "/hello.txt";
    ASSERT_TRUE(write_file(path, hello + "\n"));
    ASSERT_NE(q({"EDFILEOPEN", path}), 0);
    EXPECT_EQ(q({"EDGETCHAR"}), 'h');
    std::vector<long> columns, chars;
    for (int i = 0; i < 16; ++i) {
        q({"EDEDITRIGHT"});
        columns.push_back(q({"EDGETCOLUMNNUMBER"}));
        chars.push_back(q({"EDGETCHAR"}));
    }
    EXPECT_EQ(columns, (std::vector<long>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 17, 18, 20}));
    EXPECT_EQ(chars, (std::vector<long>{0xE9, 'l', 'l', 'o', ' ', 'w', 0xF6, 'r', 'l', 'd', ' ',
                                        0x65E5, 0x672C, ' ', 0x1F642, 0}));
    // Between the two wide characters.
    q({"EDEDITGOTOCOLUMN", "15"});
    EXPECT_EQ(q({"EDGETCHAR"}), 0x672C);
    q({"EDEDITINSERTSTRING", "\xC3\xA5"}); // å, typed as UTF-8
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), 16);
    q({"EDFILESAVE"});
    EXPECT_EQ(read_file(path),
              "h\xC3\xA9llo w\xC3\xB6rld \xE6\x97\xA5\xC3\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82\n");
}

TEST_F(Cells, AMakefileEditedAndSavedStillRuns) {
    start();
    const std::string dir = home_.work;
    const std::string path = dir + "/Makefile";
    ASSERT_TRUE(write_file(path, "all:\n\techo one > out.txt\n"));
    ASSERT_NE(q({"EDFILEOPEN", path}), 0);
    q({"EDEDITGOTOLINE", "2"});
    q({"EDEDITENDOFLINE"});
    // A new line keeps the recipe's tab (auto-indent copies the indentation's bytes).
    q({"EDEDITINSERTSTRING", "\necho two >> out.txt"});
    // A new rule in front, its recipe typed with the Tab key: a tab in a makefile.
    q({"EDEDITGOTOLINE", "1"});
    q({"EDEDITBEGINNINGOFLINE"});
    q({"EDEDITINSERTSTRING", "three:\n"});
    q({"EDEDITGOTOLINE", "1"});
    q({"EDEDITENDOFLINE"});
    q({"EDEDITINSERTSTRING", "\n\techo three > out3.txt"});
    q({"EDFILESAVE"});
    EXPECT_EQ(read_file(path), "three:\n\techo three > out3.txt\nall:\n\techo one > out.txt\n"
                               "\techo two >> out.txt\n");
    const std::string cmd = "make -s -C '" + dir + "' three all > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(read_file(dir + "/out.txt"), "one\ntwo\n");
    EXPECT_EQ(read_file(dir + "/out3.txt"), "three\n");
}

TEST_F(Cells, AWindows1252FileOpenedWithAnsiSavesUnchanged) {
    start("[Vorelix]\nCHARSET=0\n");
    const std::string path = home_.work + "/latin.txt";
    const std::string text = "caf\xE9 \x80 \xFF\n\tx  \n";
    ASSERT_TRUE(write_file(path, text));
    ASSERT_NE(q({"EDFILEOPEN", path}), 0);
    q({"EDEDITGOTOCOLUMN", "4"});
    EXPECT_EQ(q({"EDGETCHAR"}), 0xE9); // one byte, one cell
    q({"EDEDITENDOFLINE"});
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), 9); // eight characters of one cell each
    q({"EDEDITINSERTSTRING", "!"});
    q({"EDFILESAVE"});
    EXPECT_EQ(read_file(path), "caf\xE9 \x80 \xFF!\n\tx  \n");
}

} // namespace
