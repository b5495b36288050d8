// The Find, Replace and Confirm Replace dialogs on a real document window: what they show when
// they open, what each button does, and where the confirm dialog goes.
#include "editor/resources/texts.h"
#include "editor/search/editor_search_window.h"
#include "editor/search/qt/confirm_replace_dialog.h"
#include "editor/search/qt/find_dialog.h"
#include "editor/search/qt/replace_dialog.h"
#include "tests/editor/core/edit_fixture.h"
#include "tests/support/qt_test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <deque>
#include <memory>
#include <string>

namespace {

using namespace vx::core;
using namespace vx::search;
using namespace vx::search::qt;

QApplication& app() {
    return vx::testing::qt_app();
}

// Widgets are found by type and by the object name "id" plus their number, so both must agree with
// what the dialog sets.
template <class W> W* child(QWidget& d, int id) {
    W* w = d.findChild<W*>(QStringLiteral("id%1").arg(id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

QStringList items(QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// A document of one block in a real editor window, the caret at its start.
struct AppFirst {
    AppFirst() { app(); }
};
// Bases are built in the order listed, so AppFirst has the application ready before EditWindow and
// the search window are made.
struct Window : AppFirst, vx::core::testing::EditWindow {
    // Refers to the editor of the EditWindow base. As a member of the derived struct it is built
    // after that base and destroyed before it.
    std::unique_ptr<EditorSearchWindow> win;

    explicit Window(const std::string& text)
        : EditWindow(text, LineEndKind::Lf, 4096), win(std::make_unique<EditorSearchWindow>(*ed)) {}
    TextPos at(std::uint32_t offset) const { return {doc->first_block(), offset}; }
    // The selection as [start, end) offsets; {-1, -1} without one.
    std::pair<int, int> selected() const {
        auto s = win->selection();
        if (!s) return {-1, -1};
        return {int(s->start.offset), int(s->end.offset)};
    }
    int caret() const { return int(win->caret().offset); }
};

// Clicks through the modal dialogs as they appear: each shown dialog takes the next action.
class Clicker : public QObject {
  public:
    using Action = std::function<void(QDialog&)>;
    // The filter watches the whole application, because the modal dialogs are created inside the
    // call under test and the test has no pointer to them. It must therefore exist before that
    // call.
    explicit Clicker(std::deque<Action> actions) : actions_(std::move(actions)) {
        app().installEventFilter(this);
    }
    ~Clicker() override { app().removeEventFilter(this); }
    int shown = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (dialog && event->type() == QEvent::Show) {
            ++shown;
            // With no action left the dialog is rejected: an unexpected one then shows up in the
            // count instead of leaving the test waiting in its event loop.
            Action act = actions_.empty() ? Action([](QDialog& d) { d.reject(); })
                                          : std::move(actions_.front());
            if (!actions_.empty()) actions_.pop_front();
            QPointer<QDialog> d(dialog);
            // The action runs from the event loop, after the Show event is done. Run right here, a
            // click could close the dialog before its modal loop has begun. The dialog may also be
            // gone by then, in which case the QPointer is null.
            QTimer::singleShot(0, dialog, [d, act] {
                if (d) act(*d);
            });
        }
        return false;
    }

  private:
    std::deque<Action> actions_;
};

Clicker::Action click(int id) {
    return [id](QDialog& d) { child<QPushButton>(d, id)->click(); };
}

// --- Find

TEST(FindDialog, OpensWithTheHistoryAndTheOptionsOfTheState) {
    Window w("one two one\n");
    SearchState s;
    s.find = "two";
    // Opening puts the state's find text into the first history slot, in place of "old", and the
    // empty slot is left out of the list.
    s.search_history = {"old", "alpha", "", "gamma"};
    s.match_case = false;
    s.regular = true;
    FindDialog d(nullptr, w.win.get(), s, {});
    EXPECT_EQ(d.windowTitle(), "Find");
    auto* combo = child<QComboBox>(d, FindDialog::kFindCombo);
    EXPECT_EQ(items(combo), QStringList({"two", "alpha", "gamma"}));
    EXPECT_EQ(combo->currentText(), "two");
    EXPECT_FALSE(child<QCheckBox>(d, FindDialog::kMatchCase)->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, FindDialog::kRegular)->isChecked());
    EXPECT_TRUE(child<QPushButton>(d, FindDialog::kForward)->isEnabled());
    EXPECT_EQ(child<QPushButton>(d, FindDialog::kCancel)->text(), "C&ancel");
    // No help program: Help is greyed.
    EXPECT_FALSE(child<QPushButton>(d, FindDialog::kHelp)->isEnabled());
}

TEST(FindDialog, ASelectionInOneLineBecomesTheFindTextAndAnEmptyTextDisablesTheSearch) {
    Window w("one two one\n");
    SearchState s;
    // The word at 4 to 7 is selected. Opening the dialog is enough to bring it into the history;
    // no button is pressed.
    w.win->select_match(w.at(4), 3, false);
    FindDialog with_selection(nullptr, w.win.get(), s, {});
    EXPECT_EQ(child<QComboBox>(with_selection, FindDialog::kFindCombo)->currentText(), "two");
    EXPECT_EQ(s.search_history[0], "two");

    SearchState empty;
    // With the selection still there, the new dialog would start with "two" and its search buttons
    // enabled.
    w.win->remove_selection();
    FindDialog d(nullptr, w.win.get(), empty, {});
    auto* forward = child<QPushButton>(d, FindDialog::kForward);
    auto* backward = child<QPushButton>(d, FindDialog::kBackward);
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_FALSE(backward->isEnabled());
    child<QComboBox>(d, FindDialog::kFindCombo)->setEditText("x");
    EXPECT_TRUE(forward->isEnabled());
    EXPECT_TRUE(backward->isEnabled());
    child<QComboBox>(d, FindDialog::kFindCombo)->setEditText("");
    EXPECT_FALSE(backward->isEnabled());
}

TEST(FindDialog, ForwardSelectsTheNextMatchWithTheCaretAtItsEnd) {
    Window w("one two one two\n");
    SearchState s;
    FindDialog d(nullptr, w.win.get(), s, {});
    d.show();
    auto* combo = child<QComboBox>(d, FindDialog::kFindCombo);
    combo->setEditText("two");
    // Enter in the text field presses the default button, Forward.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(combo->lineEdit(), &enter);
    EXPECT_TRUE(d.found());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(w.selected(), std::make_pair(4, 7));
    EXPECT_EQ(w.caret(), 7);
    EXPECT_EQ(s.find, "two");
    EXPECT_EQ(s.search_history[0], "two");
    EXPECT_FALSE(s.backwards);
    EXPECT_TRUE(w.host.boxes.empty());
}

TEST(FindDialog, BackwardSelectsTheMatchBeforeTheCaretWithTheCaretAtItsStart) {
    Window w("one two one two\n");
    SearchState s;
    // Offset 10 is in the second "one", with a "two" on either side, at 4 and at 12; only the one
    // before the caret may be chosen.
    w.win->place_caret(w.at(10));
    FindDialog d(nullptr, w.win.get(), s, {});
    child<QComboBox>(d, FindDialog::kFindCombo)->setEditText("two");
    child<QPushButton>(d, FindDialog::kBackward)->click();
    EXPECT_TRUE(d.found());
    EXPECT_EQ(w.selected(), std::make_pair(4, 7));
    EXPECT_EQ(w.caret(), 4);
    EXPECT_TRUE(s.backwards);
}

TEST(FindDialog, NotFoundSaysSoClosesTheDialogAndKeepsTheTextInTheHistory) {
    Window w("one two\n");
    SearchState s;
    FindDialog d(nullptr, w.win.get(), s, {});
    child<QComboBox>(d, FindDialog::kFindCombo)->setEditText("zzz");
    child<QPushButton>(d, FindDialog::kForward)->click();
    EXPECT_FALSE(d.found());
    // A failed search ends the dialog as rejected, just as Cancel does. What sets it apart is the
    // message and the new text in the history.
    EXPECT_EQ(d.result(), QDialog::Rejected);
    ASSERT_EQ(w.host.boxes.size(), 1u);
    EXPECT_EQ(w.host.boxes[0].text, "'zzz' not found.");
    EXPECT_EQ(w.host.boxes[0].caption, "Find");
    EXPECT_EQ(s.search_history[0], "zzz");
    EXPECT_EQ(w.selected(), std::make_pair(-1, -1));
}

TEST(FindDialog, CancelSearchesNothingButAFlippedOptionStaysFlipped) {
    Window w("one two\n");
    SearchState s;
    s.find = "one";
    s.search_history[0] = "one";
    FindDialog d(nullptr, w.win.get(), s, {});
    child<QComboBox>(d, FindDialog::kFindCombo)->setEditText("two");
    // The option reaches the state although the dialog is cancelled, while the typed text does so
    // only with a search. Hence "two" is dropped, but match_case, true by default, stays false.
    child<QCheckBox>(d, FindDialog::kMatchCase)->click();
    child<QPushButton>(d, FindDialog::kCancel)->click();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(s.find, "one");
    EXPECT_EQ(s.search_history[0], "one");
    EXPECT_TRUE(s.search_history[1].empty());
    EXPECT_FALSE(s.match_case);
    EXPECT_EQ(w.selected(), std::make_pair(-1, -1));
    EXPECT_EQ(w.caret(), 0);
}

TEST(FindDialog, HelpAsksForTheSearchMenuKeyword) {
    Window w("x\n");
    SearchState s;
    std::vector<std::string> asked;
    SearchDialogHooks hooks;
    // Without this hook the Help button is disabled, and a click on it would do nothing and leave
    // the list empty.
    hooks.help = [&](std::string_view k) { asked.emplace_back(k); };
    FindDialog d(nullptr, w.win.get(), s, hooks);
    child<QPushButton>(d, FindDialog::kHelp)->click();
    EXPECT_EQ(asked, std::vector<std::string>{"search menu"});
}

TEST(FindDialog, LabelsFollowTheLanguageAndTextsTheCodePage) {
    Window w("caf\xe9 au lait\n");
    // Only two numbers get a text here. For the rest nullopt keeps the built-in one, as "F&orward"
    // shows below.
    vx::set_text_override([](int n) -> std::optional<std::string> {
        if (n == 2517) return "Suchen";
        if (n == 2503) return "Abbrechen";
        return std::nullopt;
    });
    SearchState s;
    s.search_history = {"", "na\xefve"};
    FindDialog d(nullptr, w.win.get(), s, {});
    // The override is global. It is taken off as soon as the dialog has its labels, so that it
    // does not carry over into other tests.
    vx::set_text_override({});
    EXPECT_EQ(d.windowTitle(), "Suchen");
    EXPECT_EQ(child<QPushButton>(d, FindDialog::kCancel)->text(), "Abbrechen");
    EXPECT_EQ(child<QPushButton>(d, FindDialog::kForward)->text(), "F&orward");
    auto* combo = child<QComboBox>(d, FindDialog::kFindCombo);
    EXPECT_EQ(items(combo), QStringList({QString::fromUtf8("na\u00efve")}));
    // The dialog works in Unicode and the document in single bytes: 0xEF was shown as ï, and é
    // goes back to the one byte 0xE9. The match thus covers 4 bytes, 0 to 4.
    combo->setEditText(QString::fromUtf8("caf\u00e9"));
    child<QPushButton>(d, FindDialog::kForward)->click();
    EXPECT_EQ(s.find, "caf\xe9");
    EXPECT_EQ(w.selected(), std::make_pair(0, 4));
}

// --- Replace

TEST(ReplaceDialog, OpensWithBothHistoriesAndTheFiveOptions) {
    Window w("one two\n");
    SearchState s;
    s.find = "one";
    s.replace = "1";
    // The current texts take the first slot of each history, so "x" and "y" are replaced.
    s.search_history = {"x", "two"};
    s.replace_history = {"y", "2", "", "3"};
    s.match_case = false;
    s.backwards = true;
    s.confirm = false;
    s.change_all = true;
    s.regular = false;
    ReplaceDialog d(nullptr, w.win.get(), s, {});
    EXPECT_EQ(d.windowTitle(), "Replace");
    EXPECT_EQ(items(child<QComboBox>(d, ReplaceDialog::kFindCombo)), QStringList({"one", "two"}));
    EXPECT_EQ(items(child<QComboBox>(d, ReplaceDialog::kReplaceCombo)),
              QStringList({"1", "2", "3"}));
    EXPECT_EQ(s.search_history[0], "one");
    EXPECT_EQ(s.replace_history[0], "1");
    EXPECT_FALSE(child<QCheckBox>(d, ReplaceDialog::kMatchCase)->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, ReplaceDialog::kBackwards)->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, ReplaceDialog::kConfirm)->isChecked());
    EXPECT_TRUE(child<QCheckBox>(d, ReplaceDialog::kChangeAll)->isChecked());
    EXPECT_FALSE(child<QCheckBox>(d, ReplaceDialog::kRegular)->isChecked());
    auto* ok = child<QPushButton>(d, ReplaceDialog::kOk);
    EXPECT_TRUE(ok->isEnabled());
    // OK depends on the find text alone, so typing a replacement does not bring it back.
    child<QComboBox>(d, ReplaceDialog::kFindCombo)->setEditText("");
    EXPECT_FALSE(ok->isEnabled());
    child<QComboBox>(d, ReplaceDialog::kReplaceCombo)->setEditText("z");
    EXPECT_FALSE(ok->isEnabled());
}

TEST(ReplaceDialog, OpeningTakesTheSelectionAndPutsTheCaretAtItsStart) {
    Window w("one two one\n");
    SearchState s;
    w.win->select_match(w.at(4), 3, false);
    ReplaceDialog d(nullptr, w.win.get(), s, {});
    EXPECT_EQ(child<QComboBox>(d, ReplaceDialog::kFindCombo)->currentText(), "two");
    EXPECT_EQ(w.selected(), std::make_pair(-1, -1));
    // From 4 a forward search can meet the formerly selected word itself; from its end it would
    // pass it by.
    EXPECT_EQ(w.caret(), 4);
}

// Fills the Replace dialog's fields and presses OK.
Clicker::Action fill_and_ok(QString find, QString with, bool confirm, bool change_all) {
    // Everything is captured by value, since the action runs after this function has returned. The
    // find text has to be set before the click, because OK is disabled without it.
    return [=](QDialog& d) {
        child<QComboBox>(d, ReplaceDialog::kFindCombo)->setEditText(find);
        child<QComboBox>(d, ReplaceDialog::kReplaceCombo)->setEditText(with);
        child<QCheckBox>(d, ReplaceDialog::kConfirm)->setChecked(confirm);
        child<QCheckBox>(d, ReplaceDialog::kChangeAll)->setChecked(change_all);
        child<QPushButton>(d, ReplaceDialog::kOk)->click();
    };
}

TEST(ReplaceDialog, ConfirmAsksForEachMatchWithTheMatchSelected) {
    struct Case {
        std::deque<int> answers; // the confirm dialog's buttons, in turn
        std::string want;
        int asked;
    };
    // The a's are at 0, 4 and 8. Replacements made before Cancel stay, so Yes and then Cancel
    // leaves "X b a b a".
    const Case cases[] = {
        {{ConfirmReplaceDialog::kYes, ConfirmReplaceDialog::kNo, ConfirmReplaceDialog::kYes},
         "X b a b X\n",
         3},
        {{ConfirmReplaceDialog::kNo, ConfirmReplaceDialog::kCancel}, "a b a b a\n", 2},
        {{ConfirmReplaceDialog::kYes, ConfirmReplaceDialog::kCancel}, "X b a b a\n", 2},
    };
    for (const Case& c : cases) {
        Window w("a b a b a\n");
        SearchState s;
        s.backwards = true; // change all goes forward
        std::vector<std::pair<int, int>> shown;
        SearchDialogHooks hooks;
        // Called for each question while its match is selected, which makes it the place to record
        // the selection. Returning no rectangle means that the confirm dialog has no match to keep
        // clear of.
        hooks.show_match = [&]() -> std::optional<QRect> {
            shown.push_back(w.selected());
            return std::nullopt;
        };
        // The first dialog to appear is Replace itself, and the answers are for the confirm
        // dialogs after it, hence 1 + asked below.
        std::deque<Clicker::Action> actions{fill_and_ok("a", "X", true, true)};
        for (int id : c.answers)
            actions.push_back(click(id));
        Clicker clicker(actions);
        EXPECT_TRUE(run_replace_dialog(nullptr, w.win.get(), s, hooks));
        EXPECT_EQ(w.doc->text(), c.want);
        EXPECT_EQ(clicker.shown, 1 + c.asked);
        ASSERT_EQ(int(shown.size()), c.asked);
        EXPECT_EQ(shown[0], std::make_pair(0, 1));
        // "a" and "X" are both one byte long, so the second match is at 4 whether or not the first
        // was replaced.
        if (c.asked > 1) {
            EXPECT_EQ(shown[1], std::make_pair(4, 5));
        }
        EXPECT_EQ(w.selected(), std::make_pair(-1, -1));
        EXPECT_FALSE(s.backwards);
        EXPECT_EQ(s.replace_history[0], "X");
    }
}

TEST(ReplaceDialog, ChangeAllWithoutConfirmReplacesInOnePass) {
    Window w("a b a\nba\n");
    SearchState s;
    // The replacement contains the find text. Each a of the original is replaced once and the
    // inserted ones are not searched again, or the pass would never end.
    Clicker clicker({fill_and_ok("a", "aa", false, true)});
    EXPECT_TRUE(run_replace_dialog(nullptr, w.win.get(), s, {}));
    EXPECT_EQ(w.doc->text(), "aa b aa\nbaa\n");
    EXPECT_EQ(clicker.shown, 1);
    EXPECT_TRUE(w.doc->modified());
}

TEST(ReplaceDialog, CancelAndAnUnconfirmedEmptyReplacementChangeNothing) {
    {
        Window w("a b a\n");
        SearchState s;
        Clicker clicker({[](QDialog& d) {
            child<QComboBox>(d, ReplaceDialog::kFindCombo)->setEditText("a");
            child<QPushButton>(d, ReplaceDialog::kCancel)->click();
        }});
        EXPECT_FALSE(run_replace_dialog(nullptr, w.win.get(), s, {}));
        EXPECT_EQ(w.doc->text(), "a b a\n");
        EXPECT_TRUE(s.find.empty());
        EXPECT_FALSE(w.doc->modified());
    }
    {
        Window w("a b a\n");
        SearchState s;
        // Message boxes go to the fake host and are answered from this list. They are no QDialog,
        // so the clicker needs no action for them.
        w.host.box_answers = {vx::BoxResult::Cancel};
        Clicker clicker({fill_and_ok("a", "", false, true)});
        EXPECT_FALSE(run_replace_dialog(nullptr, w.win.get(), s, {}));
        ASSERT_EQ(w.host.boxes.size(), 1u);
        EXPECT_EQ(w.host.boxes[0].text, "Please confirm empty replace string.");
        EXPECT_EQ(w.doc->text(), "a b a\n");
    }
    {
        Window w("a b a\n");
        SearchState s;
        // Once the empty text is confirmed, both a's are removed and the spaces beside them stay.
        w.host.box_answers = {vx::BoxResult::Ok};
        Clicker clicker({fill_and_ok("a", "", false, true)});
        EXPECT_TRUE(run_replace_dialog(nullptr, w.win.get(), s, {}));
        EXPECT_EQ(w.doc->text(), " b \n");
    }
}

// --- Confirm Replace

TEST(ConfirmReplaceDialog, ShowsTheQuestionAndClosingItCancels) {
    // No Window is made here, so the application has to be asked for before the dialog is built.
    app();
    ConfirmReplaceDialog d(nullptr);
    EXPECT_EQ(d.windowTitle(), "Confirm Replace");
    EXPECT_EQ(child<QLabel>(d, ConfirmReplaceDialog::kQuestion)->text(),
              "Replace this occurrence?");
    EXPECT_TRUE(child<QPushButton>(d, ConfirmReplaceDialog::kYes)->isDefault());
    child<QPushButton>(d, ConfirmReplaceDialog::kNo)->click();
    EXPECT_EQ(d.answer(), ConfirmAnswer::No);
    d.reject(); // Escape or the window's close button
    EXPECT_EQ(d.answer(), ConfirmAnswer::Cancel);
}

TEST(ConfirmReplaceDialog, GoesToTheFramesTopUnlessThatCoversTheMatch) {
    const QRect screen(0, 0, 1280, 800);
    const QRect frame(100, 50, 800, 600);
    const QSize size(300, 120);
    struct Case {
        std::optional<QRect> match;
        QPoint want;
    };
    // The dialog is centred in the frame, 100 + (800 - 300) / 2 = 350, and at the top it covers 50
    // to 170 down and 350 to 650 across. The match at 100 is under it, so the dialog goes 8 below
    // that match: 100 + 16 + 8 = 124. The match 700 high leaves no room, as a place below would
    // pass 800 and one above would start before 0.
    const Case cases[] = {
        {std::nullopt, {350, 50}},
        {QRect(100, 400, 800, 16), {350, 50}},  // far below the top edge
        {QRect(100, 100, 800, 16), {350, 124}}, // under the top place: below the match
        {QRect(100, 50, 800, 700), {350, 50}},  // nowhere free: the top edge
        {QRect(1100, 60, 100, 16), {350, 50}},  // beside the dialog, not under it
    };
    // In the check after the loop, 700 + 16 + 8 + 120 is 844 and off the screen, so the dialog
    // goes above the match: 700 - 8 - 120 = 572. In the last one the centred place would be -300,
    // -30, and both are raised to 0.
    for (const Case& c : cases)
        EXPECT_EQ(confirm_position(frame, size, c.match, screen), c.want);
    // A match under the top place with no room below goes above it.
    EXPECT_EQ(confirm_position(QRect(0, 600, 800, 200), size, QRect(0, 700, 800, 16), screen),
              QPoint(250, 572));
    // A frame partly off the screen: the dialog stays on it.
    EXPECT_EQ(confirm_position(QRect(-400, -30, 500, 300), size, std::nullopt, screen),
              QPoint(0, 0));
}

} // namespace
