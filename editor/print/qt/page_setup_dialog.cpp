/*
 * Edits the page settings in place through a reference, so the Settings object must outlive the
 * dialog. The constructor fills the fields from it, and accept copies them back and writes the
 * page keys to the ini file. The printer font takes another path: choose_font changes the settings
 * as soon as a font is picked, but the ini file gets it only with OK.
 */
#include "editor/print/qt/page_setup_dialog.h"

#include "editor/app/settings.h"
#include "editor/print/page_setup.h"
#include "editor/resources/qt/qt_texts.h"
#include "editor/resources/texts.h"
#include "platform/paths/paths.h"

#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx::print::qt {
namespace {

constexpr int kOk = 2502, kCancel = 2503, kHelp = 2619;
constexpr int kMaxHeader = 126;

} // namespace

PageSetupDialog::PageSetupDialog(QWidget* parent, Settings& settings, std::string ini,
                                 std::function<void(std::string_view)> help)
    : QDialog(parent), settings_(settings), ini_(std::move(ini)), help_(std::move(help)),
      unit_(measure_unit(paths::win_ini())) {
    setWindowTitle(qtext::text(kPageSetupCaption));
    auto* box = new QVBoxLayout(this);
    auto* texts = new QFormLayout;
    header_ = new QLineEdit(QString::fromStdString(settings_.header), this);
    footer_ = new QLineEdit(QString::fromStdString(settings_.footer), this);
    header_->setMaxLength(kMaxHeader);
    footer_->setMaxLength(kMaxHeader);
    texts->addRow(qtext::text(kHeaderLabel), header_);
    texts->addRow(qtext::text(kFooterLabel), footer_);
    box->addLayout(texts);

    auto* margins = new QGroupBox(qtext::text(kMarginsLabel), this);
    auto* mform = new QFormLayout(margins);
    // Top, bottom, left, right: accept and margin() rely on the same order, so a change here must
    // be made there too.
    const int values[4] = {settings_.top, settings_.bottom, settings_.left, settings_.right};
    const int labels[4] = {kTopLabel, kBottomLabel, kLeftLabel, kRightLabel};
    for (int i = 0; i < 4; ++i) {
        margins_[i] = new QLineEdit(QString::fromStdString(format_margin(values[i], unit_)), this);
        mform->addRow(qtext::text(labels[i]), margins_[i]);
    }
    box->addWidget(margins);

    auto* layout = new QGroupBox(qtext::text(kLayoutLabel), this);
    auto* lrow = new QHBoxLayout(layout);
    // Both buttons share the group box as parent, which is what makes Qt switch one off when the
    // other is chosen.
    one_up_ = new QRadioButton(qtext::text(kOneUpLabel), layout);
    two_up_ = new QRadioButton(qtext::text(kTwoUpLabel), layout);
    (settings_.two_up ? two_up_ : one_up_)->setChecked(true);
    lrow->addWidget(one_up_);
    lrow->addWidget(two_up_);
    box->addWidget(layout);

    auto* font = new QPushButton(qtext::text(kPrinterFontLabel), this);
    connect(font, &QPushButton::clicked, this, [this] { choose_font(); });
    box->addWidget(font);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(qtext::text(kOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(qtext::text(kCancel), QDialogButtonBox::RejectRole);
    QPushButton* help_button = buttons->addButton(qtext::text(kHelp), QDialogButtonBox::HelpRole);
    // accept is virtual, so OK reaches the override below, which stores the fields before the
    // dialog closes.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help_button, &QPushButton::clicked, this, [this] {
        // The help callback may be empty; the button then does nothing.
        if (help_) help_("file menu");
    });
    box->addWidget(buttons);
}

void PageSetupDialog::choose_font() {
    QFont current(QString::fromStdString(settings_.print_font));
    // Keeps a stored size within 2 to 72 points, the same range that is applied to the chosen font
    // below.
    current.setPointSize(std::clamp(settings_.size, 2, 72));
    current.setBold(settings_.bold);
    current.setItalic(settings_.italic);
    current.setUnderline(settings_.underline);
    bool ok = false;
    QFont chosen = QFontDialog::getFont(&ok, current, this, qtext::text(kPrinterFontLabel),
                                        QFontDialog::MonospacedFonts);
    // A cancelled font dialog leaves the settings as they were.
    if (!ok) return;
    // Taken at once: Cancel of the dialog keeps a printer font already chosen.
    settings_.print_font = chosen.family().toStdString();
    // Qt reports -1 for a font sized in pixels; 10 points stand in for it.
    settings_.size = std::clamp(chosen.pointSize() > 0 ? chosen.pointSize() : 10, 2, 72);
    // Weights heavier than bold are stored as bold too, since the setting is only on or off.
    settings_.bold = chosen.weight() >= QFont::Bold;
    settings_.italic = chosen.italic();
    settings_.underline = chosen.underline();
}

// Runs on OK only. The settings are filled in first, because write_page_setup takes its values
// from them.
void PageSetupDialog::accept() {
    settings_.two_up = two_up_->isChecked();
    settings_.header = header_->text().toStdString();
    settings_.footer = footer_->text().toStdString();
    int* fields[4] = {&settings_.top, &settings_.bottom, &settings_.left, &settings_.right};
    // A margin the user left as shown keeps its twips: in centimetres the shown hundredths
    // do not read back exactly, and each OK would shrink the margin a little.
    for (int i = 0; i < 4; ++i) {
        const std::string text = margins_[i]->text().toStdString();
        // Formats with the same unit as the constructor did, so an untouched field compares equal
        // and is not parsed.
        if (text != format_margin(*fields[i], unit_)) *fields[i] = parse_margin(text, unit_);
    }
    write_page_setup(ini_, settings_);
    QDialog::accept();
}

} // namespace vx::print::qt
