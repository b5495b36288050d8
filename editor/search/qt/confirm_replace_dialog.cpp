// The Confirm Replace dialog.
#include "editor/search/qt/confirm_replace_dialog.h"

#include "editor/resources/qt/qt_texts.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace vx::search::qt {

using namespace vx::qtext;
namespace {

// Texts of the dialog.
constexpr int kTitleText = 2581, kQuestionText = 2582, kYesText = 2583, kNoText = 2584,
              kCancelText = 2503;
constexpr int kMatchGap = 8; // pixels between the dialog and a match it moves away from

// Hands back the same pointer with its own type, so a control can be created and named in one
// expression.
template <class W> W* named(W* w, int id) {
    w->setObjectName(control_name(id));
    return w;
}

// The upper bound is applied first and the lower one last, so low wins when the length does not
// fit. In 0 to 1000, a length of 300 at 900 moves to 700, while a length of 1200 goes to 0.
int clamp_to(int at, int length, int low, int high) {
    return std::max(low, std::min(at, high - length));
}

} // namespace

QPoint confirm_position(const QRect& frame, const QSize& size, const std::optional<QRect>& match,
                        const QRect& screen) {
    // QRect::right() and bottom() name the last pixel inside, hence the + 1 for an exclusive bound
    // here and below.
    const int x = clamp_to(frame.left() + (frame.width() - size.width()) / 2, size.width(),
                           screen.left(), screen.right() + 1);
    auto fits = [&](int y) {
        return y >= screen.top() && y + size.height() <= screen.bottom() + 1;
    };
    const int top = clamp_to(frame.top(), size.height(), screen.top(), screen.bottom() + 1);
    if (!match || !QRect(QPoint(x, top), size).intersects(*match)) return {x, top};
    // A match line from y = 100 to 119 puts the dialog at 128, leaving 8 free pixels, 120 to 127.
    const int below = match->bottom() + 1 + kMatchGap;
    if (fits(below)) return {x, below};
    // For the same line a dialog 90 pixels high goes to 100 - 8 - 90 = 2 and ends at 91.
    const int above = match->top() - kMatchGap - size.height();
    if (fits(above)) return {x, above};
    return {x, top};
}

ConfirmReplaceDialog::ConfirmReplaceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ConfirmReplaceDialog"));
    setWindowTitle(label(kTitleText));

    auto* icon = new QLabel(this);
    const int icon_size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()
                        ->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this)
                        .pixmap(icon_size, icon_size));
    icon->setAlignment(Qt::AlignTop);
    auto* question = named(new QLabel(label(kQuestionText), this), kQuestion);

    auto* yes = named(new QPushButton(label(kYesText), this), kYes);
    auto* no = named(new QPushButton(label(kNoText), this), kNo);
    auto* cancel = named(new QPushButton(label(kCancelText), this), kCancel);
    yes->setDefault(true);

    auto* text_row = new QHBoxLayout;
    text_row->addWidget(icon);
    text_row->addSpacing(12);
    text_row->addWidget(question, 1, Qt::AlignVCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {yes, no, cancel})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addLayout(text_row);
    top->addSpacing(10);
    top->addLayout(buttons);
    // Ties the dialog to its layout's size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // Yes and No both accept, so the result of exec() does not tell them apart; answer_ does, and
    // it is set before accept() ends the dialog.
    connect(yes, &QPushButton::clicked, this, [this] {
        answer_ = ConfirmAnswer::Yes;
        accept();
    });
    connect(no, &QPushButton::clicked, this, [this] {
        answer_ = ConfirmAnswer::No;
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Listening to the rejected signal, not to the button, covers every way of rejecting the
    // dialog with one handler.
    connect(this, &QDialog::rejected, this, [this] { answer_ = ConfirmAnswer::Cancel; });
}

void ConfirmReplaceDialog::place(const std::optional<QRect>& match) {
    // Before the first show the layout has not yet sized the dialog, and the placement below
    // depends on size().
    adjustSize();
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The owner's inner area in screen coordinates. Without an owner the whole available screen
    // area stands in, so the dialog is centred at its top.
    const QRect frame = owner ? QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size()) : room;
    // The frame around the dialog is not known before it is shown; the title bar is about as
    // tall as a text line.
    const QSize outer = size() + QSize(0, fontMetrics().height() + 8);
    move(confirm_position(frame, outer, match, room));
}

ConfirmAnswer DialogConfirmer::confirm() {
    // Must come before the dialog is placed, since the hook supplies the rectangle to keep clear.
    const std::optional<QRect> match = hooks_.show_match ? hooks_.show_match() : std::nullopt;
    ConfirmReplaceDialog dialog(parent_);
    dialog.place(match);
    // Played before exec(), which blocks until the user has answered.
    if (hooks_.question_sound) hooks_.question_sound();
    dialog.exec();
    return dialog.answer();
}

} // namespace vx::search::qt
