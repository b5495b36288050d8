/*
 * Builds four modal dialogs and turns what the user enters into plain structs and bytes. Each
 * function fills a dialog on the stack from its preset, runs it with exec, and reads the widgets
 * before the dialog goes out of scope and deletes its children. Cancelling gives nullopt, which is
 * different from an accepted empty text. Small helpers make the fields, check boxes and buttons,
 * and text crosses between bytes and QString through qs and bytes_of.
 */
#include "compare/ui/qt/dialogs.h"

#include "compare/ui/ui_texts.h"
#include "platform/host/host.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx::compare::ui {

// Bytes that aren't valid UTF-8 become replacement characters, so such a name doesn't come back
// the same through bytes_of.
QString qs(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string bytes_of(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

namespace {

constexpr int kFieldChars = 255;

QString t(int number) {
    return qs(txt::text(number));
}

// setMaxLength also cuts the value already in the field, so a preset longer than 255 characters is
// shown and returned shortened. The parent owns the field.
QLineEdit* field(QWidget* parent, const std::string& value, const char* name) {
    auto* e = new QLineEdit(qs(value), parent);
    e->setMaxLength(kFieldChars);
    e->setObjectName(QLatin1String(name));
    return e;
}

QCheckBox* box(QWidget* parent, const QString& text, bool on, const char* name) {
    auto* b = new QCheckBox(text, parent);
    b->setChecked(on);
    b->setObjectName(QLatin1String(name));
    return b;
}

// OK and Cancel end exec with Accepted or Rejected through these connections; without them the
// buttons would leave the dialog open.
QDialogButtonBox* buttons(QDialog& d) {
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &d);
    QObject::connect(b, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    return b;
}

} // namespace

std::optional<DirChoice> ask_directories(QWidget* parent, const DirChoice& preset) {
    QDialog d(parent);
    d.setObjectName(QStringLiteral("DIRECTORY"));
    d.setWindowTitle(t(txt::SelectDirectories));
    auto* v = new QVBoxLayout(&d);
    v->addWidget(new QLabel(t(txt::EnterDirectories), &d));
    auto* sub = box(&d, t(txt::IncludeSubdirectories), preset.recursive, "subdirs");
    v->addWidget(sub);
    QLineEdit* fields[2];
    for (int i = 0; i < 2; ++i) {
        // Made before its label, because the label needs it as its buddy: the label's mnemonic key
        // then moves the focus to the field.
        fields[i] = field(&d, i == 0 ? preset.left : preset.right, i == 0 ? "dir1" : "dir2");
        auto* label = new QLabel(qs(txt::format(txt::DirN, {std::to_string(i + 1)})), &d);
        label->setBuddy(fields[i]);
        v->addWidget(label);
        v->addWidget(fields[i]);
    }
    v->addWidget(buttons(d));
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    // exec has only hidden the dialog, so its widgets can still be read.
    return DirChoice{bytes_of(fields[0]->text()), bytes_of(fields[1]->text()), sub->isChecked()};
}

std::optional<ListRequest> ask_save_list(QWidget* parent, const ListRequest& preset,
                                         const std::string& left, const std::string& right) {
    QDialog d(parent);
    d.setObjectName(QStringLiteral("SAVELIST"));
    d.setWindowTitle(t(txt::SaveFileList));
    auto* v = new QVBoxLayout(&d);
    auto* name = field(&d, preset.file, "file");
    auto* label = new QLabel(t(txt::SaveToFile), &d);
    label->setBuddy(name);
    v->addWidget(label);
    v->addWidget(name);
    v->addWidget(new QLabel(t(txt::Include), &d));
    const ListChoices& c = preset.choices;
    auto* same = box(&d, t(txt::IdenticalFiles), c.identical, "identical");
    auto* diff = box(&d, t(txt::DifferentFiles), c.different, "different");
    // left and right only name the trees in the labels; they are not part of the request.
    auto* lo = box(&d, qs(txt::format(txt::FilesOnlyIn, {left})), c.left_only, "leftonly");
    auto* ro = box(&d, qs(txt::format(txt::FilesOnlyIn, {right})), c.right_only, "rightonly");
    for (QWidget* w : {same, diff, lo, ro})
        v->addWidget(w);
    v->addWidget(buttons(d));
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    // The values follow the order of the fields in ListChoices: identical, different, left_only,
    // right_only. An empty file name is returned too, and save_file_list then fails to open it.
    return ListRequest{bytes_of(name->text()),
                       {same->isChecked(), diff->isChecked(), lo->isChecked(), ro->isChecked()}};
}

std::optional<CopyRequest> ask_copy(QWidget* parent, const CopyRequest& preset,
                                    const std::string& left, const std::string& right) {
    // Holds what was last entered, so that after an empty directory name the next dialog starts
    // with the same choices.
    CopyRequest current = preset;
    for (;;) {
        QDialog d(parent);
        d.setObjectName(QStringLiteral("COPYFILES"));
        d.setWindowTitle(t(txt::CopyFiles));
        auto* v = new QVBoxLayout(&d);
        auto* dest = field(&d, current.dest, "dest");
        auto* label = new QLabel(t(txt::CopyToDirectory), &d);
        label->setBuddy(dest);
        v->addWidget(label);
        v->addWidget(dest);
        auto* group = new QGroupBox(t(txt::CopyFrom), &d);
        auto* gv = new QVBoxLayout(group);
        auto* from_left = new QRadioButton(qs(left), group);
        auto* from_right = new QRadioButton(qs(right), group);
        from_left->setObjectName(QStringLiteral("fromleft"));
        from_right->setObjectName(QStringLiteral("fromright"));
        (current.choices.from_left ? from_left : from_right)->setChecked(true);
        gv->addWidget(from_left);
        gv->addWidget(from_right);
        v->addWidget(group);
        v->addWidget(new QLabel(t(txt::Include), &d));
        const CopyChoices& c = current.choices;
        auto* same = box(&d, t(txt::IdenticalFiles), c.identical, "identical");
        auto* diff = box(&d, t(txt::DifferentFiles), c.different, "different");
        auto* only = box(&d, QString(), c.only_in_source, "only");
        // The only-in box names the source tree and follows the radio buttons.
        auto name_only = [&] {
            only->setText(
                qs(txt::format(txt::FilesOnlyIn, {from_left->isChecked() ? left : right})));
        };
        // The buttons were set before the connection exists, so the first text is put in by hand.
        name_only();
        // The two buttons share a parent and exclude each other, so checking either one toggles
        // from_left and one connection covers both directions.
        QObject::connect(from_left, &QRadioButton::toggled, &d, name_only);
        for (QWidget* w : {static_cast<QWidget*>(same), static_cast<QWidget*>(diff),
                           static_cast<QWidget*>(only)})
            v->addWidget(w);
        v->addWidget(buttons(d));
        if (d.exec() != QDialog::Accepted) return std::nullopt;
        // Again in field order: identical, different, only_in_source, from_left.
        CopyRequest r{
            bytes_of(dest->text()),
            {same->isChecked(), diff->isChecked(), only->isChecked(), from_left->isChecked()}};
        if (!r.dest.empty()) return r;
        current = r;
        // The box before :: can't mean the function box above, since functions are ignored in that
        // lookup.
        host().message_box(txt::text(txt::EnterDirectoryName), txt::text(txt::CaptionVodiff),
                           box::Ok | box::IconError);
    }
}

std::optional<std::string> ask_editor(QWidget* parent, const std::string& current) {
    QDialog d(parent);
    d.setObjectName(QStringLiteral("STRINGINPUT"));
    d.setWindowTitle(t(txt::CaptionVodiff));
    auto* v = new QVBoxLayout(&d);
    v->addWidget(new QLabel(t(txt::EnterEditor), &d));
    auto* e = field(&d, current, "editor");
    v->addWidget(e);
    v->addWidget(new QLabel(t(txt::EditorHint), &d));
    v->addWidget(buttons(d));
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    // An accepted empty text is returned as an empty command, for which editor_argv gives none.
    return bytes_of(e->text());
}

} // namespace vx::compare::ui
