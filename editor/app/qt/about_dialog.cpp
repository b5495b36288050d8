/*
 * Collects the facts of the running program in an AboutFacts and renders them twice: as plain
 * lines for the clipboard and as HTML for the label. Both renderings walk the list that lines_of
 * builds, so a fact added there appears in both. The dialog builds the two texts in its
 * constructor and keeps no AboutFacts, so an open box doesn't follow later changes.
 */
#include "editor/app/qt/about_dialog.h"

#include "editor/keys/key_file.h"
#include "editor/resources/qt/qt_texts.h"
#include "editor/resources/text_numbers.h"
#include "platform/paths/paths.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtGlobal>

namespace vx::app {
namespace {

constexpr int kAboutItemText = 3089; // "&About Vorelix..."
constexpr int kOkText = 2502;
constexpr int kVersionText = 3967, kQtText = 3968, kLicenceText = 3969;
constexpr int kConfigText = 3970, kKeyFileText = 3971, kCopyText = 3972;
constexpr int kNoKeyFileText = 3973;

// Takes every ampersand out of a text, since in menus and buttons it marks the shortcut letter and
// would show as a stray character here.
QString plain(int number) {
    QString t = qtext::text(number);
    t.remove(QLatin1Char('&'));
    return t;
}

// Each line of the box: a label and its value.
QList<QPair<QString, QString>> lines_of(const AboutFacts& f) {
    QString key_file = f.key_file;
    // The note follows the path instead of replacing it, so the user still sees where the file is
    // looked for.
    if (!f.key_file_there) key_file += QLatin1Char(' ') + qtext::text(kNoKeyFileText);
    return {{plain(kVersionText), f.version},
            {plain(kQtText), f.qt_version},
            {plain(kConfigText), f.config_dir},
            {plain(kKeyFileText), key_file}};
}

} // namespace

AboutFacts about_facts(const std::string& accelerators) {
    AboutFacts f;
    f.version = QStringLiteral(VX_VERSION);
    // qVersion() names the Qt library loaded at run time, which can be newer than the one the
    // program was built against.
    f.qt_version = QString::fromLatin1(qVersion());
    f.config_dir = QString::fromStdString(paths::config_dir());
    const std::string key_file = keys::key_file_to_read(accelerators);
    f.key_file = QString::fromStdString(key_file);
    // QFile::exists is false for an empty path too, so that case also gets the note.
    f.key_file_there = QFile::exists(f.key_file);
    return f;
}

QString about_text(const AboutFacts& facts) {
    QString t = qtext::text(txt::AppName) + QLatin1Char('\n');
    for (const auto& [label, value] : lines_of(facts))
        t += label + QLatin1Char(' ') + value + QLatin1Char('\n');
    return t + qtext::text(kLicenceText) + QLatin1Char('\n');
}

AboutDialog::AboutDialog(QWidget* parent, const AboutFacts& facts, const QPixmap& icon)
    : QDialog(parent), plain_(about_text(facts)) {
    setObjectName(QStringLiteral("about"));
    QString title = plain(kAboutItemText);
    // Only three separate dots are cut: "&About Vorelix..." loses its ampersand in plain() and its
    // dots here, which leaves "About Vorelix".
    if (title.endsWith(QStringLiteral("..."))) title.chop(3);
    setWindowTitle(title);

    // Texts and values are escaped, or a path with "<" or "&" in it would be read as markup. The
    // two-argument arg() fills both places in one pass, so a "%2" inside the first value stays as
    // it is.
    QString html =
        QStringLiteral("<p><b>%1</b> %2</p><table>")
            .arg(qtext::text(txt::AppName).toHtmlEscaped(), facts.version.toHtmlEscaped());
    for (const auto& [label, value] : lines_of(facts))
        html += QStringLiteral("<tr><td>%1&nbsp;</td><td>%2</td></tr>")
                    .arg(label.toHtmlEscaped(), value.toHtmlEscaped());
    html += QStringLiteral("</table><p>%1</p>").arg(qtext::text(kLicenceText).toHtmlEscaped());
    text_ = new QLabel(html, this);
    text_->setTextFormat(Qt::RichText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    auto* picture = new QLabel(this);
    picture->setPixmap(icon);
    picture->setAlignment(Qt::AlignTop);
    auto* row = new QHBoxLayout;
    row->addWidget(picture);
    row->addWidget(text_, 1);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(qtext::text(kOkText), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    QPushButton* copy_button =
        buttons->addButton(qtext::text(kCopyText), QDialogButtonBox::ActionRole);
    copy_button->setObjectName(QStringLiteral("copy"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // A button with ActionRole neither accepts nor rejects, so the box stays open after copying.
    connect(copy_button, &QPushButton::clicked, this, [this] { copy(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

void AboutDialog::copy() const {
    QApplication::clipboard()->setText(plain_);
}

} // namespace vx::app
