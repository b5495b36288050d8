// The Preferences and File Filters dialogs driven offscreen: what they show, and the keys OK
// writes to the settings file.
#include "editor/app/qt/preferences_dialog.h"
#include "platform/profile/profile.h"
#include "tests/support/qt_test_app.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace vx::app {
namespace {

// Runs each dialog test in its own temporary directory, with VORELIX_HOME pointing there, so
// nothing reads or writes a real settings file. A test builds a dialog over a Settings object,
// sets or clicks its controls, calls accept() directly in place of showing the dialog, then
// compares the file line by line through lines(). The whole list is compared, so key order and
// missing keys count as much as the values. The file filter test at the end uses no file: it works
// on a list in memory and looks at result().
struct PreferencesDialogTest : ::testing::Test {
    std::string dir, ini;
    void SetUp() override {
        vx::testing::qt_app();
        dir = ::testing::TempDir() + "vx_prefs_XXXXXX";
        // mkdtemp overwrites the six X's in place, so dir has to be a writable string and holds
        // the real directory name only from here on; the environment variable and ini are derived
        // after it.
        ASSERT_TRUE(::mkdtemp(dir.data()));
        ::setenv("VORELIX_HOME", dir.c_str(), 1);
        ini = dir + "/VORELIX.INI";
    }
    void TearDown() override { ::unsetenv("VORELIX_HOME"); }
    std::vector<std::string> lines() const {
        std::ifstream in(ini);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
};

// Closes the next box that opens (the note after a change of the horizontal scroll bar).
int close_next_box() {
    // The count outlives each call, so a caller compares two return values. The value returned is
    // the count so far and leaves out the box that this call's timer may still close.
    static int closed = 0;
    // A zero timer fires once an event loop runs. Queued before accept(), it goes off inside the
    // loop of the modal box that accept() opens; without it that box would wait for a user and the
    // test would hang.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ++closed;
            w->close();
        }
    });
    return closed;
}

TEST_F(PreferencesDialogTest, OkWithoutChangesWritesTheKeysAndTogglesNothing) {
    Settings s;
    s.status_bar = false;
    s.control_bar = true;
    s.tab_size = 16; // set by hand
    s.autosave = false;
    s.charset = 65001;
    PreferencesDialog d(nullptr, s, ini, {});
    EXPECT_FALSE(d.check(1031)->isChecked());
    EXPECT_TRUE(d.check(110)->isChecked());
    // With no list entry selected, accept() must still keep the hand-set size: TABSIZE=16 is
    // expected in the file below.
    EXPECT_EQ(d.tab_size()->currentIndex(), -1) << "16 is not in the list";
    EXPECT_EQ(d.backup()->text().toStdString(), "%n%e.BAK");
    EXPECT_TRUE(d.line_end(2)->isChecked());
    EXPECT_EQ(d.language()->currentText().toStdString(), "English");
    d.accept();
    EXPECT_FALSE(d.outcome().status_bar_toggled || d.outcome().control_bar_toggled);
    // AUTOSAVE, AUTOTIME and HSCROLL are missing here: autosave is off and the scroll bar was not
    // touched. LANGUAGE is written although nobody changed it.
    const std::vector<std::string> want = {
        "[Vorelix]",     "LANGUAGE=English", "TABS=0",        "SOUND=0",
        "SCREENSIZE=10", "SCREENFONT=",      "CHARSET=65001", "WEIGHT=400",
        "ITALICS=0",     "TABSIZE=16",       "ZOOM=1",        "REOPEN=1",
        "BKDRIVE=",      "BKDIR=",           "BKEXT=.BAK",    "LINEEND=2"};
    EXPECT_EQ(lines(), want);
}

