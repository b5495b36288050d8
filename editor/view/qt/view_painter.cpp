// Row painting on the cell grid.
#include "editor/view/qt/view_painter.h"

#include "editor/view/qt/screen_font.h"
#include "editor/view/selection_cells.h"

#include <QPainter>
#include <cstring>
#include <vector>

namespace vx::view {

void CellAtlas::reset(const QColor& background) {
    background_ = background;
    strips_.clear();
    cell_ = {};
}

const QImage& CellAtlas::strip(QRgb colour) {
    ScreenFont& font = ScreenFont::instance();
    const CellSize cell = font.cell();
    if (cell.width != cell_.width || cell.height != cell_.height) {
        strips_.clear();
        cell_ = cell;
    }
    auto it = strips_.find(colour);
    if (it != strips_.end()) return it->second;
    QImage img(256 * cell.w(), cell.h(), QImage::Format_RGB32);
    img.fill(background_);
    QPainter p(&img);
    p.setFont(font.font());
    p.setPen(QColor::fromRgb(colour));
    for (int b = 0; b < 256; ++b) {
        const QChar c = font.character(static_cast<unsigned char>(b));
        if (c == u' ') continue;
        // Each glyph is clipped to its own cell, so a wide fallback glyph never smears.
        p.setClipRect(QRect(b * cell.w(), 0, cell.w(), cell.h()));
        p.drawText(QPointF(b * cell.w(), font.ascent()), QString(c));
    }
    p.end();
    return strips_.emplace(colour, std::move(img)).first->second;
}

namespace {

// Copies whole cells [first, last] of a row; `CW` is the cell width when known at compile time
// (the common widths), else 0 and `cw` gives it.
template <int CW>
void copy_cells(QRgb* out, qsizetype out_stride, const QRgb* in, qsizetype in_stride,
                const unsigned char* b, int first, int last, int x, int cw, int rows) {
    const int w = CW ? CW : cw;
    for (int i = first; i <= last; ++i) {
        const QRgb* src = in + b[i] * w;
        QRgb* dst = out + x + i * w;
        for (int r = 0; r < rows; ++r)
            std::memcpy(dst + r * out_stride, src + r * in_stride, sizeof(QRgb) * w);
    }
}

} // namespace

void CellAtlas::draw(QImage& target, std::string_view bytes, int x, int y, QRgb colour) {
    const QImage& s = strip(colour);
    const int cw = cell_.w(), ch = cell_.h();
    const int width = target.width();
    const int rows = std::min(ch, target.height() - y);
    if (rows <= 0 || y < 0 || bytes.empty()) return;
    const qsizetype out_stride = target.bytesPerLine() / 4;
    const qsizetype in_stride = s.bytesPerLine() / 4;
    QRgb* out = reinterpret_cast<QRgb*>(target.bits()) + qsizetype(y) * out_stride;
    const QRgb* in = reinterpret_cast<const QRgb*>(s.constBits());
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const int n = static_cast<int>(bytes.size());
    // Cells wholly inside the target go by the fast copy; a cell cut by an edge goes alone.
    int first = x >= 0 ? 0 : (-x + cw - 1) / cw;
    int last = std::min(n, (width - x) / cw) - 1;
    auto partial = [&](int i) {
        int x0 = x + i * cw, skip = 0, w = cw;
        if (x0 < 0) {
            skip = -x0;
            w -= skip;
            x0 = 0;
        }
        w = std::min(w, width - x0);
        if (w <= 0) return;
        for (int r = 0; r < rows; ++r)
            std::memcpy(out + r * out_stride + x0, in + r * in_stride + b[i] * cw + skip,
                        sizeof(QRgb) * w);
    };
    if (first > 0 && first - 1 < n) partial(first - 1);
    if (last + 1 < n && last + 1 >= first) partial(last + 1);
    if (last < first) return;
    switch (cw) {
    case 7: copy_cells<7>(out, out_stride, in, in_stride, b, first, last, x, cw, rows); break;
    case 8: copy_cells<8>(out, out_stride, in, in_stride, b, first, last, x, cw, rows); break;
    case 9: copy_cells<9>(out, out_stride, in, in_stride, b, first, last, x, cw, rows); break;
    case 10: copy_cells<10>(out, out_stride, in, in_stride, b, first, last, x, cw, rows); break;
    default: copy_cells<0>(out, out_stride, in, in_stride, b, first, last, x, cw, rows); break;
    }
}

void invert(QImage& target, const QRect& r) {
    const QRect a = r.intersected(target.rect());
    for (int y = a.top(); y <= a.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = a.left(); x <= a.right(); ++x) line[x] ^= 0x00FFFFFFu;
    }
}

