// Row painting on the cell grid.
#include "editor/view/qt/view_painter.h"

#include "editor/view/qt/screen_font.h"
#include "editor/view/selection_cells.h"

#include "editor/core/cell_map.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstring>
#include <vector>

namespace vx::view {

// The background is part of each drawn image, so a new colour makes all of them useless.
void CellAtlas::reset(const QColor& background) {
    background_ = background;
    strips_.clear();
    characters_.clear();
    cell_ = {};
}

// Brings the font, the cell and the ascent into line with the screen font and the target's ratio.
// It must run before strip() or characters_ is used, since it may empty both maps.
void CellAtlas::follow(qreal ratio) {
    ScreenFont& font = ScreenFont::instance();
    const CellSize cell = font.cell();
    if (cell.width == cell_.width && cell.height == cell_.height && ratio == ratio_) return;
    strips_.clear();
    characters_.clear();
    cell_ = cell;
    ratio_ = ratio;
    font_ = font.font();
    ascent_ = font.ascent();
    cell_w_ = cell.w();
    cell_h_ = cell.h();
    if (ratio != 1) {
        // The glyphs are made at the image's own resolution, hinted for it, not scaled up.
        font_.setPixelSize(std::max(1, static_cast<int>(std::lround(font_.pixelSize() * ratio))));
        ascent_ = QFontMetrics(font_).ascent();
        // Rounding up makes the stored cell as wide as the widest cell on screen: 7 pixels at 1.5
        // is 10.5, stored as 11. The small subtraction keeps a product that is a hair above a
        // whole number from gaining a pixel.
        cell_w_ = static_cast<int>(std::ceil(cell.w() * ratio - 1e-9));
        cell_h_ = static_cast<int>(std::ceil(cell.h() * ratio - 1e-9));
    }
}

namespace {

// Copies `from`, from its point `from_at` on, into the image rectangle `to` as far as the clip
// lets it.
void copy_clipped(const PaintTarget& t, const QImage& from, QPoint from_at, QRect to) {
    // The clip must lie inside the target image and `from` must cover `to`, because the rows below
    // are copied without further checks.
    const QRect dst = to.intersected(t.clip);
    if (dst.isEmpty()) return;
    // What the clip cuts off at the left or top is skipped in the source as well: if `to` starts
    // at 10 and the clip at 12, copying starts two pixels into the source.
    const int sx = from_at.x() + dst.left() - to.left(), sy = from_at.y() + dst.top() - to.top();
    for (int row = 0; row < dst.height(); ++row) {
        const QRgb* in = reinterpret_cast<const QRgb*>(from.constScanLine(sy + row)) + sx;
        QRgb* out = reinterpret_cast<QRgb*>(t.image->scanLine(dst.top() + row)) + dst.left();
        std::memcpy(out, in, sizeof(QRgb) * static_cast<std::size_t>(dst.width()));
    }
}

} // namespace

// Draws a character once for each pair of text and colour, keeps the image, and copies it from
// then on.
void CellAtlas::draw_character(const PaintTarget& t, std::string_view utf8, int cells, int cx,
                               int cy, QRgb colour) {
    follow(t.ratio);
    const int cw = cell_.w(), ch = cell_.h();
    auto key = std::make_pair(std::string(utf8), colour);
    auto it = characters_.find(key);
    if (it == characters_.end()) {
        // The whole store is emptied rather than its oldest entry, and only on a miss, so no image
        // in use is lost.
        if (characters_.size() > 4096) characters_.clear(); // a bound on what is kept
        const int w = static_cast<int>(std::ceil(cells * cw * ratio_ - 1e-9));
        QImage img(w, cell_h_, QImage::Format_RGB32);
        img.fill(background_);
        QPainter p(&img);
        p.setFont(font_);
        p.setPen(QColor::fromRgb(colour));
        p.setClipRect(QRect(0, 0, w, cell_h_));
        p.drawText(QPointF(0, ascent_),
                   QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
        // The painter has to let go of the image before it is moved into the map.
        p.end();
        it = characters_.emplace(std::move(key), std::move(img)).first;
    }
    const QImage& img = it->second;
    const QRect cell_rect = t.to_image(QRect(cx, cy, cells * cw, ch));
    // Rounded edges can make the cell on screen narrower than the stored image, so the copy takes
    // the smaller size of the two and never reads past the image.
    copy_clipped(t, img, {0, 0},
                 QRect(cell_rect.topLeft(), QSize(std::min(cell_rect.width(), img.width()),
                                                  std::min(cell_rect.height(), img.height()))));
}

// Draws the 256 cells side by side at first use of a colour, so byte b starts at pixel b *
// cell_w_: with 8-pixel cells, byte 65 is at 520. The reference stays good while other colours are
// added, as map entries do not move, but ends when the strips are cleared.
const QImage& CellAtlas::strip(QRgb colour) {
    auto it = strips_.find(colour);
    if (it != strips_.end()) return it->second;
    QImage img(256 * cell_w_, cell_h_, QImage::Format_RGB32);
    img.fill(background_);
    QPainter p(&img);
    p.setFont(font_);
    p.setPen(QColor::fromRgb(colour));
    ScreenFont& font = ScreenFont::instance();
    for (int b = 0; b < 256; ++b) {
        const QChar c = font.character(static_cast<unsigned char>(b));
        // The fill above has already drawn a blank.
        if (c == u' ') continue;
        // Each glyph is clipped to its own cell, so a wide fallback glyph never smears.
        p.setClipRect(QRect(b * cell_w_, 0, cell_w_, cell_h_));
        p.drawText(QPointF(b * cell_w_, ascent_), QString(c));
    }
    p.end();
    return strips_.emplace(colour, std::move(img)).first->second;
}

// For opaque pixels both formats hold the same 32-bit value, so pixels can be copied between them
// as they are.
bool PaintTarget::usable(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ||
           image.format() == QImage::Format_ARGB32_Premultiplied;
}

// Scales the edges and takes the size from their difference, so neighbouring rectangles meet
// without a gap or overlap. At ratio 1.5 a cell from 7 to 14 covers pixels 11 to 21, ten wide,
// while the one from 0 to 7 is eleven wide.
QRect PaintTarget::to_image(const QRect& client) const {
    if (ratio == 1) return client.translated(origin);
    const int left = scale(client.left()), top = scale(client.top());
    return QRect(origin.x() + left, origin.y() + top, scale(client.left() + client.width()) - left,
                 scale(client.top() + client.height()) - top);
}

// Rounds outwards, so the result may reach beyond the pixels but never falls short: at ratio 1.5,
// pixels 10 to 12 give client 6 to 8.
QRect PaintTarget::to_client(const QRect& pixels) const {
    const QRect r = pixels.translated(-origin);
    if (ratio == 1) return r;
    const int left = static_cast<int>(std::floor(r.left() / ratio));
    const int top = static_cast<int>(std::floor(r.top() / ratio));
    const int right = static_cast<int>(std::ceil((r.left() + r.width()) / ratio));
    const int bottom = static_cast<int>(std::ceil((r.top() + r.height()) / ratio));
    return QRect(left, top, right - left, bottom - top);
}

void fill(const PaintTarget& t, const QRect& client, QRgb colour) {
    const QRect a = t.to_image(client).intersected(t.clip);
    // When nothing is left after clipping, bottom lies above top and the loop does not run.
    for (int y = a.top(); y <= a.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(t.image->scanLine(y));
        std::fill(line + a.left(), line + a.right() + 1, colour);
    }
}

// Flips the colour bits and leaves alpha alone: 0xFF102030 becomes 0xFFEFDFCF. A second call on
// the same pixels restores them, so an area must be inverted just once after it is painted.
void invert(const PaintTarget& t, const QRect& client) {
    const QRect a = t.to_image(client).intersected(t.clip);
    for (int y = a.top(); y <= a.bottom(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(t.image->scanLine(y));
        for (int x = a.left(); x <= a.right(); ++x)
            line[x] ^= 0x00FFFFFFu;
    }
}

namespace {

// Copies whole cells [first, last] of a row; `CW` is the cell width when known at compile time
// (the common widths, at ratios 1 and 2), else 0 and `cw` gives it.
template <int CW>
void copy_cells(QRgb* out, qsizetype out_stride, const QRgb* in, qsizetype in_stride,
                const unsigned char* b, int first, int last, int x, int cw, int rows) {
    // A width known at compile time gives memcpy a constant size, which the compiler can turn into
    // a few plain moves.
    const int w = CW ? CW : cw;
    for (int i = first; i <= last; ++i) {
        const QRgb* src = in + b[i] * w;
        QRgb* dst = out + x + i * w;
        for (int r = 0; r < rows; ++r)
            std::memcpy(dst + r * out_stride, src + r * in_stride, sizeof(QRgb) * w);
    }
}

} // namespace

// Copies cells out of the colour's strip. A fractional ratio takes the cell-by-cell path; a whole
// ratio has equal cells and copies them in bulk, with separate care for those the clip cuts.
void CellAtlas::draw(const PaintTarget& t, std::string_view bytes, int cx, int cy, QRgb colour) {
    follow(t.ratio);
    if (bytes.empty()) return;
    const QImage& s = strip(colour);
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const int n = static_cast<int>(bytes.size());
    if (!t.uniform()) {
        // Cells of a fractional ratio are a pixel wider or narrower by turns: each is copied
        // to the pixels its own edges round to.
        const int ch = cell_.h(), cw = cell_.w();
        const int y = t.origin.y() + t.scale(cy), y1 = t.origin.y() + t.scale(cy + ch);
        for (int i = 0; i < n; ++i) {
            // With 7-pixel cells at ratio 1.5 and cx 0, the edges fall at 0, 11, 21 and 32, so the
            // widths run 11, 10, 11.
            const int x = t.origin.x() + t.scale(cx + i * cw);
            const int x1 = t.origin.x() + t.scale(cx + (i + 1) * cw);
            copy_clipped(t, s, {b[i] * cell_w_, 0},
                         QRect(x, y, std::min(x1 - x, cell_w_), std::min(y1 - y, cell_h_)));
        }
        return;
    }
    const int cw = cell_w_, ch = cell_h_;
    // In image pixels: the row's top, and the scanlines of the cell that the clip lets through.
    const int x = t.origin.x() + t.scale(cx), y = t.origin.y() + t.scale(cy);
    // `bottom` is inclusive, so a row wholly outside the clip has top > bottom.
    const int top = std::max(y, t.clip.top()), bottom = std::min(y + ch - 1, t.clip.bottom());
    if (top > bottom) return;
    // A row that starts 5 pixels above the clip skips the first 5 scanlines of the strip.
    const int rows = bottom - top + 1, skip_rows = top - y;
    const int left = t.clip.left(), right = t.clip.right() + 1; // [left, right)
    // Strides count pixels, not bytes, to match the QRgb pointers.
    const qsizetype out_stride = t.image->bytesPerLine() / 4;
    const qsizetype in_stride = s.bytesPerLine() / 4;
    QRgb* out = reinterpret_cast<QRgb*>(t.image->bits()) + qsizetype(top) * out_stride;
    const QRgb* in =
        reinterpret_cast<const QRgb*>(s.constBits()) + qsizetype(skip_rows) * in_stride;
    // Cells wholly inside the clip go by the fast copy; a cell cut by an edge goes alone.
    const int first = std::max(0, (left - x + cw - 1) / cw);
    // Rounds down to the last cell that ends within the clip: with x 4 and right 50, 46 / 8 is 5,
    // so cell 4, ending at 44.
    const int last = std::min(n, (right - x) / cw) - 1;
    auto partial = [&](int i) {
        // Lets the callers pass the neighbours of the whole cells without checking that they
        // exist.
        if (i < 0 || i >= n) return;
        const int x0 = std::max(x + i * cw, left), x1 = std::min(x + (i + 1) * cw, right);
        if (x1 <= x0) return;
        const int skip = x0 - (x + i * cw);
        for (int r = 0; r < rows; ++r)
            std::memcpy(out + r * out_stride + x0, in + r * in_stride + b[i] * cw + skip,
                        sizeof(QRgb) * (x1 - x0));
    };
    // No cell fits whole when the clip is narrow. With x 4, cells of 8 and a clip from 21 to 25,
    // first is 3 and last is 1, and the loop draws cell 2 alone.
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
    case 14:
        copy_cells<14>(out, out_stride, in, in_stride, b, first, last, x, cw, rows);
        break;
    case 16:
        copy_cells<16>(out, out_stride, in, in_stride, b, first, last, x, cw, rows);
        break;
    case 18:
        copy_cells<18>(out, out_stride, in, in_stride, b, first, last, x, cw, rows);
        break;
    case 20:
        copy_cells<20>(out, out_stride, in, in_stride, b, first, last, x, cw, rows);
        break;
    default:
        copy_cells<0>(out, out_stride, in, in_stride, b, first, last, x, cw, rows);
        break;
    }
}

// Works from the top row of the area down: each row's text goes first, then the background around
// it, then the inversion of its selected part. Rows beyond the last line are filled at the end.
void paint_rows(const PaintTarget& t, CellAtlas& atlas, const ViewModel& model,
                const core::Selection* selection, const QRect& update, const PaintStyle& style,
                ColourSource* colours) {
    const Geometry& geo = model.geometry();
    const int cw = geo.cell.w(), ch = geo.cell.h();
    // Has to come before the top line and the columns are read, since they may be out of date
    // until then.
    model.edit_view().ensure_fresh(); // another window may have changed the text
    const core::EditView& view = model.edit_view();
    QRect client(0, 0, geo.client_width, geo.client_height), wanted = update;
    if (!t.uniform()) {
        // Client and image edges need not meet: a pixel more on each side, so that every image
        // pixel of the clip is painted.
        client.adjust(0, 0, 1, 1);
        wanted.adjust(-1, -1, 1, 1);
    }
    const QRect area = wanted.intersected(client).intersected(t.to_client(t.clip));
    if (area.isEmpty()) return;
    // With 16-pixel rows, an area from y 20 to 50 touches rows 1 to 3.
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

    // When there is no source, or begin_paint declines, no spans are collected and the text is
    // drawn in the plain text colour.
    const bool colouring = colours && colours->begin_paint(view);
    std::vector<ColourSpan> spans;
    const std::uint32_t first_column = view.first_column();
    // One column more than the count of visible ones, for a column cut by the window's right edge.
    const std::uint32_t shown_columns = static_cast<std::uint32_t>(geo.visible_columns()) + 1;
    const core::LineEnd& le = view.line_end();

    const core::CellRules rules = model.cell_rules();
    const std::uint64_t first_cell = first_column, end_cell = first_column + shown_columns;
    core::LineRecord* r = model.line_at_row(first_row);
    int row = first_row;
    std::string run; // single-byte characters of one colour, drawn together
    for (; row <= last_row && r; ++row) {
        const int y = row * ch;
        const std::uint32_t line_number = view.top_line_number() + static_cast<std::uint32_t>(row);
        const std::string_view text = r->visible(le);
        if (colouring) {
            spans.clear();
            colours->spans(*r, line_number, spans);
        }
        // Colour spans give bytes [begin, end); the last one that covers a byte wins.
        auto colour_of = [&](std::uint32_t byte) {
            // With spans [0, 10) and [4, 6) in that order, byte 5 gets the colour of the second.
            QRgb c = ink;
            for (const ColourSpan& s : spans)
                if (byte >= s.begin && byte < s.end) c = s.rgb;
            return c;
        };
        int run_x = 0;
        QRgb run_colour = ink;
        auto flush = [&] {
            if (!run.empty()) atlas.draw(t, run, run_x, y, run_colour);
            run.clear();
        };
        // The caret's line keeps its checkpoints: on a long line the first cell shown costs no
        // walk from the line's start.
        const core::CellIndex* index =
            r == view.current_line() ? &model.edit_view().cell_index(r, rules) : nullptr;
        // Draws the row's units and returns the x where the last one ends, or the margin if none
        // was drawn; the rest of the row is filled from there.
        const int row_x = [&] {
            int end_x = kMargin;
            core::for_each_unit(
                text, core::byte_of_cell(text, first_cell, rules, core::Snap::Before, index), rules,
                [&](const core::CellUnit& u) {
                    if (u.cell >= end_cell) return false;
                    const int x = geo.column_x(static_cast<int>(u.cell) + 1, first_column);
                    const QRgb c = colour_of(u.byte);
                    end_x = x + static_cast<int>(u.width) * cw;
                    const bool single = u.kind == core::UnitKind::Text && u.length == 1;
                    // A byte joins the run only if it has the same colour and follows directly: a
                    // run of 3 at x 16 with 8-pixel cells takes the next byte only at 40.
                    if (single && !run.empty() && c == run_colour &&
                        run_x + static_cast<int>(run.size()) * cw == x) {
                        run += text[u.byte];
                        return true;
                    }
                    // Whatever cannot join ends the run, which must be drawn before run_x and
                    // run_colour change.
                    flush();
                    if (single) {
                        run_x = x;
                        run_colour = c;
                        run += text[u.byte];
                    } else if (u.kind == core::UnitKind::Tab) {
                        // A tab has no glyph, but its cells must still be cleared of what was
                        // there before.
                        fill_span(x, end_x, y, ch);
                    } else if (u.kind == core::UnitKind::Escape) {
                        char shown[5];
                        core::escape_text(static_cast<unsigned char>(u.code), shown);
                        atlas.draw(t, std::string_view(shown, 4), x, y, c);
                    } else {
                        atlas.draw_character(t, text.substr(u.byte, u.length),
                                             static_cast<int>(u.width), x, y, c);
                    }
                    return true;
                });
            // Without this the run still open at the end of the row would be lost.
            flush();
            return end_x;
        }();
        fill_span(row_x, x1, y, ch);
        fill_span(0, kMargin, y, ch); // a unit cut by the left edge is drawn from its true x
        // Comes after the text and the fills, since it inverts the pixels they leave behind.
        if (selection) {
            if (auto span =
                    selected_columns(*selection, line_number,
                                     static_cast<std::uint32_t>(
                                         index ? index->cells() : core::line_cells(text, rules)))) {
                // Columns count from 1 and the end is exclusive. With first_column 10, a span from
                // 5 to 20 is cut to 11 to 20, nine cells.
                const std::uint32_t lo = std::max(span->first, first_column + 1);
                const std::uint32_t hi = std::min(span->end, first_column + 1 + shown_columns);
                if (lo < hi)
                    invert(t, QRect(geo.column_x(static_cast<int>(lo), first_column), y,
                                    static_cast<int>(hi - lo) * cw, ch));
            }
        }
        // No line is fetched beyond the last row needed. When the document ends sooner, r becomes
        // null while row still moves on, so the fill below starts at the first row without a line.
        if (row < last_row) r = model.edit_view().next_line(r);
    }
    // Rows past the document's end.
    if (row <= last_row) fill_span(x0, x1, row * ch, (last_row - row + 1) * ch);
}

} // namespace vx::view