TEST_F(PreferencesDialogTest, ChangedControlsReachTheirKeys) {
    Settings s;
    PreferencesDialog d(nullptr, s, ini, {});
    QTest::mouseClick(d.check(kTabsText), Qt::LeftButton);
    QTest::mouseClick(d.check(111), Qt::LeftButton);  // sound on
    QTest::mouseClick(d.check(1031), Qt::LeftButton); // status bar off
    QTest::mouseClick(d.check(1032), Qt::LeftButton); // horizontal scroll bar off
    QTest::mouseClick(d.check(3960), Qt::LeftButton); // reopen every file off
    d.line_end(0)->setChecked(true);
    d.tab_size()->setCurrentIndex(3);
    // Cleared first so that the typed digits stand alone. The 90 does not reach the file:
    // AUTOTIME=5 is expected below.
    d.autotime()->clear();
    QTest::keyClicks(d.autotime(), "90");
    // The one text is split over three keys: BKDRIVE stays empty, BKDIR gets /var/bak/ and BKEXT
    // gets .OLD.
    d.backup()->setText("/var/bak/%n%e.OLD");
    d.charset()->setCurrentIndex(2); // OEM
    const int closed = close_next_box();
    d.accept();
    EXPECT_EQ(close_next_box(), closed + 1) << "the scroll bar note was shown once";
    EXPECT_TRUE(d.outcome().status_bar_toggled);
    const std::vector<std::string> want = {
        "[Vorelix]", "LANGUAGE=English", "TABS=1",      "AUTOTIME=5",  "HSCROLL=0",
        "SOUND=1",   "SCREENSIZE=10",    "SCREENFONT=", "CHARSET=255", "WEIGHT=400",
        "ITALICS=0", "TABSIZE=4",        "ZOOM=1",      "REOPEN=1",    "REOPENALL=0",
        "BKDRIVE=",  "BKDIR=/var/bak/",  "BKEXT=.OLD",  "LINEEND=0"};
    EXPECT_EQ(lines(), want);
    // accept() also updates the Settings object passed in, not just the file.
    EXPECT_TRUE(s.tabs);
    EXPECT_EQ(s.charset, 255);
}

TEST_F(PreferencesDialogTest, LanguagesOfferedAndStoredOnlyWhenAvailable) {
    std::ofstream(dir + "/RIRURUZ.DLL")
        << "[MAIN]\nLangAvail=Deutsch,Klingon\n[Deutsch]\nX201=Datei\n[Klingon]\nX3001=x\n";
    Settings s;
    // Klingon goes first, while the file has no LANGUAGE key yet, so the "?" fallback proves that
    // accepting it stored nothing. In the other order the stored Deutsch would hide that.
    for (const char* name : {"Klingon", "Deutsch"}) {
        PreferencesDialog d(nullptr, s, ini, {});
        ASSERT_EQ(d.language()->count(), 3);
        EXPECT_EQ(d.language()->itemText(2).toStdString(), "Klingon");
        d.language()->setCurrentText(name);
        d.accept();
        EXPECT_EQ(profile::read_string(ini, "Vorelix", "LANGUAGE", "?", 64),
                  std::string(name) == "Deutsch" ? "Deutsch" : "?");
    }
    PreferencesDialog again(nullptr, s, ini, {});
    EXPECT_EQ(again.language()->currentText().toStdString(), "Deutsch");
}

TEST(FileFiltersDialog, AddInsertsBeforeTheSelectionAndEmptyOkChangesNothing) {
    vx::testing::qt_app();
    const std::vector<FileFilter> start = {{"C", "*.c"}, {"Python", "*.py"}};
    FileFiltersDialog d(nullptr, start, {});
    EXPECT_FALSE(d.add_button()->isEnabled());
    EXPECT_FALSE(d.remove_button()->isEnabled());
    d.patterns()->setCurrentRow(1);
    EXPECT_EQ(d.descriptions()->currentRow(), 1) << "the lists select together";
    EXPECT_EQ(d.description()->text().toStdString(), "Python");
    EXPECT_TRUE(d.remove_button()->isEnabled());
    d.description()->setText("Shell");
    d.pattern()->setText("*.sh");
    ASSERT_TRUE(d.add_button()->isEnabled());
    // Row 1 is still selected, so Shell goes in at index 1 and Python moves down to index 2.
    QTest::mouseClick(d.add_button(), Qt::LeftButton);
    d.accept();
    EXPECT_EQ(d.result(),
              (std::vector<FileFilter>{{"C", "*.c"}, {"Shell", "*.sh"}, {"Python", "*.py"}}));

    FileFiltersDialog empty(nullptr, start, {});
    for (int i = 0; i < 2; ++i) {
        // Selected anew on each pass: after C is removed, Python has moved up to row 0.
        empty.descriptions()->setCurrentRow(0);
        QTest::mouseClick(empty.remove_button(), Qt::LeftButton);
    }
    EXPECT_EQ(empty.descriptions()->count(), 0);
    empty.accept();
    EXPECT_TRUE(empty.result().empty());
}

} // namespace
} // namespace vx::app
