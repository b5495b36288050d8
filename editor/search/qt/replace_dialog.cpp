// The Replace dialog.
#include "editor/search/qt/replace_dialog.h"

#include "editor/resources/qt/qt_texts.h"
#include "editor/search/find_commands.h"
#include "editor/search/qt/confirm_replace_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::search::qt {

using namespace vx::qtext;
namespace {

// Texts of the dialog.
constexpr int kTitleText = 2505, kFindLabel = 2506, kReplaceLabel = 2507, kMatchCaseText = 2508,
              kConfirmText = 2509, kBackwardsText = 2510, kChangeAllText = 2511,
              kRegularText = 2512, kOkText = 2502, kCancelText = 2503, kHelpText = 2619;

// Gives the control its "id" name and returns it with its own type, for use inside an initialiser.
template <class W> W* named(W* w, int id) {
    w->setObjectName(control_name(id));
    return w;
}

// Builds both text fields, so that they share the same limits and behaviour. Each shows its own
// history list and starting text.
QComboBox* history_combo(QWidget* parent, int id, const std::vector<std::string>& entries,
                         const std::string& text) {
    auto* combo = named(new QComboBox(parent), id);
    combo->setEditable(true);
    // Typed text is not added to the list by the combo box itself; the entries come from the
    // caller.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(static_cast<int>(kHistorySlots));
    combo->setMinimumContentsLength(32);
    // Long history entries do not widen the field beyond its 32-character minimum.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->lineEdit()->setMaxLength(static_cast<int>(kMaxFindText));
    for (const std::string& entry : entries)
        combo->addItem(to_qstring(entry));
    // Must follow the loop: the first item added to an empty combo box becomes current and would
    // overwrite the starting text.
    combo->setEditText(to_qstring(text));
    return combo;
}

} // namespace

// The loop runs here and not in the dialog's OK handler, so the modal dialog has closed before the
// first confirmation opens. The confirmer's dialogs are placed over parent, not over the Replace
// dialog.
bool run_replace_dialog(QWidget* parent, SearchWindow* win, SearchState& state,
                        const SearchDialogHooks& hooks) {
    ReplaceDialog dialog(parent, win, state, hooks);
    // Covers Cancel as well as fields that accept_replace_dialog() turned down; in both cases
    // nothing is replaced.
    if (dialog.exec() != QDialog::Accepted) return false;
    DialogConfirmer confirmer(parent, hooks);
    replace_loop(win, state, confirmer);
    return true;
}

