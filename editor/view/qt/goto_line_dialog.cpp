// The Go to line dialog.
#include "editor/view/qt/goto_line_dialog.h"
#include "editor/resources/qt/qt_texts.h"

#include "editor/resources/texts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::view {

namespace {
constexpr const char* kCaption = "Go to line";
constexpr const char* kHelpKeyword = "search menu";
} // namespace

// The length limit is applied before trimming, so leading blanks use up part of it. Reading stops
// at the first other character: "12abc" gives 12, while "-5" gives 0.
std::uint32_t GoToLineDialog::parse(const QString& text, std::uint32_t line_count) {
    // Leading digits after blanks, as a number; anything else reads as nothing.
    const QString t = text.left(kMaxDigits).trimmed();
    std::uint64_t n = 0;
    qsizetype i = 0;
    // isDigit() also accepts digits of other scripts; the test against 128 keeps those out, since
    // subtracting '0' gives a digit's value only for ASCII.
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i) {
        n = n * 10 + static_cast<std::uint64_t>(t[i].unicode() - '0');
        // With 500 lines, "9999" runs 9, 99, 501, 501 and ends as 500 below. Resetting at each
        // digit keeps the next multiplication by ten small.
        if (n > line_count) n = line_count + 1ull; // stays above the count, never overflows
    }
    // Nothing typed, no leading digit and a typed 0 all give 0, the same result as Cancel.
    if (n == 0) return 0;
    return n > line_count ? line_count : static_cast<std::uint32_t>(n);
}

GoToLineDialog::GoToLineDialog(std::uint32_t line_count, QWidget* parent)
    : QDialog(parent), line_count_(line_count) {
    setObjectName(QStringLiteral("GOTOLINE"));
    setWindowTitle(QString::fromLatin1(kCaption));
    auto* label = new QLabel(qtext::text(kLabelText), this);
    label->setObjectName(QStringLiteral("id100"));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("id101"));
    edit_->setMaxLength(kMaxDigits);
    label->setBuddy(edit_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* help = buttons->addButton(qtext::text(kHelpText), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("id1017"));
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(edit_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Stored before accept(), so whoever reacts to the dialog closing already finds the result
        // in line().
        line_ = parse(edit_->text(), line_count_);
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        line_ = 0;
        reject();
    });
    connect(help, &QPushButton::clicked, this, [this] {
        // on_help is looked up at the click, so it may be set after construction; the dialog stays
        // open.
        if (on_help) on_help(QString::fromLatin1(kHelpKeyword));
    });
}

} // namespace vx::view
