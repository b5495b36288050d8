/*
 * A frameless, topmost splash panel that paints itself, taking the name from its window title;
 * position_in() separately computes its top-left corner within a given area.
 */
#include "editor/app/qt/logo_window.h"

#include <QLinearGradient>
#include <QPainter>

namespace vx::app {

LogoWindow::LogoWindow(QWidget* frame)
    : QWidget(frame, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("splat"));
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::WaitCursor);
}

QPoint LogoWindow::position_in(const QRect& area) {
    const int half_w = area.width() / 2;
    const int half_h = area.height() / 2;
    // A small area gives offset 0, so the corner never falls left of or above it. With height 600,
    // half_h is 300 and dy is 174.
    const int dx = half_w <= kWidth / 2 - 1 ? 0 : half_w - kWidth / 2;
    const int dy = half_h <= 125 ? 0 : half_h - 126;
    return QPoint(area.left() + dx, area.top() + dy);
}

void LogoWindow::paintEvent(QPaintEvent*) {
    // The picture is drawn, not loaded: a framed panel with the program's initial and name.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(32, 64, 128));
    sky.setColorAt(1, QColor(12, 24, 56));
    p.fillRect(rect(), sky);
    p.setPen(QPen(QColor(192, 192, 192), 2));
    // The 2-pixel pen straddles the rectangle's edge, so the inset keeps the whole border visible.
    p.drawRect(rect().adjusted(1, 1, -2, -2));
    QFont big = font();
    big.setPixelSize(120);
    big.setBold(true);
    p.setFont(big);
    p.setPen(QColor(240, 200, 64));
    p.drawText(QRect(0, 20, kWidth, 150), Qt::AlignCenter, QStringLiteral("V"));
    QFont name = font();
    name.setPixelSize(28);
    p.setFont(name);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 170, kWidth, 40), Qt::AlignCenter, windowTitle());
}

} // namespace vx::app
