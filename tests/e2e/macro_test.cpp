// The editor driven only through vormacro: documents, typing, moving, selecting, the
// clipboard, undo and redo, files on disk, and the queries.
#include "tests/e2e/macro_client.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {
using namespace vx::e2e;

// The number that the line, column and modified queries answer while no document is open. It is a
// real reply, unlike the -1 that reply() gives when the first line holds no number.
constexpr long kNoDocument = 65535;

// Each test gets its own home and its own running editor, so no document, clipboard use or file in
// the home carries over through the fixture.
class Macro : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process is started here and not in a constructor because the ASSERT macros return
        // from the function, which a constructor does not allow.
        editor_ = std::make_unique<EditorProcess>(home_, std::vector<std::string>{});
        ASSERT_TRUE(editor_->started());
        ASSERT_TRUE(editor_->wait_ready()) << editor_->output();
    }
    void TearDown() override {
        // The kill skips the normal exit, which these tests do not need. The check on running()
        // covers the test that has already made the editor exit.
        if (editor_ && editor_->running()) editor_->signal(SIGKILL);
    }
    long q(const std::vector<std::string>& args) { return ask(home_, args); }
    std::string text(const std::vector<std::string>& args, std::size_t line = 1) {
        MacroResult r = vormacro(home_, args);
        EXPECT_EQ(r.exit_code, 0) << args[0] << ": " << r.errors;
        return r.line(line);
    }

    EditorHome home_;
    std::unique_ptr<EditorProcess> editor_;
};

TEST_F(Macro, QueriesWithoutADocument) {
    EXPECT_EQ(q({"EDGETLINENUMBER"}), kNoDocument);
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), kNoDocument);
    EXPECT_EQ(q({"EDGETMODIFIEDSTATUS"}), kNoDocument);
    MacroResult name = vormacro(home_, {"EDGETWINDOWNAME", "64"});
    EXPECT_EQ(name.reply(), 0);
    EXPECT_EQ(name.line(1), "");
}

TEST_F(Macro, TypeMoveAndAskWhereTheCaretIs) {
    q({"EDFILENEW"});
    EXPECT_EQ(text({"EDGETWINDOWNAME", "64"}), "UNTITLED");
    EXPECT_EQ(q({"EDGETMODIFIEDSTATUS"}), 0);
    EXPECT_EQ(q({"EDEDITINSERTSTRING", "hello world"}), 1);
    EXPECT_EQ(q({"EDGETMODIFIEDSTATUS"}), 1);
    EXPECT_EQ(q({"EDGETLINENUMBER"}), 1);
    // Columns count from 1 and the caret stands behind the 11 typed characters, hence 12.
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), 12);
    q({"EDEDITBEGINNINGOFLINE"});
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), 1);
    EXPECT_EQ(q({"EDGETCHAR"}), 'h');
    q({"EDEDITWORDRIGHT"});
    // The move passes "hello" and the space, six characters, from column 1 to column 7.
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), 7);
    EXPECT_EQ(text({"EDEDITGETCURRENTWORD", "40"}), "world");
    EXPECT_EQ(text({"EDEDITGETCURRENTWORD", "3"}), "wo"); // size - 1 bytes and the NUL
    q({"EDEDITGOTOCOLUMN", "3"});
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), 3);
    EXPECT_EQ(q({"EDGETINSERTSTATE"}), 1);
}

TEST_F(Macro, SelectCopyPasteUndoRedo) {
    q({"EDFILENEW"});
    q({"EDEDITINSERTSTRING", "abc"});
    q({"EDEDITBEGINNINGOFLINE"});
    EXPECT_EQ(q({"EDGETSELECTIONSTATE"}), 0);
    q({"EDEDITSTARTSELECTION"});
    q({"EDEDITENDOFLINE"});
    q({"EDEDITENDSELECTION"});
    EXPECT_EQ(q({"EDGETSELECTIONSTATE"}), 1);
    q({"EDEDITCOPY"});
    q({"EDEDITCLEARSELECTION"});
    EXPECT_EQ(q({"EDGETSELECTIONSTATE"}), 0);
    // The caret goes to the line end before each length is read, since a paste leaves it in front
    // of the new text. The column there is the length plus 1: 4 for "abc" and 7 for "abcabc".
    q({"EDEDITENDOFLINE"});
    q({"EDEDITPASTE"});
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), 4); // the pasted text lies after the caret
    q({"EDEDITENDOFLINE"});
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), 7);
    EXPECT_EQ(q({"EDGETUNDOSTATE"}), 1);
    q({"EDEDITUNDO"});
    q({"EDEDITENDOFLINE"});
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), 4);
    EXPECT_EQ(q({"EDGETREDOSTATE"}), 1);
    q({"EDEDITREDO"});
    q({"EDEDITENDOFLINE"});
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), 7);
    q({"EDEDITBEGINNINGOFLINE"});
    q({"EDEDITSELECTALL"});
    EXPECT_EQ(q({"EDGETSELECTIONSTATE"}), 1);
}

