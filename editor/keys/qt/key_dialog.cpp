// The Key Assignments dialog.
#include "editor/keys/qt/key_dialog.h"
#include "editor/resources/qt/qt_texts.h"

#include "editor/keys/key_file.h"
#include "editor/keys/key_names.h"
#include "editor/resources/commands.h"
#include "editor/resources/texts.h"
#include "platform/host/codepage.h"
#include "platform/host/host.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::app {

namespace {

// Both ends are included, so the constructor lists the ids 5001 to 5089 as 89 rows, ahead of the
// desktop rows.
constexpr int kFirstCommand = 5001;
constexpr int kLastCommand = 5089;
constexpr int kCommandNameBase = 4000; // a command's name is text (id − 4000)
// The desktop's window and font commands, listed after the others, with names of their own.
constexpr std::pair<int, int> kDesktopCommandNames[] = {{cmd::WindowPrevious, 3978},
                                                        {cmd::ViewFontLarger, 3979},
                                                        {cmd::ViewFontSmaller, 2984},
                                                        {cmd::ViewFontReset, 2985}};

// Texts of the dialog.
constexpr int kTitle = 2585, kCommandsLabel = 2586, kCurrentKeysLabel = 2587, kAddText = 2588,
              kDeleteText = 2589, kCloseText = 2590, kResetText = 2591, kShortcutGroup = 2592,
              kUnassignedLabel = 2593, kCurrentlyLabel = 2594, kHelpText = 2619, kUnassigned = 2065;
// The reset question has no number of its own.
constexpr std::string_view kResetQuestion =
    "Reset all key assignments to original default settings?";
constexpr std::string_view kResetCaption = "Reset Key Assignments";
constexpr std::string_view kHelpKeyword = "key assignments";

// The desktop ids are looked up first because their names do not follow the offset rule. Any other
// id is reduced by the base, so 5013 reads text 1013.
QString command_name(std::uint16_t command) {
    for (const auto& [id, name] : kDesktopCommandNames)
        if (id == command) return qtext::text(name);
    return qtext::text(static_cast<int>(command) - kCommandNameBase);
}

// Names a control and passes the pointer back in its own type, so that creating and naming fit in
// one expression. Id 1 becomes "id1", the name by which remove() finds the Close button.
template <class W> W* named(W* w, int id) {
    w->setObjectName(QStringLiteral("id%1").arg(id));
    return w;
}

} // namespace

