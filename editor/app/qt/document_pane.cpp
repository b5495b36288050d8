/*
 * Paints the lines of a view from its top line down, with a bar for the caret. Position and text
 * stay in the view, held by reference, so it must outlive the pane.
 */
#include "editor/app/qt/document_pane.h"

#include "editor/core/edit_view.h"
#include "platform/host/codepage.h"

#include <QFontDatabase>
#include <QPainter>

namespace vx::app {

DocumentPane::DocumentPane(core::EditView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setFocusPolicy(Qt::StrongFocus);
}

void DocumentPane::go_to_line(std::uint32_t n) {
    // Counted first because the clamp reads line_count(): in a document of 40 lines, 0 becomes 1
    // and 500 becomes 40.
    view_.document().count_lines();
    n = std::min(std::max<std::uint32_t>(n, 1), view_.document().line_count());
    view_.locate_line(n);
    view_.column = 1;
    update();
    emit positionChanged();
}

void DocumentPane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics m(font());
    const int h = m.height();
    int y = 0;
    const core::LineEnd& le = view_.line_end();
    for (core::LineRecord* r = view_.top_line; r && y < height(); r = view_.next_line(r)) {
        const std::string text = codepage::to_utf8(codepage::Page::Windows1252, r->visible(le));
        p.drawText(2, y + m.ascent(), QString::fromStdString(text));
        if (r == view_.current_line) {
            // Columns start at 1: with spaces 8 pixels wide, column 5 gives 2 + 8 * 4 = 34.
            const int x = 2 + m.horizontalAdvance(QLatin1Char(' ')) * (view_.column - 1);
            p.fillRect(x, y, 2, h, Qt::black);
        }
        y += h;
    }
}

} // namespace vx::app
