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

bool PaintTarget::usable(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ||
           image.format() == QImage::Format_ARGB32_Premultiplied;
}

void fill(const PaintTarget& t, const QRect& client, QRgb colour) {
    const QRect a = client.translated(t.origin).intersected(t.clip);
    for (int y = a.top(); y <= a.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(t.image->scanLine(y));
        std::fill(line + a.left(), line + a.right() + 1, colour);
    }
}

void invert(const PaintTarget& t, const QRect& client) {
    const QRect a = client.translated(t.origin).intersected(t.clip);
    for (int y = a.top(); y <= a.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(t.image->scanLine(y));
        for (int x = a.left(); x <= a.right(); ++x)
            line[x] ^= 0x00FFFFFFu;
    }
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

void CellAtlas::draw(const PaintTarget& t, std::string_view bytes, int cx, int cy, QRgb colour) {
    const QImage& s = strip(colour);
    const int cw = cell_.w(), ch = cell_.h();
    // In image pixels: the row's top, and the scanlines of the cell that the clip lets through.
    const int x = cx + t.origin.x(), y = cy + t.origin.y();
    const int top = std::max(y, t.clip.top()), bottom = std::min(y + ch - 1, t.clip.bottom());
    if (top > bottom || bytes.empty()) return;
    const int rows = bottom - top + 1, skip_rows = top - y;
    const int left = t.clip.left(), right = t.clip.right() + 1; // [left, right)
    const qsizetype out_stride = t.image->bytesPerLine() / 4;
    const qsizetype in_stride = s.bytesPerLine() / 4;
    QRgb* out = reinterpret_cast<QRgb*>(t.image->bits()) + qsizetype(top) * out_stride;
    const QRgb* in =
        reinterpret_cast<const QRgb*>(s.constBits()) + qsizetype(skip_rows) * in_stride;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const int n = static_cast<int>(bytes.size());
    // Cells wholly inside the clip go by the fast copy; a cell cut by an edge goes alone.
    const int first = std::max(0, (left - x + cw - 1) / cw);
    const int last = std::min(n, (right - x) / cw) - 1;
    auto partial = [&](int i) {
        if (i < 0 || i >= n) return;
        const int x0 = std::max(x + i * cw, left), x1 = std::min(x + (i + 1) * cw, right);
        if (x1 <= x0) return;
        const int skip = x0 - (x + i * cw);
        for (int r = 0; r < rows; ++r)
            std::memcpy(out + r * out_stride + x0, in + r * in_stride + b[i] * cw + skip,
                        sizeof(QRgb) * (x1 - x0));
    };
    if (last < first) {
        for (int i = std::max(0, first - 1); i <= std::min(n - 1, last + 1); ++i)
            partial(i);
        return;
    }
    partial(first - 1);
    partial(last + 1);
    switch (cw) {
    case 7:
        copy_cells<7>(out, out_stride, in, in_stride, b, first, last, x, cw, rows);
        break;
    case 8:
        copy_cells<8>(out, out_stride, in, in_stride, b, first, last, x, cw, rows);
        break;
    case 9:
        copy_cells<9>(out, out_stride, in, in_stride, b, first, last, x, cw, rows);
        break;
    case 10:
        copy_cells<10>(out, out_stride, in, in_stride, b, first, last, x, cw, rows);
        break;
    default:
        copy_cells<0>(out, out_stride, in, in_stride, b, first, last, x, cw, rows);
        break;
    }
}

void paint_rows(const PaintTarget& t, CellAtlas& atlas, const ViewModel& model,
                const core::Selection* selection, const QRect& update, const PaintStyle& style,
                ColourSource* colours) {
    const Geometry& geo = model.geometry();
    const int cw = geo.cell.w(), ch = geo.cell.h();
    model.edit_view().ensure_fresh(); // another window may have changed the text
    const core::EditView& view = model.edit_view();
    const QRect client(0, 0, geo.client_width, geo.client_height);
    const QRect area = update.intersected(client).intersected(t.clip.translated(-t.origin));
    if (area.isEmpty()) return;
    const int first_row = area.top() / ch;
    const int last_row = area.bottom() / ch;
    const QRgb background = style.background.rgb();
    const QRgb ink = style.text.rgb();
    // The rows are painted across the part of the window being updated; the cells of the text
    // overwrite their pixels, so only the margin and the rest of each row are filled.
    const int x0 = area.left(), x1 = area.right() + 1;
    auto fill_span = [&](int from, int to, int y, int height) {
        from = std::max(from, x0);
        to = std::min(to, x1);
        if (from < to) fill(t, QRect(from, y, to - from, height), background);
    };
    if (!view.top_line() || !view.top_line()->text) { // an empty document shows nothing
        fill_span(x0, x1, first_row * ch, (last_row - first_row + 1) * ch);
        return;
    }

    const bool colouring = colours && colours->begin_paint(view);
    std::vector<ColourSpan> spans;
    const std::uint32_t first_column = view.first_column();
    const std::uint32_t shown_columns = static_cast<std::uint32_t>(geo.visible_columns()) + 1;
    const core::LineEnd& le = view.line_end();

    core::LineRecord* r = model.line_at_row(first_row);
    int row = first_row;
    for (; row <= last_row && r; ++row) {
        const int y = row * ch;
        const std::uint32_t line_number = view.top_line_number() + static_cast<std::uint32_t>(row);
        const std::string_view text = r->visible(le);
        const std::string_view shown = text.size() > first_column
                                           ? text.substr(first_column, shown_columns)
                                           : std::string_view();
        fill_span(0, kMargin, y, ch);
        fill_span(kMargin + static_cast<int>(shown.size()) * cw, x1, y, ch);
        if (!shown.empty()) {
            atlas.draw(t, shown, kMargin, y, ink);
            if (colouring) {
                spans.clear();
                colours->spans(*r, line_number, spans);
                for (const ColourSpan& s : spans) {
                    if (s.end <= s.begin || s.begin >= text.size()) continue;
                    const std::uint32_t end = std::min<std::uint32_t>(s.end, text.size());
                    // Drawn from its true position; the margin is cleared again below.
                    const std::string_view piece = text.substr(s.begin, end - s.begin);
                    atlas.draw(t, piece, geo.column_x(static_cast<int>(s.begin) + 1, first_column),
                               y, s.rgb);
                }
                fill_span(0, kMargin, y, ch);
            }
        }
        if (selection) {
            if (auto span = selected_columns(*selection, line_number,
                                             static_cast<std::uint32_t>(text.size()))) {
                const std::uint32_t lo = std::max(span->first, first_column + 1);
                const std::uint32_t hi = std::min(span->end, first_column + 1 + shown_columns);
                if (lo < hi)
                    invert(t, QRect(geo.column_x(static_cast<int>(lo), first_column), y,
                                    static_cast<int>(hi - lo) * cw, ch));
            }
        }
        if (row < last_row) r = model.edit_view().next_line(r);
    }
    // Rows past the document's end.
    if (row <= last_row) fill_span(x0, x1, row * ch, (last_row - row + 1) * ch);
}

} // namespace vx::view
