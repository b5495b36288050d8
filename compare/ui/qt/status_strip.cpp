/*
 * Builds a grey strip of three widgets, a raised message label, a sunken names label and a push
 * button, and lets callers reach them by integer id. Text goes in through set_text and is read
 * back through text, while a click hands kButtonId to the callback given at construction.
 */
#include "compare/ui/qt/status_strip.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace vx::compare::ui {
namespace {
constexpr int kMaxText = 80;
constexpr int kMessageChars = 14;
constexpr int kButtonChars = 8;
} // namespace

StatusStrip::StatusStrip(std::function<void(int)> command, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("gdstatusclass"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    const int cw = QFontMetrics(font()).averageCharWidth();
    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setFrameStyle(QFrame::Panel | QFrame::Raised);
    message_->setMinimumWidth(kMessageChars * cw + 4);
    names_ = new QLabel(this);
    names_->setObjectName(QStringLiteral("names"));
    names_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    button_ = new QPushButton(this);
    button_->setObjectName(QStringLiteral("button"));
    button_->setMinimumWidth(kButtonChars * cw + 6);
    // A click leaves the keyboard focus where it was, so keys keep going to the widget that had
    // them.
    button_->setFocusPolicy(Qt::NoFocus);
    connect(button_, &QPushButton::clicked, this, [command] { command(kButtonId); });
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(cw / 2, 2, cw / 2, 2);
    row->addWidget(message_);
    row->addWidget(names_, 1);
    row->addWidget(button_);
}

// An id that matches none of the three items is ignored.
void StatusStrip::set_text(int id, const QString& text) {
    const QString t = text.left(kMaxText);
    if (id == kMessageId) message_->setText(t);
    if (id == kNamesId) names_->setText(t);
    if (id == kButtonId) button_->setText(t);
}

// Any id other than the message or names id reads the button.
QString StatusStrip::text(int id) const {
    if (id == kMessageId) return message_->text();
    if (id == kNamesId) return names_->text();
    return button_->text();
}

} // namespace vx::compare::ui