// work_ is a copy that takes the edits, while table_ refers to the caller's table and is written
// only by reset() and close_and_keep(). The caller's table must therefore outlive the dialog, and
// Cancel has nothing to undo.
KeyDialog::KeyDialog(QWidget* parent, keys::KeyTable& table, KeyDialogHooks hooks)
    : QDialog(parent), table_(table), work_(table), hooks_(std::move(hooks)) {
    setWindowTitle(qtext::text(kTitle));
    setObjectName(QStringLiteral("KeyDialog"));

    auto* group = new QGroupBox(qtext::text(kShortcutGroup), this);
    alt_ = named(new QCheckBox(QStringLiteral("A&lt"), group), kAltBox);
    shift_ = named(new QCheckBox(QStringLiteral("S&hift"), group), kShiftBox);
    control_ = named(new QCheckBox(QStringLiteral("Con&trol"), group), kControlBox);
    keys_ = named(new QComboBox(group), kKeyList);
    keys_->setMaxVisibleItems(20);
    // The item shows the key's name; its code travels as the item's data.
    for (const keys::KeyName& row : keys::key_name_table())
        keys_->addItem(qtext::to_qstring(row.name), int(row.code));
    // A combo box selects its first item by itself once it is filled, so that selection is taken
    // back here. selected_key() reports index -1 as 0, no key chosen.
    keys_->setCurrentIndex(-1);
    keys_->setMinimumContentsLength(10);
    currently_ = named(new QLabel(group), kCurrently);
    currently_->setMinimumWidth(180);
    auto* currently_label = new QLabel(qtext::text(kCurrentlyLabel), group);

    auto* mods = new QHBoxLayout;
    mods->addWidget(alt_);
    mods->addWidget(shift_);
    mods->addWidget(control_);
    mods->addStretch();
    auto* group_grid = new QGridLayout(group);
    group_grid->addLayout(mods, 0, 0, 1, 2);
    group_grid->addWidget(keys_, 1, 0, 1, 2);
    group_grid->addWidget(currently_label, 2, 0);
    group_grid->addWidget(currently_, 2, 1);
    group_grid->setColumnStretch(1, 1);

    auto* commands_label = new QLabel(qtext::text(kCommandsLabel), this);
    commands_ = named(new QListWidget(this), kCommandList);
    commands_label->setBuddy(commands_);
    // The id is stored with the item, so selected_command() depends on neither the row number nor
    // the text and treats both groups of commands alike.
    auto add_command = [this](int id) {
        auto* item = new QListWidgetItem(command_name(static_cast<std::uint16_t>(id)), commands_);
        item->setData(Qt::UserRole, id);
    };
    for (int id = kFirstCommand; id <= kLastCommand; ++id)
        add_command(id);
    for (const auto& [id, name] : kDesktopCommandNames)
        add_command(id);
    commands_->setMinimumWidth(200);

    auto* for_label = new QLabel(qtext::text(kCurrentKeysLabel), this);
    current_for_ = named(new QLabel(this), kCurrentFor);
    QFont bold = current_for_->font();
    bold.setBold(true);
    current_for_->setFont(bold);
    current_keys_ = named(new QListWidget(this), kCurrentKeys);
    for_label->setBuddy(current_keys_);

    add_ = named(new QPushButton(qtext::text(kAddText), this), kAdd);
    delete_ = named(new QPushButton(qtext::text(kDeleteText), this), kDelete);
    auto* close = named(new QPushButton(qtext::text(kCloseText), this), 1);
    auto* reset_button = named(new QPushButton(qtext::text(kResetText), this), kReset);
    auto* help = named(new QPushButton(qtext::text(kHelpText), this), kHelp);
    close->setDefault(true);
    // Both wait for a selection: key_changed() and command_changed() enable Add, a row chosen in
    // the list of current keys enables Delete.
    add_->setEnabled(false);
    delete_->setEnabled(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(delete_);
    buttons->addSpacing(12);
    buttons->addWidget(close);
    buttons->addWidget(reset_button);
    buttons->addWidget(help);
    buttons->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(group);
    auto* for_row = new QHBoxLayout;
    for_row->addWidget(for_label);
    for_row->addWidget(current_for_, 1);
    right->addLayout(for_row);
    right->addWidget(current_keys_, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(commands_label);
    left->addWidget(commands_, 1);

    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 1);
    top->addLayout(right, 1);
    top->addLayout(buttons);
    resize(620, 380);

    // Connected only after the lists are filled and all controls exist, because the handlers reach
    // across to the labels, the other lists and the buttons.
    connect(keys_, &QComboBox::currentIndexChanged, this, [this] { key_changed(); });
    for (QCheckBox* box : {alt_, shift_, control_})
        connect(box, &QCheckBox::toggled, this, [this] { key_changed(); });
    connect(commands_, &QListWidget::currentRowChanged, this, [this] { command_changed(); });
    connect(current_keys_, &QListWidget::currentRowChanged, this,
            [this](int row) { delete_->setEnabled(row >= 0); });
    connect(add_, &QPushButton::clicked, this, [this] { add(); });
    connect(delete_, &QPushButton::clicked, this, [this] { remove(); });
    connect(close, &QPushButton::clicked, this, [this] { close_and_keep(); });
    connect(reset_button, &QPushButton::clicked, this, [this] { reset(); });
    connect(help, &QPushButton::clicked, this, [this] {
        if (hooks_.help) hooks_.help(kHelpKeyword);
    });

    // The key list losing the focus, or the command list gaining it, only disables Delete.
    keys_->installEventFilter(this);
    commands_->installEventFilter(this);

    // Selecting the first row runs command_changed() through its signal. The key list still has no
    // selection and has sent no signal, so key_changed() is called directly to give the label its
    // first text.
    commands_->setCurrentRow(0);
    key_changed();
}

// Returns the base class's answer instead of true, so the watched widgets still receive their own
// focus events.
bool KeyDialog::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == keys_ && event->type() == QEvent::FocusOut) ||
        (watched == commands_ && event->type() == QEvent::FocusIn))
        delete_->setEnabled(false);
    return QDialog::eventFilter(watched, event);
}

// Without a current row the result is 0, which in a record means no command; the handlers test for
// it before they enable Add.
std::uint16_t KeyDialog::selected_command() const {
    const QListWidgetItem* item = commands_->currentItem();
    return item ? static_cast<std::uint16_t>(item->data(Qt::UserRole).toInt()) : 0;
}

std::uint8_t KeyDialog::selected_key() const {
    return keys_->currentIndex() < 0 ? 0 : static_cast<std::uint8_t>(keys_->currentData().toInt());
}

