/*
 * Asks what to do with a finished run and returns the answer as a CompleteChoice.
 * run_compile_complete runs the dialog modally and reads the choice once exec has returned. The
 * Analyze and Load buttons store their choice before closing, while other ways out leave the
 * initial Cancel. showEvent starts a timer that eventFilter consults to swallow keys arriving too
 * early.
 */
#include "editor/tools/qt/compile_complete_dialog.h"

#include "editor/resources/qt/qt_texts.h"
#include "editor/resources/texts.h"
#include "editor/tools/project_tools.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace vx::tools::qt {
namespace {

constexpr int kAnalyzeText = 2608, kLoadText = 2609, kCancelText = 2503;
constexpr std::string_view kCaption = "Compile Complete";

} // namespace

CompileCompleteDialog::CompileCompleteDialog(QWidget* parent, int exit_status, bool sound)
    : QDialog(parent) {
    setObjectName(QStringLiteral("CompileCompleteDialog"));
    setWindowTitle(QString::fromUtf8(kCaption.data(), static_cast<int>(kCaption.size())));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    auto* status = new QLabel(
        qtext::to_qstring(format_text(tool_text::ExitStatus, std::to_string(exit_status))), this);
    status->setObjectName(QStringLiteral("exitStatus"));
    auto* analyze = new QPushButton(qtext::label(kAnalyzeText), this);
    auto* load = new QPushButton(qtext::label(kLoadText), this);
    auto* cancel = new QPushButton(qtext::label(kCancelText), this);
    analyze->setObjectName(qtext::control_name(kAnalyzeButton));
    load->setObjectName(qtext::control_name(kLoadOutputButton));
    cancel->setObjectName(qtext::control_name(kCancelButton));
    // Enter therefore picks Analyze, which is why stray keys have to be held back at first.
    analyze->setDefault(true);
    connect(analyze, &QPushButton::clicked, this, [this] {
        choice_ = CompleteChoice::Analyze;
        accept();
    });
    connect(load, &QPushButton::clicked, this, [this] {
        choice_ = CompleteChoice::LoadOutput;
        accept();
    });
    // reject does not touch choice_, so this button, Escape and closing the window all give
    // Cancel.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addWidget(status, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(analyze);
    buttons->addWidget(load);
    buttons->addWidget(cancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addLayout(buttons);
    if (sound) QApplication::beep();
    // Every key of the dialog's buttons passes here first.
    for (QPushButton* b : {analyze, load, cancel})
        b->installEventFilter(this);
    // The dialog filters itself too, since it handles keys such as Escape and receives those a
    // button ignores.
    installEventFilter(this);
}

void CompileCompleteDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (QWidget* p = parentWidget()) {
        // window() gives the top-level window, whose geometry is in screen coordinates as move
        // needs here. A window at (100, 100) of 800 by 600 has its centre at (499, 399); a 300 by
        // 100 dialog, centre (149, 49), moves to (350, 350).
        const QRect frame = p->window()->geometry();
        move(frame.center() - rect().center());
    }
    shown_.start();
}

bool CompileCompleteDialog::eventFilter(QObject* watched, QEvent* event) {
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease ||
                     event->type() == QEvent::ShortcutOverride;
    // Before the first show the timer is invalid and keys are dropped as well. A key at 399 ms is
    // swallowed, one at 400 ms passes. Mouse clicks are not held back.
    if (key && (!shown_.isValid() || shown_.elapsed() < kKeyGraceMs)) return true;
    return QDialog::eventFilter(watched, event);
}

CompleteChoice run_compile_complete(QWidget* parent, int exit_status, bool sound) {
    CompileCompleteDialog d(parent, exit_status, sound);
    d.exec();
    return d.choice();
}

} // namespace vx::tools::qt
