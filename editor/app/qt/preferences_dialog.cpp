/*
 * Builds the three dialogs from numbered texts and carries values between their controls and
 * Settings. The main dialog fills its controls once, in the constructor; OK gathers them into a
 * PreferencesChoice, lets apply_preferences change the shared Settings and then writes the ini.
 * The filter and font dialogs only hold their answer. edit_filters and choose_font copy it into
 * the same Settings as soon as it is accepted, so a later Cancel of the main dialog leaves those
 * two changes in place.
 */
#include "editor/app/qt/preferences_dialog.h"

#include "editor/app/language.h"
#include "editor/core/tab_expander.h"
#include "editor/resources/qt/qt_texts.h"
#include "editor/resources/texts.h"
#include "platform/host/codepage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace vx::app {
namespace {

constexpr int kPrefsTitle = 2561, kScreenFontLabel = 2562, kFiltersLabel = 2563;
constexpr int kLineEndGroup = 2601, kBackupLabel = 2623, kReopenLabel = 2570, kZoomLabel = 2571;
constexpr int kControlBarLabel = 2572, kStatusBarLabel = 2610, kHScrollLabel = 2611;
constexpr int kSoundLabel = 2573, kTabSizeLabel = 2565, kLanguageLabel = 2607;
constexpr int kAutosaveLabel = 2622, kMinutesLabel = 2621, kOk = 2502, kCancel = 2503;
constexpr int kPrefsHelp = 2619, kHScrollNote = 2612;
// Doubles as the id of this check box in check(), so a new number here changes both.
constexpr int kReopenAllLabel = 3960;
constexpr int kFiltersTitle = 2575, kFiltersIntro = 2576, kDescriptionLabel = 2577;
constexpr int kPatternLabel = 2578, kAddLabel = 2579, kRemoveLabel = 2580, kFiltersHelp = 2540;
constexpr int kFontTitle = 2535, kFaceLabel = 2536, kStyleLabel = 2537, kSizeLabel = 2538;
constexpr int kSampleGroup = 2545, kSampleText = 2546;
constexpr int kEditLimit = 127;   // each filter part
constexpr int kBackupLimit = 259; // the backup specification
constexpr char kHelpKeyword[] = "display";

// The line-end values in the order of their buttons (CR/LF, LF, CR, LF/CR).
constexpr int kLineEndOrder[4] = {0, 2, 3, 1};
// Captions by button position, parallel to kLineEndOrder: position 1 shows text 2603 and stands
// for value 2.
constexpr int kLineEndTexts[4] = {2602, 2603, 2604, 2605};

// The button row shared by the three dialogs; d owns it. OK is connected through QDialog::accept,
// which is virtual, so the override in FileFiltersDialog or PreferencesDialog runs and closes the
// dialog itself at its end.
QDialogButtonBox* ok_cancel_help(QDialog* d, int help_text,
                                 const std::function<void(std::string_view)>& help) {
    auto* buttons = new QDialogButtonBox(d);
    buttons->addButton(numbered(kOk), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(numbered(kCancel), QDialogButtonBox::RejectRole);
    QPushButton* h = buttons->addButton(numbered(help_text), QDialogButtonBox::HelpRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, d, &QDialog::reject);
    // The callback is captured by copy, because the reference parameter may be gone by the time of
    // a click. With an empty one the button does nothing.
    QObject::connect(h, &QPushButton::clicked, d, [help] {
        if (help) help(kHelpKeyword);
    });
    return buttons;
}

// Gives UTF-8, the encoding that QString::fromStdString expects when the settings are shown again.
std::string bytes(const QString& s) {
    return s.toStdString();
}

} // namespace

QString numbered(int number) {
    return qtext::text(number);
}

// ---------------------------------------------------------------- File Filters

FileFiltersDialog::FileFiltersDialog(QWidget* parent, const std::vector<FileFilter>& filters,
                                     std::function<void(std::string_view)> help)
    : QDialog(parent) {
    setWindowTitle(numbered(kFiltersTitle));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(numbered(kFiltersIntro), this), 0, 0, 1, 2);
    auto* dlabel = new QLabel(numbered(kDescriptionLabel), this);
    auto* plabel = new QLabel(numbered(kPatternLabel), this);
    description_ = new QLineEdit(this);
    pattern_ = new QLineEdit(this);
    description_->setMaxLength(kEditLimit);
    pattern_->setMaxLength(kEditLimit);
    dlabel->setBuddy(description_);
    plabel->setBuddy(pattern_);
    // Two lists kept in parallel: row i of both together is one filter, and accept() pairs them by
    // row alone. Whatever is inserted into or removed from one must be done to the other.
    descriptions_ = new QListWidget(this);
    patterns_ = new QListWidget(this);
    for (const FileFilter& f : filters) {
        descriptions_->addItem(QString::fromStdString(f.description));
        patterns_->addItem(QString::fromStdString(f.pattern));
    }
    grid->addWidget(dlabel, 1, 0);
    grid->addWidget(plabel, 1, 1);
    grid->addWidget(description_, 2, 0);
    grid->addWidget(pattern_, 2, 1);
    grid->addWidget(descriptions_, 3, 0);
    grid->addWidget(patterns_, 3, 1);
    auto* row = new QHBoxLayout;
    add_ = new QPushButton(numbered(kAddLabel), this);
    remove_ = new QPushButton(numbered(kRemoveLabel), this);
    // Both start off, as the edits are empty and no row has been chosen; edits_changed and
    // select_row turn them on.
    add_->setEnabled(false);
    remove_->setEnabled(false);
    row->addWidget(add_);
    row->addWidget(remove_);
    row->addStretch();
    grid->addLayout(row, 4, 0, 1, 2);
    grid->addWidget(ok_cancel_help(this, kFiltersHelp, help), 5, 0, 1, 2);

