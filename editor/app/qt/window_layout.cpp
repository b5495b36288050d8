/*
 * Places the document windows of a QMdiArea in three ways: tiled, cascaded, or as a row of
 * minimised windows. Each function first picks its windows by their minimised state, then computes
 * positions inside the viewport. Tiling and icon arrangement share one row height, so the strip
 * that tiling leaves free matches the row the icons are put in.
 */
#include "editor/app/qt/window_layout.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <cmath>

namespace vx::app {
namespace {

// Creation order keeps the places stable whichever window is active. Maximised windows count as
// not minimised.
QList<QMdiSubWindow*> visible_windows(QMdiArea& client, bool minimised) {
    QList<QMdiSubWindow*> out;
    for (QMdiSubWindow* w : client.subWindowList(QMdiArea::CreationOrder)) {
        if (w->isHidden()) continue;
        if (w->isMinimized() == minimised) out.push_back(w);
    }
    return out;
}

int icon_row_height(QMdiArea& client) {
    return client.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8;
}

} // namespace

void tile_windows(QMdiArea& client, bool horizontal) {
    QList<QMdiSubWindow*> windows = visible_windows(client, false);
    const int n = static_cast<int>(windows.size());
    if (n == 0) return;
    QRect area = client.viewport()->rect();
    if (!visible_windows(client, true).isEmpty())
        area.setBottom(area.bottom() - icon_row_height(client));

    // Up to three windows share one column (or row); beyond that the count of columns is
    // the square root, and the first columns take the extra windows.
    const int lines = n <= 3 ? 1 : static_cast<int>(std::sqrt(static_cast<double>(n)));
    int index = 0;
    for (int line = 0; line < lines; ++line) {
        // The remainder goes to the first lines, one window each: 5 windows give 2 lines of 3 and
        // 2, and 10 give 3 lines of 4, 3 and 3.
        const int in_line = n / lines + (line < n % lines ? 1 : 0);
        for (int k = 0; k < in_line; ++k, ++index) {
            QRect r;
            // A line is a column here and a row in the other branch. Integer division may leave a
            // few pixels unused at the right or bottom edge.
            if (horizontal) {
                const int w = area.width() / lines;
                const int h = area.height() / in_line;
                r = QRect(area.left() + line * w, area.top() + k * h, w, h);
            } else {
                const int w = area.width() / in_line;
                const int h = area.height() / lines;
                r = QRect(area.left() + k * w, area.top() + line * h, w, h);
            }
            QMdiSubWindow* win = windows[index];
            // Leaves the maximised state first, so the rectangle applies to a normal window.
            if (win->isMaximized()) win->showNormal();
            win->setGeometry(r);
        }
    }
}

void cascade_windows(QMdiArea& client) {
    QList<QMdiSubWindow*> windows = visible_windows(client, false);
    if (windows.isEmpty()) return;
    const QRect area = client.viewport()->rect();
    const int step = client.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2;
    const int n = static_cast<int>(windows.size());
    // Each window after the first takes one step off the size, down to two thirds of the area.
    // With a width of 900 and a step of 26, 4 windows are 822 wide; 20 would be 406 and get 600
    // instead.
    const int w = std::max(area.width() - step * (n - 1), area.width() * 2 / 3);
    const int h = std::max(area.height() - step * (n - 1), area.height() * 2 / 3);
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* win = windows[i];
        if (win->isMaximized()) win->showNormal();
        // Wraps the diagonal within a third of the height: at height 600 and step 26, window 7
        // sits at 182 and window 8 at 208 % 200 = 8. The max() keeps the divisor from reaching
        // zero in a very low area.
        const int offset = (i * step) % std::max(step, area.height() / 3);
        win->setGeometry(area.left() + offset, area.top() + offset, w, h);
        win->raise();
    }
}

void arrange_icons(QMdiArea& client) {
    QList<QMdiSubWindow*> icons = visible_windows(client, true);
    if (icons.isEmpty()) return;
    const QRect area = client.viewport()->rect();
    const int h = icon_row_height(client);
    int x = area.left();
    // QRect's bottom() is the last pixel inside, hence the + 1: with bottom 599 and h 30 the row
    // starts at 570.
    int y = area.bottom() - h + 1;
    for (QMdiSubWindow* w : icons) {
        const int width = w->width();
        // The second test keeps a window wider than the area on the row it starts, instead of
        // leaving that row empty. Further rows grow upwards.
        if (x + width > area.right() && x > area.left()) {
            x = area.left();
            y -= h;
        }
        w->move(x, y);
        x += width;
    }
}

} // namespace vx::app