TEST_F(Macro, OpenEditAndSaveAFile) {
    std::string path = home_.work + "/notes file.txt";
    ASSERT_TRUE(write_file(path, "one\ntwo\nthree\n"));
    EXPECT_NE(q({"EDFILEOPEN", path}), 0);
    EXPECT_EQ(text({"EDGETWINDOWNAME", "512"}), path);
    q({"EDEDITGOTOLINE", "2"});
    EXPECT_EQ(q({"EDGETLINENUMBER"}), 2);
    q({"EDEDITINSERTSTRING", "X"});
    EXPECT_EQ(text({"EDGETWINDOWNAME", "512"}), path); // the modified mark is dropped
    q({"EDFILESAVE"});
    EXPECT_EQ(q({"EDGETMODIFIEDSTATUS"}), 0);
    EXPECT_EQ(read_file(path), "one\nXtwo\nthree\n");

    // A relative name means the file seen from the caller's directory.
    std::string rel = home_.work + "/sub";
    ASSERT_EQ(::mkdir(rel.c_str(), 0700), 0);
    ASSERT_TRUE(write_file(rel + "/rel.txt", "r\n"));
    MacroResult opened = vormacro_in(home_, rel, {"EDFILEOPEN", "rel.txt"});
    EXPECT_NE(opened.reply(), 0) << opened.errors;
    EXPECT_EQ(text({"EDGETWINDOWNAME", "512"}), rel + "/rel.txt");
    // Brings the first file back on top of rel.txt, so that the next open meets a file that is
    // already active.
    q({"EDFILEOPEN", path});

    // Opening it again only brings its window to the top.
    q({"EDFILEOPEN", path});
    EXPECT_EQ(q({"EDGETLINENUMBER"}), 2);
}

TEST_F(Macro, InsertedLineEndsFollowTheDocument) {
    std::string path = home_.work + "/dos.txt";
    ASSERT_TRUE(write_file(path, "a\r\nb\r\n"));
    q({"EDFILEOPEN", path});
    q({"EDEDITENDOFLINE"});
    // The text holds a bare LF, but the document uses CR LF. The insert after "a" therefore has to
    // be saved as "a1\r\n2\r\n", with no lone LF on disk.
    q({"EDEDITINSERTSTRING", "1\n2"});
    EXPECT_EQ(q({"EDGETLINENUMBER"}), 2);
    q({"EDFILESAVE"});
    EXPECT_EQ(read_file(path), "a1\r\n2\r\nb\r\n");
}

TEST_F(Macro, ExitThroughThePostedCommand) {
    EXPECT_EQ(q({"EDFILEEXIT"}), 1);
    // The reply to the command comes before the process has ended, so the exit must be awaited
    // before the next call can count on finding no editor.
    EXPECT_EQ(editor_->wait_exit(), 0) << editor_->output();
    MacroResult gone = vormacro(home_, {"EDGETLINENUMBER"});
    EXPECT_EQ(gone.exit_code, 2);
}

// No editor runs here. An unknown name and a bad number give 64, while a well-formed call gives 2
// for the missing editor, which shows that the arguments are checked before an editor is needed.
TEST(MacroClient, UsageAndUnknownExports) {
    EditorHome home;
    EXPECT_EQ(vormacro(home, {"EDNOSUCHTHING"}).exit_code, 64);
    EXPECT_EQ(vormacro(home, {"EDEDITGOTOLINE", "x"}).exit_code, 64);
    EXPECT_EQ(vormacro(home, {"EDFILENEW"}).exit_code, 2);
    MacroResult list = vormacro(home, {"--list"});
    EXPECT_EQ(list.exit_code, 0);
    // The count is fixed, so adding or removing an export means changing it here.
    EXPECT_EQ(list.lines.size(), 89u);
}

} // namespace