    // Add needs both halves of a filter. Typing and select_row both arrive here through
    // textChanged.
    auto edits_changed = [this] {
        add_->setEnabled(!description_->text().isEmpty() && !pattern_->text().isEmpty());
    };
    connect(description_, &QLineEdit::textChanged, this, edits_changed);
    connect(pattern_, &QLineEdit::textChanged, this, edits_changed);
    // Either list can lead; select_row makes the other one follow.
    connect(descriptions_, &QListWidget::currentRowChanged, this, [this](int r) { select_row(r); });
    connect(patterns_, &QListWidget::currentRowChanged, this, [this](int r) { select_row(r); });
    connect(add_, &QPushButton::clicked, this, [this] { add(); });
    connect(remove_, &QPushButton::clicked, this, [this] { remove(); });
}

// Brings both lists and both edits to one row. A row of -1 means that none is current: it turns
// Remove off and leaves the edits as they are.
void FileFiltersDialog::select_row(int row) {
    remove_->setEnabled(row >= 0);
    if (row < 0) return;
    // Moving the other list would emit currentRowChanged and enter this method again. The edits
    // are not blocked, since their textChanged has to update Add.
    const QSignalBlocker a(descriptions_), b(patterns_);
    descriptions_->setCurrentRow(row);
    patterns_->setCurrentRow(row);
    description_->setText(descriptions_->item(row)->text());
    pattern_->setText(patterns_->item(row)->text());
}

// Inserts the pair above the current row, or at the end when there is none: with three filters and
// row 1 current, the new one becomes row 1 and the old row 1 moves to 2. Duplicates are accepted.
void FileFiltersDialog::add() {
    const QString d = description_->text(), p = pattern_->text();
    if (d.isEmpty() || p.isEmpty()) return;
    const int at =
        descriptions_->currentRow() >= 0 ? descriptions_->currentRow() : descriptions_->count();
    // Between the two inserts the row numbers of the lists do not match, so select_row must not
    // run there.
    const QSignalBlocker a(descriptions_), b(patterns_);
    descriptions_->insertItem(at, d);
    patterns_->insertItem(at, p);
}

// Takes the current row out of both lists and leaves none current. The edits keep their texts, so
// a pair removed by mistake can be added again, though at the end.
void FileFiltersDialog::remove() {
    const int row = descriptions_->currentRow();
    if (row < 0) return;
    {
        // takeItem moves the current row to a neighbour. Unblocked, that would run select_row
        // while one list is shorter than the other, and overwrite the edits.
        const QSignalBlocker a(descriptions_), b(patterns_);
        // takeItem passes ownership to the caller, so the item has to be deleted here.
        delete descriptions_->takeItem(row);
        delete patterns_->takeItem(row);
        descriptions_->setCurrentRow(-1);
        patterns_->setCurrentRow(-1);
    }
    // With the signals blocked select_row did not run, so the button is turned off by hand.
    remove_->setEnabled(false);
}

// Fills result_ before the dialog closes, because the caller reads it once exec() returns.
// Clearing first keeps a repeated accept from doubling the list.
void FileFiltersDialog::accept() {
    result_.clear();
    for (int i = 0; i < descriptions_->count() && i < patterns_->count(); ++i)
        result_.push_back(
            {bytes(descriptions_->item(i)->text()), bytes(patterns_->item(i)->text())});
    QDialog::accept();
}

