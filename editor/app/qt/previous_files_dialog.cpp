/*
 * Shows the previous files in a list beside a column of buttons and returns what the user chose.
 * List row i stands for entry i of the caller's PreviousFiles, so the widget is refilled after
 * each removal. The button handlers write into one local choice and close the dialog; Cancel
 * leaves it empty, but does not bring removed entries back.
 */
#include "editor/app/qt/previous_files_dialog.h"

#include "editor/resources/qt/qt_texts.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx::app {
namespace {

namespace pf = prevfile_control;
using qtext::control_name;
using qtext::label;

constexpr int kTitleText = 2500, kFileLabel = 2501, kOkText = 2502, kCancelText = 2503,
              kOpenNewText = 2504, kRemoveText = 2600, kHelpText = 2619;
constexpr std::string_view kHelpKeyword = "file menu";

// Sets the object name made from the control number and returns the same pointer with its type, so
// creation and naming fit in one expression.
template <class W> W* named(W* w, int id) {
    w->setObjectName(control_name(id));
    return w;
}

// Rebuilds the whole list in the order of the entries, which keeps rows and indexes equal. The
// shown path is elided, so the tooltip holds the full one.
void fill(QListWidget* list, const core::PreviousFiles& files) {
    list->clear();
    for (const std::string& path : files.entries()) {
        auto* item = new QListWidgetItem(QString::fromStdString(core::elided_path(path)), list);
        item->setToolTip(QString::fromStdString(path));
    }
}

} // namespace

PreviousFilesChoice run_previous_files_dialog(QWidget* parent, core::PreviousFiles& files,
                                              const std::function<void(std::string_view)>& help) {
    QDialog d(parent);
    d.setObjectName(QStringLiteral("PreviousFilesDialog"));
    d.setWindowTitle(label(kTitleText));
    auto* list = named(new QListWidget(&d), pf::List);
    list->setMinimumWidth(460);
    auto* caption = new QLabel(label(kFileLabel), &d);
    caption->setBuddy(list);
    fill(list, files);
    // Preselects the second entry when there are two or more, otherwise the first; an empty list
    // gets no selection.
    list->setCurrentRow(files.size() > 1 ? 1 : 0);
    list->setFocus();

    auto* ok = named(new QPushButton(label(kOkText), &d), pf::Ok);
    auto* cancel = named(new QPushButton(label(kCancelText), &d), pf::Cancel);
    auto* open_new = named(new QPushButton(label(kOpenNewText), &d), pf::OpenNew);
    auto* remove = named(new QPushButton(label(kRemoveText), &d), pf::Remove);
    auto* help_button = named(new QPushButton(label(kHelpText), &d), pf::Help);
    ok->setDefault(true);
    // Calling an empty std::function throws, so without a help callback the button cannot be
    // clicked.
    help_button->setEnabled(static_cast<bool>(help));

    PreviousFilesChoice choice;
    // Shared by OK and a double click. With no valid row the dialog still closes, and file stays
    // unset.
    auto take = [&] {
        const int row = list->currentRow();
        if (row >= 0 && static_cast<std::size_t>(row) < files.size())
            choice.file = files[static_cast<std::size_t>(row)];
        d.accept();
    };
    QObject::connect(ok, &QPushButton::clicked, &d, take);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &d, take);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    QObject::connect(open_new, &QPushButton::clicked, &d, [&] {
        choice.open_new = true;
        d.accept();
    });
    QObject::connect(remove, &QPushButton::clicked, &d, [&] {
        const int row = list->currentRow();
        if (row < 0) return;
        // The row is used as an index into files, so the removal comes before the refill that
        // renumbers the rows.
        files.remove(static_cast<std::size_t>(row));
        fill(list, files);
        list->setCurrentRow(0);
    });
    QObject::connect(help_button, &QPushButton::clicked, &d, [&] { help(kHelpKeyword); });

    auto* left = new QVBoxLayout;
    left->addWidget(caption);
    left->addWidget(list, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {ok, cancel, open_new, remove, help_button})
        buttons->addWidget(b);
    buttons->addStretch(1);
    auto* all = new QHBoxLayout(&d);
    all->addLayout(left, 1);
    all->addLayout(buttons);
    // Blocks until the dialog closes, which is what lets the handlers above capture locals by
    // reference.
    d.exec();
    return choice;
}

} // namespace vx::app