void paint_rows(QImage& target, CellAtlas& atlas, const ViewModel& model,
                const core::Selection* selection, const QRect& update, const PaintStyle& style,
                ColourSource* colours) {
    const Geometry& geo = model.geometry();
    const int cw = geo.cell.w(), ch = geo.cell.h();
    const core::EditView& view = model.edit_view();
    const QRect area = update.intersected(target.rect());
    if (area.isEmpty()) return;
    const int first_row = area.top() / ch;
    const int last_row = area.bottom() / ch;
    const QRgb background = style.background.rgb();
    const QRgb ink = style.text.rgb();
    const QRect rows_rect(0, first_row * ch, target.width(), (last_row - first_row + 1) * ch);
    // Whole rows are painted, so that any part of them can be shown afterwards. The cells of the
    // text overwrite their pixels, so only the margin and the rest of each row are filled.
    auto fill = [&](int x0, int y0, int x1, int y1) {
        const QRect f = QRect(QPoint(x0, y0), QPoint(x1 - 1, y1 - 1)).intersected(target.rect());
        for (int yy = f.top(); yy <= f.bottom(); ++yy) {
            QRgb* line = reinterpret_cast<QRgb*>(target.scanLine(yy));
            std::fill(line + f.left(), line + f.right() + 1, background);
        }
    };
    if (!view.top_line || !view.top_line->text) { // an empty document shows nothing
        fill(0, rows_rect.top(), target.width(), rows_rect.bottom() + 1);
        return;
    }
    const bool colouring = colours && colours->begin_paint(*view.top_line, view.top_line_number);
    std::vector<ColourSpan> spans;
    const std::uint32_t first_column = view.first_column;
    const std::uint32_t shown_columns = static_cast<std::uint32_t>(geo.visible_columns()) + 1;
    const core::LineEnd& le = view.line_end();

    core::LineRecord* r = model.line_at_row(first_row);
    for (int row = first_row; row <= last_row && r; ++row) {
        const int y = row * ch;
        const std::uint32_t line_number = view.top_line_number + static_cast<std::uint32_t>(row);
        const std::string_view text = r->visible(le);
        const std::string_view shown =
            text.size() > first_column ? text.substr(first_column, shown_columns) : std::string_view();
        fill(0, y, kMargin, y + ch);
        fill(kMargin + static_cast<int>(shown.size()) * cw, y, target.width(), y + ch);
        if (!shown.empty()) {
            atlas.draw(target, shown, kMargin, y, ink);
            if (colouring) {
                spans.clear();
                colours->spans(*r, line_number, spans);
                for (const ColourSpan& s : spans) {
                    if (s.end <= s.first || s.first > text.size()) continue;
                    const std::uint32_t end = std::min<std::uint32_t>(s.end, text.size() + 1);
                    // Drawn from its true position; the margin is cleared again below.
                    const std::string_view piece = text.substr(s.first - 1, end - s.first);
                    atlas.draw(target, piece, geo.column_x(static_cast<int>(s.first), first_column),
                               y, s.rgb);
                }
                for (int yy = y; yy < std::min(y + ch, target.height()); ++yy) {
                    QRgb* line = reinterpret_cast<QRgb*>(target.scanLine(yy));
                    std::fill(line, line + std::min(kMargin, target.width()), background);
                }
            }
        }
        if (selection) {
            if (auto span = selected_columns(*selection, line_number,
                                             static_cast<std::uint32_t>(text.size()))) {
                const std::uint32_t lo = std::max(span->first, first_column + 1);
                const std::uint32_t hi = std::min(span->end, first_column + 1 + shown_columns);
                if (lo < hi)
                    invert(target, QRect(geo.column_x(static_cast<int>(lo), first_column), y,
                                         static_cast<int>(hi - lo) * cw, ch));
            }
        }
        if (row < last_row) {
            r = model.edit_view().next_line(r);
            if (!r) fill(0, y + ch, target.width(), rows_rect.bottom() + 1);
        }
    }
}

} // namespace vx::view
