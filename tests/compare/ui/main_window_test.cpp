/*
 * Runs the real main window through its commands, keys and mouse clicks and checks modes, status
 * texts, boxes and stored settings. A fake host records the message boxes and file requests and
 * supplies prepared answers, while hooks on the window replace the directory, copy, save and
 * printer dialogs. The mode is 0 with nothing open, 1 in the outline and 2 in the expanded view.
 * Home and runtime directories lie in a temporary directory, so each test starts without stored
 * settings.
 */
#include "compare/ui/qt/main_window.h"
#include "compare/ui/qt/picture_bar.h"
#include "compare/ui/qt/status_strip.h"
#include "compare/ui/qt/table_window.h"
#include "platform/host/fake_host.h"
#include "platform/paths/paths.h"
#include "platform/profile/profile.h"
#include "tests/compare/ui/view_fixture.h"
#include "tests/support/qt_test_app.h"

#include <QAction>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

namespace vx::compare::ui {
namespace {

using testing::TempDir;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The window is declared after the directory and the host, so it is destroyed while both still
// exist.
struct Window : ::testing::Test {
    TempDir dir;
    FakeHost host;
    std::unique_ptr<MainWindow> w;
    std::string ini;

    void SetUp() override {
        // Qt needs its application object before any widget is created. The environment must be
        // set before the window is made as well, so that it finds the temporary home.
        vx::testing::qt_app();
        ::setenv("VORELIX_HOME", (dir.str() + "/home").c_str(), 1);
        ::setenv("XDG_RUNTIME_DIR", (dir.str() + "/run").c_str(), 1);
        std::filesystem::create_directories(dir.path / "run");
        ::chmod((dir.str() + "/run").c_str(), 0700);
        ini = dir.str() + "/home/VORELIX.INI";
        w = std::make_unique<MainWindow>();
        w->show();
    }
    // Counts boxes by their exact text, so a test can also tell when a box came up twice.
    int boxes_with(const std::string& text) {
        int n = 0;
        for (const auto& b : host.boxes)
            n += b.text == text;
        return n;
    }
};

// Walks through all three modes and back. The texts have changes at rows 6, 9 and 12 after the
// start, so the first three NextChange commands move the selection and the fourth brings up the
// box.
TEST_F(Window, TwoFilesOpenInTheirExpandedViewAndEscGoesBackToTheOutline) {
    ASSERT_TRUE(w->compare(dir.write("l.txt", testing::kLeftText),
                           dir.write("r.txt", testing::kRightText), true));
    EXPECT_EQ(w->mode(), 2);
    EXPECT_EQ(w->status().text(kButtonId), "Outline");
    EXPECT_TRUE(w->picture().isVisible());
    w->command(cmd::NextChange);
    EXPECT_EQ(w->view()->selected_row(), 6);
    w->command(cmd::NextChange);
    w->command(cmd::NextChange);
    w->command(cmd::NextChange);
    EXPECT_EQ(boxes_with("No More Changes"), 1);
    EXPECT_EQ(host.boxes.back().caption, "Vodiff");
    QTest::keyClick(&w->table(), Qt::Key_Escape);
    EXPECT_EQ(w->mode(), 1);
    EXPECT_EQ(w->status().text(kButtonId), "Expand");
    EXPECT_FALSE(w->picture().isVisible());
    // Leaving the expanded view is what stores its placement.
    EXPECT_EQ(profile::read_int(ini, "Bivista", "ExpandedSaved", 0), 1);
    QTest::keyClick(&w->table(), Qt::Key_Return);
    EXPECT_EQ(w->mode(), 2);
    w->command(cmd::Close);
    EXPECT_EQ(w->mode(), 0);
    EXPECT_EQ(w->status().text(kButtonId), "Exit");
    EXPECT_EQ(w->status().text(kNamesId), "");
}

// With all four kinds shown the stored filter is 15. Switching off identical files clears the
// lowest bit and leaves 14, and the same command sets it again.
TEST_F(Window, FiltersAndModesAreStoredAndToggleBack) {
    dir.write("a/same.c", "x\n");
    dir.write("b/same.c", "x\n");
    dir.write("a/only.c", "y\n");
    ASSERT_TRUE(w->compare(dir.str() + "/a", dir.str() + "/b", true));
    EXPECT_EQ(w->view()->row_count(), 2);
    w->command(cmd::ShowSame);
    EXPECT_EQ(w->view()->row_count(), 1);
    EXPECT_EQ(profile::read_int(ini, "Bivista", "FileInclude", -1), 14);
    EXPECT_FALSE(w->action(cmd::ShowSame)->isChecked());
    w->command(cmd::ShowSame);
    EXPECT_EQ(w->view()->row_count(), 2);
    EXPECT_EQ(profile::read_int(ini, "Bivista", "FileInclude", -1), 15);
    // The line number modes serve as command numbers too, and the value stored is the same number.
    w->command(kNoLineNumbers);
    EXPECT_EQ(profile::read_int(ini, "Bivista", "LineNumbers", -1), kNoLineNumbers);
    w->command(cmd::Picture);
    EXPECT_EQ(profile::read_int(ini, "Bivista", "Picture", -1), 0);
}

// The text after the tab in a menu entry is its shortcut, as the user sees it.
TEST_F(Window, ShiftXEndsTheProgramStoringThePlacementAndTheMenuSaysSo) {
    EXPECT_TRUE(w->action(cmd::Exit)->text().endsWith(QStringLiteral("\tShift+X")));
    w->activateWindow();
    // Qt delivers shortcuts to an active window, so the key would have no effect before this wait
    // succeeds.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QTest::keyClick(w->windowHandle(), Qt::Key_X, Qt::ShiftModifier);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(profile::read_int(ini, "Bivista", "OutlineSaved", 0), 1);
}

TEST_F(Window, EditLeftFileHandsPathAndLineAsArgumentsAndComparesAgainAfterwards) {
    const std::string script =
        dir.write("editor.sh", "#!/bin/sh\n"
                               "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                               "printf 'added\\n' >> \"$1\"\n");
    ::chmod(script.c_str(), 0700);
    const std::string left = dir.write("my $dir/left file.txt", testing::kLeftText);
    ASSERT_TRUE(w->compare(left, dir.write("r.txt", testing::kRightText), false));
    ASSERT_EQ(w->view()->row_count(), 16);
    w->settings().editor = "'" + script + "' %p -#:%l";
    w->view()->select_row(13);
    w->command(cmd::EditLeft);
    EXPECT_EQ(slurp(dir.str() + "/args"), left + "\n-#:10\n");
    EXPECT_FALSE(w->waiting());
    // The new comparison runs from the event loop after the command has returned, so events must
    // be processed before the extra line shows up as row 17.
    QTest::qWait(0);
    QApplication::processEvents();
    EXPECT_EQ(w->view()->row_count(), 17) << "the edited file was read again";
}

// The script waits for a flag file and gives up after 100 rounds of 0.05 seconds, about 5 seconds,
// so it ends even if the test fails before writing the flag.
TEST_F(Window, WhileTheEditorRunsTheViewStaysAndClosingAsksWhetherToStopWaiting) {
    const std::string flag = dir.str() + "/done";
    const std::string script =
        dir.write("editor.sh", "#!/bin/sh\nfor i in $(seq 100); do [ -e '" + flag +
                                   "' ] && exit 0; sleep 0.05; done\n");
    ::chmod(script.c_str(), 0700);
    ASSERT_TRUE(w->compare(dir.write("l.txt", testing::kLeftText),
                           dir.write("r.txt", testing::kRightText), false));
    w->settings().editor = script + " %p";
    // Answers are used in order: Ok for the request to wait, Yes for the question whether to stop
    // waiting.
    host.box_answers = {BoxResult::Ok, BoxResult::Yes};
    bool checked = false;
    // The edit command below blocks but keeps processing events, so this timer fires in the middle
    // of the wait. It has to be started first, and the checked flag proves that it ran.
    QTimer::singleShot(50, w.get(), [&] {
        EXPECT_TRUE(w->waiting());
        w->command(cmd::Close);
        EXPECT_EQ(w->mode(), 2) << "the view stays while the editor has the file";
        w->close();
        checked = true;
    });
    w->command(cmd::EditLeft);
    // Lets the script finish, since the window stopped waiting for it without the flag.
    std::ofstream(flag) << "";
    EXPECT_TRUE(checked);
    EXPECT_FALSE(w->waiting());
    EXPECT_EQ(boxes_with("Please wait for current operation to finish"), 1);
    ASSERT_EQ(boxes_with("The editor has not finished yet. Stop waiting for it and close?"), 1);
    // The window closes through a later event and not inside the command, hence this short wait.
    QTest::qWait(20);
    EXPECT_FALSE(w->isVisible()) << "closed once the wait ended";
}

TEST_F(Window, ClickingThePictureSelectsTheLinesRowOrSaysItIsNotVisible) {
    ASSERT_TRUE(w->compare(dir.write("l.txt", testing::kLeftText),
                           dir.write("r.txt", testing::kRightText), false));
    PictureBar& bar = w->picture();
    // Both files have 12 lines: the bar's height is cut in 12 bands.
    auto click = [&](int percent, int line) {
        const int h = bar.height();
        QTest::mouseClick(&bar, Qt::LeftButton, {},
                          QPoint(bar.width() * percent / 100, (line - 1) * h / 12 + h / 24));
    };
    // The left file's column covers the point at 35 percent of the width and the right file's the
    // one at 65, with a gap at 50.
    click(65, 9); // right line 9, "new"
    EXPECT_EQ(w->view()->selected_row(), 9);
    click(35, 4); // left line 4, "gone"
    EXPECT_EQ(w->view()->selected_row(), 6);
    click(50, 4);
    EXPECT_EQ(w->view()->selected_row(), 6) << "between the columns nothing happens";
    w->command(kRightFileOnly);
    click(35, 4);
    EXPECT_EQ(boxes_with("Line not visible in this view"), 1);
    EXPECT_EQ(host.boxes.back().caption, "VoDiff");
}

// An unreadable choice repeats the question for that file alone: three requests are made, and the
// third asks for the second file again while the first choice stands.
TEST_F(Window, CompareFilesAsksForTwoReadableFilesAndCompareDirectoriesRemembersTheNames) {
    const std::string l = dir.write("l.txt", testing::kLeftText);
    const std::string r = dir.write("r.txt", testing::kRightText);
    host.file_answers = {l, dir.str() + "/missing.txt", r};
    host.box_answers = {BoxResult::Ok}; // "File Could Not Be Opened": choose again
    w->command(cmd::CompareFiles);
    ASSERT_EQ(host.file_requests.size(), 3u);
    EXPECT_EQ(host.file_requests[0].caption, "Select First File");
    EXPECT_EQ(host.file_requests[2].caption, "Select Second File");
    EXPECT_EQ(boxes_with("File Could Not Be Opened"), 1);
    EXPECT_EQ(w->mode(), 1);
    EXPECT_EQ(w->status().text(kNamesId).toStdString(), l + " : " + r);
    // An empty answer means the user cancelled the file dialog.
    host.file_answers = {std::nullopt};
    w->command(cmd::CompareFiles);
    EXPECT_EQ(w->mode(), 0) << "a cancelled command closes the new view";

    dir.write("a/x.c", "1\n");
    dir.write("b/x.c", "2\n");
    // No names are stored yet, so the dialog is offered the working directory. The names chosen
    // here go to WIN.INI, while the window's other settings are kept in VORELIX.INI.
    w->ask_directories = [&](const DirChoice& preset) {
        EXPECT_EQ(preset.left, paths::current_dir()) << "the working directory, case kept";
        return std::optional<DirChoice>({dir.str() + "/a", dir.str() + "/b", true});
    };
    w->command(cmd::CompareDirs);
    EXPECT_EQ(w->view()->row_count(), 1);
    const std::string win = dir.str() + "/home/WIN.INI";
    EXPECT_EQ(profile::read_string(win, "Bivista", "NameLeft", "", 256), dir.str() + "/a");
    EXPECT_EQ(profile::read_string(win, "Bivista", "NameRight", "", 256), dir.str() + "/b");
}

// Prints the outline to a PDF and turns it back into text with pdftotext, which must be installed
// for this test to pass.
TEST_F(Window, PrintAndSaveFileListWriteTheirFiles) {
    dir.write("a/x.c", "1\n");
    dir.write("b/x.c", "22\n");
    ASSERT_TRUE(w->compare(dir.str() + "/a", dir.str() + "/b", true));
    const std::string pdf = dir.str() + "/out.pdf";
    // Replaces the printer dialog. The window takes ownership of the printer returned.
    w->make_printer = [&] {
        auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(QString::fromStdString(pdf));
        return p;
    };
    w->command(cmd::Print);
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'").c_str()), 0);
    const std::string printed = slurp(pdf + ".txt");
    // (pdftotext joins "ff" into one ligature, so the names are matched from their last part.)
    EXPECT_NE(printed.find(dir.str().substr(dir.str().size() - 6) + "/a : "), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("./x.c"), std::string::npos);
    EXPECT_NE(printed.find("Page 1 of 1"), std::string::npos);

    // The first attempt names a file in a directory that doesn't exist. The save fails with a box,
    // yet the name is kept and offered as the preset next time.
    w->ask_save_list = [&](const ListRequest& preset) {
        ListRequest r = preset;
        r.file = dir.str() + "/no/such/list.txt";
        return std::optional<ListRequest>(r);
    };
    w->command(cmd::SaveList);
    EXPECT_EQ(boxes_with("Cannot open " + dir.str() + "/no/such/list.txt"), 1);
    w->ask_save_list = [&](const ListRequest& preset) {
        EXPECT_EQ(preset.file, dir.str() + "/no/such/list.txt") << "kept for the run";
        ListRequest r = preset;
        r.file = dir.str() + "/list.txt";
        return std::optional<ListRequest>(r);
    };
    w->command(cmd::SaveList);
    EXPECT_NE(slurp(dir.str() + "/list.txt").find("./x.c\n-- 1 files listed\n"), std::string::npos);
}

// The one file exists on the left alone, so editing the right side is refused before any editor is
// started. The left side gets as far as the launch, which fails because the program doesn't exist.
TEST_F(Window, AnEditorThatCannotStartIsReportedAndAMissingSideToo) {
    dir.write("a/only.c", "y\n");
    std::filesystem::create_directories(dir.path / "b");
    ASSERT_TRUE(w->compare(dir.str() + "/a", dir.str() + "/b", true));
    w->view()->select_row(0);
    w->command(cmd::EditRight);
    EXPECT_EQ(boxes_with("File does not exist."), 1);
    w->settings().editor = dir.str() + "/no-such-editor %p";
    w->command(cmd::EditLeft);
    EXPECT_EQ(boxes_with("Failed to launch editor"), 1);
}

// Without a comparison there is nothing to copy, and the command says so instead of opening its
// dialog.
TEST_F(Window, CopyFilesCopiesTheChosenSideAndReports) {
    dir.write("a/sub/x.c", "left only\n");
    dir.write("b/y.c", "right only\n");
    std::filesystem::create_directories(dir.path / "dest");
    w->command(cmd::CopyFiles);
    EXPECT_EQ(boxes_with("Please create a diff list first"), 1);
    ASSERT_TRUE(w->compare(dir.str() + "/a", dir.str() + "/b", true));
    w->ask_copy = [&](const CopyRequest& preset) {
        // The left side is the default, so y.c, which exists on the right alone, must not reach
        // the destination and the count is 1.
        EXPECT_TRUE(preset.choices.from_left);
        CopyRequest r = preset;
        r.dest = dir.str() + "/dest";
        return std::optional<CopyRequest>(r);
    };
    w->command(cmd::CopyFiles);
    EXPECT_EQ(slurp(dir.str() + "/dest/sub/x.c"), "left only\n");
    EXPECT_FALSE(std::filesystem::exists(dir.path / "dest/y.c"));
    EXPECT_EQ(boxes_with("Copy Complete 1 files copied"), 1);
    // The window must accept commands again once the copy is done.
    EXPECT_FALSE(w->busy());
}

} // namespace
} // namespace vx::compare::ui
