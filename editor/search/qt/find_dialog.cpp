// The Find dialog.
#include "editor/search/qt/find_dialog.h"

#include "editor/resources/qt/qt_texts.h"
#include "editor/search/find_commands.h"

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
constexpr int kTitleText = 2517, kFindLabel = 2506, kMatchCaseText = 2518, kRegularText = 2512,
              kForwardText = 2519, kBackwardText = 2520, kCancelText = 2503, kHelpText = 2619;
// The dialog's own label for Cancel: "a" is its accelerator, "B" being Backward's.
constexpr std::string_view kOwnCancel = "C&ancel";

// Returns its argument, so creation and naming fit in one expression for each kind of control.
template <class W> W* named(W* w, int id) {
    w->setObjectName(control_name(id));
    return w;
}

} // namespace

bool run_find_dialog(QWidget* parent, SearchWindow* win, SearchState& state,
                     const SearchDialogHooks& hooks) {
    // The result of exec() is not needed: found() is set only by a search, so a cancelled dialog
    // gives false.
    FindDialog dialog(parent, win, state, hooks);
    dialog.exec();
    return dialog.found();
}

// The state is kept by reference and the window by pointer, so both must outlive the dialog. The
// handlers are connected at the end, after the controls have been given their starting values.
FindDialog::FindDialog(QWidget* parent, SearchWindow* win, SearchState& state,
                       SearchDialogHooks hooks)
    : QDialog(parent), win_(win), state_(state), hooks_(std::move(hooks)) {
    setObjectName(QStringLiteral("FindDialog"));
    setWindowTitle(label(kTitleText));
    // Runs before any control is made, because the history, find text, options and button states
    // below all come from its result.
    const FindDialogStart start = start_find_dialog(win_, state_);

    auto* find_label = new QLabel(label(kFindLabel), this);
    find_ = named(new QComboBox(this), kFindCombo);
    find_->setEditable(true);
    // Keeps the combo box from adding typed text to its own list on Enter; the list holds just the
    // entries put in below.
    find_->setInsertPolicy(QComboBox::NoInsert);
    find_->setMaxVisibleItems(static_cast<int>(kHistorySlots));
    find_->setMinimumContentsLength(32);
    // Width follows the 32-character minimum instead of the longest history entry, which could
    // otherwise stretch the dialog.
    find_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    find_->lineEdit()->setMaxLength(static_cast<int>(kMaxFindText));
    for (const std::string& entry : start.entries)
        find_->addItem(to_qstring(entry));
    // Set after the entries, because adding the first item to an empty combo box makes it current
    // and puts its text in the field.
    find_->setEditText(to_qstring(start.text));
    find_->lineEdit()->selectAll();
    find_label->setBuddy(find_);

    auto* match_case = named(new QCheckBox(label(kMatchCaseText), this), kMatchCase);
    auto* regular = named(new QCheckBox(label(kRegularText), this), kRegular);
    match_case->setChecked(start.match_case);
    regular->setChecked(start.regular);

    forward_ = named(new QPushButton(label(kForwardText), this), kForward);
    backward_ = named(new QPushButton(label(kBackwardText), this), kBackward);
    auto* cancel = named(new QPushButton(label(kCancelText, kOwnCancel), this), kCancel);
    auto* help = named(new QPushButton(label(kHelpText), this), kHelp);
    // Enter searches forward.
    forward_->setDefault(true);
    // The change handler is connected further down and has not seen the starting text, so the
    // buttons get their first state here.
    forward_->setEnabled(start.search_enabled);
    backward_->setEnabled(start.search_enabled);
    help->setEnabled(static_cast<bool>(hooks_.help));

    auto* fields = new QGridLayout;
    fields->addWidget(find_label, 0, 0);
    fields->addWidget(find_, 0, 1);
    auto* options = new QVBoxLayout;
    options->addWidget(match_case);
    options->addWidget(regular);
    fields->addLayout(options, 1, 1);
    fields->setColumnStretch(1, 1);
    fields->setRowStretch(2, 1);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {forward_, backward_, cancel, help})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* top = new QHBoxLayout(this);
    top->addLayout(fields, 1);
    top->addSpacing(8);
    top->addLayout(buttons);
    setSizeGripEnabled(false);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Follows typing as well as picking from the history; an empty find text greys both search
    // buttons.
    connect(find_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        forward_->setEnabled(!text.isEmpty());
        backward_->setEnabled(!text.isEmpty());
    });
    // The options change at once; a cancelled dialog keeps them.
    connect(match_case, &QCheckBox::toggled, this, [this](bool on) { state_.match_case = on; });
    connect(regular, &QCheckBox::toggled, this, [this](bool on) { state_.regular = on; });
    connect(forward_, &QPushButton::clicked, this, [this] { search(false); });
    connect(backward_, &QPushButton::clicked, this, [this] { search(true); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The keyword is passed only if a help hook was given, as calling an empty std::function
    // throws.
    connect(help, &QPushButton::clicked, this, [this] {
        if (hooks_.help) hooks_.help(kHelpKeyword);
    });
}

// One search closes the dialog whatever its outcome. The find text goes back to code page bytes
// first, and found_ keeps the outcome for run_find_dialog(). A search without a match rejects the
// dialog, as Cancel does, and leaves found_ false.
void FindDialog::search(bool backward) {
    found_ = find_from_dialog(win_, state_, from_qstring(find_->currentText()), backward);
    if (found_)
        accept();
    else
        reject();
}

} // namespace vx::search::qt
