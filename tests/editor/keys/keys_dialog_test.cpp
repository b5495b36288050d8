// The Key Assignments dialog: assigning, repointing, deleting, Close saving, Cancel dropping.
#include "editor/keys/key_file.h"
#include "editor/keys/key_names.h"
#include "editor/keys/qt/key_dialog.h"
#include "tests/support/qt_test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

using namespace vx::keys;
using vx::app::KeyDialog;

QApplication& app() {
    return vx::testing::qt_app();
}

// Widgets are found by object name, "id" followed by the control number, and by type. A wrong
// number or a type mismatch both give null, which the expectation reports together with the
// number.
template <class W> W* child(KeyDialog& d, int id) {
    W* w = d.findChild<W*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

// The dialog must stay the last member: members are initialized in declaration order, and it takes
// the table as well as callbacks that use `saved` and `answer`. Tests change `answer` later, since
// the callback reads it at the moment the dialog asks.
struct Fixture {
    // These are the built-in keys without the desktop ones. starting_key_table() would also give
    // Control+Q to 5014, and the "<Unassigned>" check below would fail.
    KeyTable table = default_key_table();
    std::vector<KeyTable> saved;
    bool answer = true;
    KeyDialog dialog{nullptr,
                     table,
                     {[this](const KeyTable& t) {
                          // Each save adds one table, so the tests can check how often the dialog
                          // saved as well as what it saved.
                          saved.push_back(t);
                          return true;
                      },
                      {},
                      [this](std::string_view, std::string_view) { return answer; }}};

    // A row is found by the command number in its user data, so a test need not know its position.
    // A number that is not listed leaves the selection as it was.
    void choose_command(std::uint16_t id) {
        auto* list = child<QListWidget>(dialog, KeyDialog::kCommandList);
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).toInt() == id) list->setCurrentRow(row);
    }
    // Sets all three boxes each time, so no modifier is left over from an earlier choice. A code
    // missing from the list makes findData return -1, which clears the selection.
    void choose_key(std::uint8_t code, std::uint8_t mods) {
        child<QCheckBox>(dialog, KeyDialog::kAltBox)->setChecked(mods & kAlt);
        child<QCheckBox>(dialog, KeyDialog::kShiftBox)->setChecked(mods & kShift);
        child<QCheckBox>(dialog, KeyDialog::kControlBox)->setChecked(mods & kControl);
        auto* keys = child<QComboBox>(dialog, KeyDialog::kKeyList);
        keys->setCurrentIndex(keys->findData(int(code)));
    }
    // Read from the widget rather than the table, so the order and wording compared are those on
    // screen.
    QStringList current_keys() {
        QStringList out;
        auto* list = child<QListWidget>(dialog, KeyDialog::kCurrentKeys);
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    QString currently() { return child<QLabel>(dialog, KeyDialog::kCurrently)->text(); }
    void click(int id) { child<QPushButton>(dialog, id)->click(); }
};

TEST(KeyDialog, OpensOnTheFirstCommandWithAddAndDeleteDisabled) {
    // Qt needs its application object before the first widget is built, so this comes ahead of the
    // fixture in each test.
    app();
    Fixture f;
    EXPECT_EQ(f.dialog.windowTitle(), "Key Assignments");
    auto* commands = child<QListWidget>(f.dialog, KeyDialog::kCommandList);
    EXPECT_EQ(commands->count(), 89 + 4); // the built-in commands, then the desktop ones
    // Rows follow the command numbers: row 0 is FileNew, 5001, so row 14 is 5001 + 14 = 5015, the
    // number chosen below.
    EXPECT_EQ(commands->item(14)->text(), "EditUndo");
    EXPECT_EQ(child<QLabel>(f.dialog, KeyDialog::kCurrentFor)->text(), "FileNew");
    EXPECT_FALSE(child<QPushButton>(f.dialog, KeyDialog::kAdd)->isEnabled());
    // Delete needs a selected row among the current keys; the next test selects one and sees it
    // enabled.
    EXPECT_FALSE(child<QPushButton>(f.dialog, KeyDialog::kDelete)->isEnabled());
    EXPECT_EQ(child<QComboBox>(f.dialog, KeyDialog::kKeyList)->count(), 82);

    f.choose_command(5015);
    EXPECT_EQ(f.current_keys(), (QStringList{"Control+Z", "Alt+Backspace"}));
    // The label names the command that holds the chosen key, or "<Unassigned>" when no record has
    // that key with exactly those modifiers.
    f.choose_key('Z', kControl);
    EXPECT_EQ(f.currently(), "<EditUndo>");
    f.choose_key('Q', kControl);
    EXPECT_EQ(f.currently(), "<Unassigned>");
}