// Builds the same sum of bits that a record stores, since the lookup wants exactly these
// modifiers: Alt and Control ticked give 2 + 8 = 10.
std::uint8_t KeyDialog::chosen_modifiers() const {
    std::uint8_t m = 0;
    if (alt_->isChecked()) m |= keys::kAlt;
    if (shift_->isChecked()) m |= keys::kShift;
    if (control_->isChecked()) m |= keys::kControl;
    return m;
}

// Runs when the key or a modifier box changes and after add() and remove(), as the label depends
// on all of them. Without a key nothing is looked up, because key code 0 marks free records.
void KeyDialog::key_changed() {
    const std::uint8_t key = selected_key();
    add_->setEnabled(key != 0 && selected_command() != 0);
    if (key == 0) {
        currently_->setText(qtext::text(kUnassignedLabel));
        return;
    }
    // find_key() also returns a record whose command is 0, unlike find_press(), so this is the
    // record that assign() would repoint. Such a record is shown as unassigned, just like no
    // record at all.
    const int at = work_.find_key(key, chosen_modifiers());
    if (at == keys::KeyTable::kNone || work_[static_cast<std::size_t>(at)].command == 0)
        currently_->setText(qtext::text(kUnassigned));
    else
        currently_->setText(
            QStringLiteral("<%1>").arg(command_name(work_[static_cast<std::size_t>(at)].command)));
}

void KeyDialog::fill_current_keys() {
    current_keys_->clear();
    for (int i : work_.records_of(selected_command()))
        current_keys_->addItem(
            qtext::to_qstring(keys::dialog_key_text(work_[static_cast<std::size_t>(i)])));
    current_keys_->setCurrentRow(-1);
    // Needed besides the row change: when the row is already -1, setting it again sends no signal
    // and the connected handler does not run.
    delete_->setEnabled(false);
}

// Add needs a key as well as a command, so its state is worked out again here. The label for the
// chosen key does not depend on the selected command and is left alone.
void KeyDialog::command_changed() {
    current_for_->setText(command_name(selected_command()));
    fill_current_keys();
    add_->setEnabled(selected_key() != 0 && selected_command() != 0);
}

void KeyDialog::add() {
    if (selected_key() == 0) {
        for (QCheckBox* box : {alt_, shift_, control_})
            box->setChecked(false);
        currently_->setText(qtext::text(kUnassignedLabel));
        return;
    }
    // The key may be taken from another command here, so the list and the label are both rebuilt
    // from the working copy afterwards. With a full table they simply show the unchanged state.
    work_.assign(selected_key(), chosen_modifiers(), selected_command()); // full: nothing stored
    fill_current_keys();
    key_changed();
}

// The record is identified by its command and the text of the line, not by an index. The lines
// must therefore come from dialog_key_text(): the menu form "Ctrl+" would not match "Control+".
void KeyDialog::remove() {
    QListWidgetItem* line = current_keys_->currentItem();
    if (!line) return;
    work_.remove(selected_command(), qtext::from_qstring(line->text()));
    // Clearing the list destroys the item that line points to, so its text has to be used before
    // this call.
    fill_current_keys();
    key_changed();
    if (auto* close = findChild<QPushButton*>(QStringLiteral("id1"))) close->setFocus();
}

// Writes the starting table straight into the caller's table and ends the dialog, so edits held in
// work_ are dropped. Answering No leaves the dialog open with those edits intact.
void KeyDialog::reset() {
    const bool yes = hooks_.ask
                         ? hooks_.ask(kResetQuestion, kResetCaption)
                         : host().message_box(kResetQuestion, kResetCaption,
                                              box::YesNo | box::IconQuestion) == BoxResult::Yes;
    if (!yes) return;
    table_ = keys::starting_key_table();
    stored_ = true;
    if (hooks_.save) hooks_.save(table_);
    accept();
}

// The caller's table is replaced before saving, and the result of save is not consulted: the new
// keys stay in use for the session even if the file could not be written.
void KeyDialog::close_and_keep() {
    table_ = work_;
    stored_ = true;
    if (hooks_.save) hooks_.save(table_);
    accept();
}

// The answer comes from stored() rather than from the result of exec(), so it says directly
// whether *table was replaced.
bool run_key_dialog(QWidget* parent, keys::KeyTable* table, const KeyDialogHooks& hooks) {
    if (!table) return false;
    KeyDialog dialog(parent, *table, hooks);
    dialog.exec();
    return dialog.stored();
}

} // namespace vx::app
