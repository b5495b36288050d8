// Row painting on the cell grid.
#include "editor/view/qt/view_painter.h"

#include "editor/view/qt/screen_font.h"
#include "editor/view/selection_cells.h"

#include <QGlyphRun>
#include <QPointF>
#include <vector>

namespace vx::view {

namespace {

// Draws bytes with their first cell at x, on the row whose text baseline is `baseline`.
// Glyphs of the font go out as one run at exact cell positions; bytes the font lacks are drawn
// as text so that the system's fallback fonts can show them.
void draw_cells(QPainter& p, ScreenFont& font, std::string_view bytes, int x, int baseline,
                int cell_width) {
    thread_local QList<quint32> glyphs;
    thread_local QList<QPointF> positions;
    glyphs.clear();
    positions.clear();
    int fallback = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == ' ') continue;
        const quint32 g = font.glyph(b);
        if (g == 0) {
            ++fallback;
            continue;
        }
        glyphs.append(g);
        positions.append(QPointF(x + static_cast<int>(i) * cell_width, baseline));
    }
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(font.raw_font());
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        p.drawGlyphRun(QPointF(0, 0), run);
    }
    if (fallback == 0) return;
    p.setFont(font.font());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == ' ' || font.glyph(b) != 0) continue;
        p.drawText(QPointF(x + static_cast<int>(i) * cell_width, baseline),
                   QString(font.character(b)));
    }
}

} // namespace

void paint_rows(QPainter& p, const ViewModel& model, const core::Selection* selection,
                const QRect& update, const PaintStyle& style, ColourSource* colours) {
    ScreenFont& font = ScreenFont::instance();
    const Geometry& geo = model.geometry();
    const int cw = geo.cell.w(), ch = geo.cell.h();
    const core::EditView& view = model.edit_view();
    const QRect area = update.intersected(QRect(0, 0, geo.client_width, geo.client_height));
    if (area.isEmpty()) return;
    p.fillRect(area, style.background);
    if (!view.top_line || !view.top_line->text) return; // an empty document shows nothing

    const bool colouring = colours && colours->begin_paint(*view.top_line, view.top_line_number);
    std::vector<ColourSpan> spans;
    const int first_row = area.top() / ch;
    const int last_row = area.bottom() / ch;
    const int ascent = font.ascent();
    const std::uint32_t first_column = view.first_column;
    const std::uint32_t shown_columns = static_cast<std::uint32_t>(geo.visible_columns()) + 1;
    const core::LineEnd& le = view.line_end();

    p.setPen(style.text);
    core::LineRecord* r = model.line_at_row(first_row);
    for (int row = first_row; row <= last_row && r; ++row) {
        const int y = row * ch;
        const std::uint32_t line_number = view.top_line_number + static_cast<std::uint32_t>(row);
        const std::string_view text = r->visible(le);
        if (text.size() > first_column) {
            const std::string_view shown = text.substr(first_column, shown_columns);
            draw_cells(p, font, shown, kMargin, y + ascent, cw);
            if (colouring) {
                spans.clear();
                colours->spans(*r, line_number, spans);
                for (const ColourSpan& s : spans) {
                    if (s.end <= s.first || s.first > text.size()) continue;
                    const std::uint32_t end = std::min<std::uint32_t>(s.end, text.size() + 1);
                    // Drawn from its true position; the margin is cleared again below.
                    const std::string_view piece = text.substr(s.first - 1, end - s.first);
                    const int x = geo.column_x(static_cast<int>(s.first), first_column);
                    if (x + static_cast<int>(piece.size()) * cw < kMargin) continue;
                    p.fillRect(QRect(x, y, static_cast<int>(piece.size()) * cw, ch), style.background);
                    p.setPen(QColor::fromRgb(s.rgb));
                    draw_cells(p, font, piece, x, y + ascent, cw);
                    p.setPen(style.text);
                }
                if (first_column > 0) p.fillRect(QRect(0, y, kMargin, ch), style.background);
            }
        }
        if (selection) {
            if (auto span = selected_columns(*selection, line_number,
                                             static_cast<std::uint32_t>(text.size()))) {
                const std::uint32_t lo = std::max(span->first, first_column + 1);
                const std::uint32_t hi = std::min(span->end, first_column + 1 + shown_columns);
                if (lo < hi) {
                    const QRect cells(geo.column_x(static_cast<int>(lo), first_column), y,
                                      static_cast<int>(hi - lo) * cw, ch);
                    p.setCompositionMode(QPainter::RasterOp_NotDestination);
                    p.fillRect(cells, Qt::black);
                    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
                }
            }
        }
        if (row < last_row) r = model.edit_view().next_line(r);
    }
}

void paint_caret(QPainter& p, const ViewModel& model) {
    const Point at = model.caret_point();
    if (at.x < kMargin) return;
    p.setCompositionMode(QPainter::RasterOp_NotDestination);
    p.fillRect(QRect(at.x, at.y, kCaretWidth, model.geometry().cell.h()), Qt::black);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

} // namespace vx::view