// ---------------------------------------------------------------- Screen Font

ScreenFontDialog::ScreenFontDialog(QWidget* parent, const Settings& s) : QDialog(parent) {
    setWindowTitle(numbered(kFontTitle));
    auto* grid = new QGridLayout(this);
    faces_ = new QListWidget(this);
    styles_ = new QListWidget(this);
    size_ = new QSpinBox(this);
    // The spin box holds values to this range, so a stored size of 100 shows as 72. Zero or less
    // shows as 10.
    size_->setRange(4, 72);
    size_->setValue(s.screen_size > 0 ? s.screen_size : 10);
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families)
        if (QFontDatabase::isFixedPitch(f)) faces_->addItem(f);
    // Keeps the list from being empty, since item(0) is the fallback choice below.
    if (faces_->count() == 0)
        faces_->addItem(QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    const QString want = QString::fromStdString(s.screen_font);
    // MatchFixedString compares whole names without regard to case. A stored font that is not
    // listed selects the first row.
    const auto found = faces_->findItems(want, Qt::MatchFixedString);
    faces_->setCurrentItem(found.isEmpty() ? faces_->item(0) : found.front());
    // The row order is a code that weight() and italic() read back: bold adds 1, italic adds 2.
    // Reordering the texts means changing all three places.
    for (int t : {kRegularText, kBoldText, kItalicText, kBoldItalic})
        styles_->addItem(numbered(t));
    // Weight 700 with italics gives 1 + 2 = row 3, Bold Italic. Any weight from 600 up counts as
    // bold and comes back from weight() as 700, a lower one as 400.
    styles_->setCurrentRow((s.weight >= 600 ? 1 : 0) + (s.italics ? 2 : 0));
    auto* flabel = new QLabel(numbered(kFaceLabel), this);
    auto* slabel = new QLabel(numbered(kStyleLabel), this);
    auto* zlabel = new QLabel(numbered(kSizeLabel), this);
    flabel->setBuddy(faces_);
    slabel->setBuddy(styles_);
    zlabel->setBuddy(size_);
    grid->addWidget(flabel, 0, 0);
    grid->addWidget(slabel, 0, 1);
    grid->addWidget(zlabel, 0, 2);
    grid->addWidget(faces_, 1, 0);
    grid->addWidget(styles_, 1, 1);
    grid->addWidget(size_, 1, 2, Qt::AlignTop);
    auto* sample = new QGroupBox(numbered(kSampleGroup), this);
    auto* sbox = new QVBoxLayout(sample);
    sample_ = new QLineEdit(numbered(kSampleText), sample);
    sample_->setReadOnly(true);
    sample_->setAlignment(Qt::AlignCenter);
    sbox->addWidget(sample_);
    grid->addWidget(sample, 2, 0, 1, 3);
    grid->addWidget(ok_cancel_help(this, kFiltersHelp, {}), 3, 0, 1, 3);
    // Connected only now, when the lists are filled and sample_ exists, because update_sample()
    // uses all of them. The direct call below draws the first sample.
    connect(faces_, &QListWidget::currentRowChanged, this, [this] { update_sample(); });
    connect(styles_, &QListWidget::currentRowChanged, this, [this] { update_sample(); });
    connect(size_, &QSpinBox::valueChanged, this, [this] { update_sample(); });
    update_sample();
}

// Empty when no face is current, which choose_font takes as no choice.
QString ScreenFontDialog::face() const {
    return faces_->currentItem() ? faces_->currentItem()->text() : QString();
}
int ScreenFontDialog::size() const {
    return size_->value();
}
// The odd rows, 1 and 3, are bold. With no current row -1 % 2 is -1, so the answer is 400.
int ScreenFontDialog::weight() const {
    return styles_->currentRow() % 2 == 1 ? 700 : 400;
}
bool ScreenFontDialog::italic() const {
    return styles_->currentRow() >= 2;
}

// Uses the same getters as the caller, so the sample shows what OK will return.
void ScreenFontDialog::update_sample() {
    QFont f(face(), size());
    f.setWeight(weight() >= 600 ? QFont::Bold : QFont::Normal);
    f.setItalic(italic());
    sample_->setFont(f);
}

// ---------------------------------------------------------------- Preferences