// The window is used only for the starting values and is not kept. The state is kept by reference,
// because the option handlers write to it while the dialog is open, so it must outlive the dialog.
ReplaceDialog::ReplaceDialog(QWidget* parent, SearchWindow* win, SearchState& state,
                             SearchDialogHooks hooks)
    : QDialog(parent), state_(state), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("ReplaceDialog"));
    setWindowTitle(label(kTitleText));
    // Comes first, since every field, option and the OK button take their starting values from it.
    const ReplaceDialogStart start = start_replace_dialog(win, state_);

    auto* find_label = new QLabel(label(kFindLabel), this);
    auto* replace_label = new QLabel(label(kReplaceLabel), this);
    find_ = history_combo(this, kFindCombo, start.find_entries, start.find);
    replace_ = history_combo(this, kReplaceCombo, start.replace_entries, start.replace);
    find_label->setBuddy(find_);
    replace_label->setBuddy(replace_);
    // With the find text selected, typing replaces it at once.
    find_->lineEdit()->selectAll();

    match_case_ = named(new QCheckBox(label(kMatchCaseText), this), kMatchCase);
    confirm_ = named(new QCheckBox(label(kConfirmText), this), kConfirm);
    backwards_ = named(new QCheckBox(label(kBackwardsText), this), kBackwards);
    change_all_ = named(new QCheckBox(label(kChangeAllText), this), kChangeAll);
    regular_ = named(new QCheckBox(label(kRegularText), this), kRegular);
    // The boxes are set before their toggled signals are connected, so filling them in does not
    // write back to the state.
    match_case_->setChecked(start.match_case);
    confirm_->setChecked(start.confirm);
    backwards_->setChecked(start.backwards);
    change_all_->setChecked(start.change_all);
    regular_->setChecked(start.regular);

    ok_ = named(new QPushButton(label(kOkText), this), kOk);
    auto* cancel = named(new QPushButton(label(kCancelText), this), kCancel);
    auto* help = named(new QPushButton(label(kHelpText), this), kHelp);
    ok_->setDefault(true);
    // No change signal has reached enable_ok yet, so the first state of OK comes from the start
    // values.
    ok_->setEnabled(start.ok_enabled);
    help->setEnabled(static_cast<bool>(hooks_.help));

    auto* fields = new QGridLayout;
    fields->addWidget(find_label, 0, 0);
    // Spans columns 1 and 2, so the field is as wide as both option columns below it.
    fields->addWidget(find_, 0, 1, 1, 2);
    fields->addWidget(replace_label, 1, 0);
    fields->addWidget(replace_, 1, 1, 1, 2);
    // Row 2 holds nothing and serves as a 6-pixel gap between fields and options.
    fields->setRowMinimumHeight(2, 6);
    // Two columns of options under the fields.
    fields->addWidget(match_case_, 3, 1);
    fields->addWidget(backwards_, 3, 2);
    fields->addWidget(confirm_, 4, 1);
    fields->addWidget(change_all_, 4, 2);
    fields->addWidget(regular_, 5, 1);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(2, 1);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {ok_, cancel, help})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* top = new QHBoxLayout(this);
    top->addLayout(fields, 1);
    top->addSpacing(8);
    top->addLayout(buttons);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Looks only at the find text. An empty replacement is allowed and leaves OK enabled, and
    // editing the replacement merely repeats the same test.
    auto enable_ok = [this] { ok_->setEnabled(!find_->currentText().isEmpty()); };
    connect(find_, &QComboBox::editTextChanged, this, enable_ok);
    connect(replace_, &QComboBox::editTextChanged, this, enable_ok);
    // The options change at once; a cancelled dialog keeps them.
    connect(match_case_, &QCheckBox::toggled, this, [this](bool on) { state_.match_case = on; });
    connect(confirm_, &QCheckBox::toggled, this, [this](bool on) { state_.confirm = on; });
    connect(backwards_, &QCheckBox::toggled, this, [this](bool on) { state_.backwards = on; });
    connect(change_all_, &QCheckBox::toggled, this, [this](bool on) { state_.change_all = on; });
    connect(regular_, &QCheckBox::toggled, this, [this](bool on) { state_.regular = on; });
    connect(ok_, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        // An empty std::function would throw when called, so the hook is tested here as well as
        // for greying the button.
        if (hooks_.help) hooks_.help(kHelpKeyword);
    });
}

// Gathers the controls into one ReplaceFields, with both texts turned back into code page bytes,
// and lets accept_replace_dialog() decide. Its answer becomes the dialog's result: true accepts
// and lets run_replace_dialog() start the loop, false closes the dialog as Cancel would.
void ReplaceDialog::ok() {
    ReplaceFields fields;
    fields.find = from_qstring(find_->currentText());
    fields.replace = from_qstring(replace_->currentText());
    // The options are read from the boxes again, although the toggle handlers have already stored
    // changes in the state, so the fields handed over describe the dialog completely.
    fields.match_case = match_case_->isChecked();
    fields.backwards = backwards_->isChecked();
    fields.confirm = confirm_->isChecked();
    fields.change_all = change_all_->isChecked();
    fields.regular = regular_->isChecked();
    if (accept_replace_dialog(state_, fields))
        accept();
    else
        reject();
}

} // namespace vx::search::qt