TEST(KeyDialog, AddRepointsDeleteClearsAndCloseSavesTheWorkingCopy) {
    app();
    Fixture f;
    f.choose_command(5016); // EditRedo
    f.choose_key('Z', kControl);
    // Control+Z belonged to EditUndo. Its record is repointed in place, so it is listed ahead of
    // EditRedo's own Shift+Control+Z.
    f.click(KeyDialog::kAdd);
    EXPECT_EQ(f.current_keys(), (QStringList{"Control+Z", "Shift+Control+Z"}));
    EXPECT_EQ(f.currently(), "<EditRedo>");
    EXPECT_EQ(f.table, default_key_table()); // nothing stored before Close

    // EditUndo has lost Control+Z to EditRedo and keeps only its second key.
    f.choose_command(5015);
    EXPECT_EQ(f.current_keys(), QStringList{"Alt+Backspace"});
    auto* list = child<QListWidget>(f.dialog, KeyDialog::kCurrentKeys);
    list->setCurrentRow(0);
    EXPECT_TRUE(child<QPushButton>(f.dialog, KeyDialog::kDelete)->isEnabled());
    f.click(KeyDialog::kDelete);
    EXPECT_TRUE(f.current_keys().isEmpty());

    f.click(1); // Close
    ASSERT_EQ(f.saved.size(), 1u);
    EXPECT_TRUE(f.dialog.stored());
    // Close both hands the working copy to the save callback and puts it in the caller's table.
    EXPECT_EQ(f.table, f.saved[0]);
    EXPECT_EQ(f.table[f.table.find_press('Z', kControl)].command, 5016);
    EXPECT_EQ(f.table.find_press(vk::Backspace, kAlt), KeyTable::kNone);
}

// The desktop's window and font commands follow the built-in ones and take keys like them.
TEST(KeyDialog, TheDesktopCommandsAreListedLastAndTakeKeys) {
    app();
    Fixture f;
    auto* list = child<QListWidget>(f.dialog, KeyDialog::kCommandList);
    ASSERT_EQ(list->count(), 89 + 4);
    EXPECT_EQ(list->item(88)->text(), "HelpAbout");
    QStringList names;
    for (int row = 89; row < list->count(); ++row)
        names << list->item(row)->text();
    EXPECT_EQ(names, (QStringList{"WindowPrevious", "ViewFontLarger", "ViewFontSmaller",
                                  "ViewFontReset"}));
    // The built-in table has no key for this command, so its list starts empty and the key added
    // below is the only one.
    f.choose_command(5192);
    EXPECT_TRUE(f.current_keys().isEmpty());
    f.choose_key(vk::F12, kControl);
    f.click(KeyDialog::kAdd);
    EXPECT_EQ(f.current_keys(), QStringList{"Control+F12"});
    f.click(1); // Close
    ASSERT_EQ(f.saved.size(), 1u);
    EXPECT_EQ(f.table[f.table.find_press(vk::F12, kControl)].command, 5192);
}

TEST(KeyDialog, CancelDropsChangesAndResetAsksFirst) {
    app();
    {
        Fixture f;
        f.choose_command(5001);
        // F1 is 112, so this is 122, F11, pressed without modifiers.
        f.choose_key(vk::F1 + 10, 0);
        f.click(KeyDialog::kAdd);
        f.dialog.reject();
        EXPECT_EQ(f.table, default_key_table());
        EXPECT_TRUE(f.saved.empty());
        EXPECT_FALSE(f.dialog.stored());
    }
    {
        Fixture f;
        // An empty table differs from the reset result, so a refused reset and an accepted one can
        // be told apart.
        f.table = KeyTable{};
        // A second dialog is built because its confirmation callback also checks the question and
        // the caption.
        KeyDialog reset_dialog(nullptr, f.table,
                               {[&](const KeyTable& t) {
                                    f.saved.push_back(t);
                                    return true;
                                },
                                {},
                                [&](std::string_view text, std::string_view caption) {
                                    EXPECT_EQ(text, "Reset all key assignments to original "
                                                    "default settings?");
                                    EXPECT_EQ(caption, "Reset Key Assignments");
                                    return f.answer;
                                }});
        f.answer = false;
        reset_dialog.findChild<QPushButton*>("id111")->click();
        EXPECT_EQ(f.table, KeyTable{});
        f.answer = true;
        reset_dialog.findChild<QPushButton*>("id111")->click();
        // A confirmed reset is stored at once, without Close, and yields the starting table,
        // desktop keys included.
        EXPECT_EQ(f.table, starting_key_table());
        // The count covers both clicks, so the refused reset saved nothing.
        ASSERT_EQ(f.saved.size(), 1u);
    }
}

} // namespace