PreferencesDialog::PreferencesDialog(QWidget* parent, Settings& settings, std::string ini,
                                     PreferencesHooks hooks)
    : QDialog(parent), settings_(settings), ini_(std::move(ini)), hooks_(std::move(hooks)),
      language_file_(language_file()) {
    // settings_ refers to the caller's object, which must outlive the dialog; ini_ and hooks_ are
    // the dialog's own.
    setWindowTitle(numbered(kPrefsTitle));
    auto* box = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* font = new QPushButton(numbered(kScreenFontLabel), this);
    auto* filters = new QPushButton(numbered(kFiltersLabel), this);
    connect(font, &QPushButton::clicked, this, [this] { choose_font(); });
    connect(filters, &QPushButton::clicked, this, [this] { edit_filters(); });
    top->addWidget(font);
    top->addWidget(filters);
    top->addStretch();
    box->addLayout(top);

    auto* ends = new QGroupBox(numbered(kLineEndGroup), this);
    auto* erow = new QHBoxLayout(ends);
    // Buttons are created in screen order but stored by setting value: the second one, LF, goes to
    // line_ends_[2]. Their common parent makes them exclude one another.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(numbered(kLineEndTexts[i]), ends);
        line_ends_[kLineEndOrder[i]] = b;
        erow->addWidget(b);
    }
    // The value is used as an array index, so anything outside 0 to 3 becomes 0, CR/LF.
    const int le = settings_.line_end >= 0 && settings_.line_end <= 3 ? settings_.line_end : 0;
    line_ends_[le]->setChecked(true);
    box->addWidget(ends);

    auto* form = new QGridLayout;
    int row = 0;
    // Adds one form row and steps the counter on, so the order of the calls is the order on
    // screen. The buddy lets the label's mnemonic focus the control.
    auto labelled = [&](int text, QWidget* w) {
        auto* l = new QLabel(numbered(text), this);
        l->setBuddy(w);
        form->addWidget(l, row, 0);
        form->addWidget(w, row++, 1);
    };
    backup_ = new QLineEdit(QString::fromStdString(backup_field(settings_)), this);
    backup_->setMaxLength(kBackupLimit);
    labelled(kBackupLabel, backup_);

    tab_size_ = new QComboBox(this);
    // Index i stands for size i + 1 here and in accept(), which relies on kMinTabSize being 1. A
    // stored size outside the range selects nothing.
    for (int n = core::kMinTabSize; n <= core::kMaxTabSize; ++n)
        tab_size_->addItem(QString::number(n));
    tab_size_->setCurrentIndex(settings_.tab_size >= core::kMinTabSize &&
                                       settings_.tab_size <= core::kMaxTabSize
                                   ? settings_.tab_size - 1
                                   : -1);
    labelled(kTabSizeLabel, tab_size_);

    language_ = new QComboBox(this);
    language_->addItem(QStringLiteral("English"));
    language_->setCurrentIndex(0);
    // English stays selected unless an offered name equals the stored one, ignoring case. The
    // index is that of the item just added.
    const QString current = QString::fromStdString(read_language(ini_));
    for (const std::string& name : offered_languages(language_file_)) {
        language_->addItem(QString::fromStdString(name));
        if (QString::fromStdString(name).compare(current, Qt::CaseInsensitive) == 0)
            language_->setCurrentIndex(language_->count() - 1);
    }
    labelled(kLanguageLabel, language_);

    // Each entry carries its charset as data, which accept() reads, so captions can be translated
    // freely. The index chosen below depends on this order: 0 for UTF-8, 2 for code page 437, 1
    // for every other page.
    charset_ = new QComboBox(this);
    charset_->addItem(numbered(kUtf8Text), codepage::kUtf8Charset);
    charset_->addItem(numbered(kAnsiText), codepage::kAnsiCharset);
    charset_->addItem(numbered(kOemText), codepage::kOemCharset);
    const int cs = codepage::page_for_charset(settings_.charset) == codepage::Page::Utf8    ? 0
                   : codepage::page_for_charset(settings_.charset) == codepage::Page::Cp437 ? 2
                                                                                            : 1;
    charset_->setCurrentIndex(cs);
    labelled(kCharsetText, charset_);

    keys_ = new QComboBox(this);
    // The key file name travels as item data. Index 1 exists only with a desktop key file; any
    // other accelerators value shows the editor's own keys, and OK then passes own_keys on.
    keys_->addItem(numbered(kOwnKeysText), QString::fromStdString(hooks_.own_keys));
    if (!hooks_.desktop_keys.empty()) {
        keys_->addItem(numbered(kDesktopText), QString::fromStdString(hooks_.desktop_keys));
        if (settings_.accelerators == hooks_.desktop_keys) keys_->setCurrentIndex(1);
    }
    labelled(kKeysText, keys_);
    box->addLayout(form);

    auto make = [this, box](int text, bool on) {
        auto* c = new QCheckBox(numbered(text), this);
        c->setChecked(on);
        box->addWidget(c);
        return c;
    };
    reopen_ = make(kReopenLabel, settings_.reopen);
    reopen_all_ = make(kReopenAllLabel, settings_.reopen_all);
    zoom_ = make(kZoomLabel, settings_.zoom);
    control_bar_ = make(kControlBarLabel, settings_.control_bar);
    status_bar_ = make(kStatusBarLabel, settings_.status_bar);
    hscroll_ = make(kHScrollLabel, settings_.hscroll);
    sound_ = make(kSoundLabel, settings_.sound);
    tabs_ = make(kTabsText, settings_.tabs);

    auto* arow = new QHBoxLayout;
    autosave_ = new QCheckBox(numbered(kAutosaveLabel), this);
    autosave_->setChecked(settings_.autosave);
    // No validator is set, so accept() passes on the text as typed.
    autotime_ = new QLineEdit(QString::number(settings_.autotime), this);
    // Room for five digits plus 12 pixels; this limits the width of the field, not the length of
    // its text.
    autotime_->setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    arow->addWidget(autosave_);
    arow->addWidget(autotime_);
    arow->addWidget(new QLabel(numbered(kMinutesLabel), this));
    arow->addStretch();
    box->addLayout(arow);
    box->addWidget(ok_cancel_help(this, kPrefsHelp, hooks_.help));
}

// Gives nullptr for an id that is not listed, so callers have to test the result.
QCheckBox* PreferencesDialog::check(int id) const {
    switch (id) {
    case 108:
        return reopen_;
    case 109:
        return zoom_;
    case 110:
        return control_bar_;
    case 111:
        return sound_;
    case 1031:
        return status_bar_;
    case 1032:
        return hscroll_;
    case 1040:
        return autosave_;
    case kTabsText:
        return tabs_;
    case kReopenAllLabel:
        return reopen_all_;
    default:
        return nullptr;
    }
}

// An empty list is dropped even after OK, so the settings keep the filters they had. The hook runs
// last, when settings_ already holds the new list.
void PreferencesDialog::edit_filters() {
    FileFiltersDialog d(this, settings_.filters, hooks_.help);
    if (d.exec() != QDialog::Accepted || d.result().empty()) return;
    settings_.filters = d.result();
    if (hooks_.filters_changed) hooks_.filters_changed();
}

// The hook takes no arguments, so all four font fields must be in settings_ before it runs.
void PreferencesDialog::choose_font() {
    ScreenFontDialog d(this, settings_);
    if (d.exec() != QDialog::Accepted || d.face().isEmpty()) return;
    settings_.screen_font = bytes(d.face());
    settings_.screen_size = d.size();
    settings_.weight = d.weight();
    settings_.italics = d.italic();
    if (hooks_.screen_font_changed) hooks_.screen_font_changed();
}

// Reads every control first; settings_ changes only in apply_preferences.
void PreferencesDialog::accept() {
    PreferencesChoice c;
    c.language = bytes(language_->currentText());
    c.language_available = language_available(language_file_, c.language);
    c.tabs = tabs_->isChecked();
    c.zoom = zoom_->isChecked();
    c.reopen = reopen_->isChecked();
    c.reopen_all = reopen_all_->isChecked();
    c.sound = sound_->isChecked();
    // Index 3 gives size 4. With nothing selected the field keeps its initial value.
    if (tab_size_->currentIndex() >= 0) c.tab_size = tab_size_->currentIndex() + 1;
    c.autosave = autosave_->isChecked();
    c.autotime = bytes(autotime_->text());
    c.status_bar = status_bar_->isChecked();
    c.hscroll = hscroll_->isChecked();
    c.control_bar = control_bar_->isChecked();
    c.backup = bytes(backup_->text());
    // The array index is already the setting value: with LF checked, c.line_end becomes 2.
    for (int v = 0; v < 4; ++v)
        if (line_ends_[v]->isChecked()) c.line_end = v;
    c.charset = charset_->currentData().toInt();
    c.accelerators = bytes(keys_->currentData().toString());
    // Must come before write_preferences, which takes both the updated settings_ and the write
    // part of this outcome. The outcome is kept for the caller to read after the dialog closes.
    outcome_ = apply_preferences(settings_, c);
    if (outcome_.write.hscroll_changed)
        QMessageBox::information(this, windowTitle(), numbered(kHScrollNote));
    write_preferences(ini_, settings_, outcome_.write);
    QDialog::accept();
}

} // namespace vx::app
