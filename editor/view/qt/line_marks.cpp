/*
 * Finds the caret's line and a brace pair near the caret, turns them into rectangles in the window
 * and blends a translucent colour over the pixels already painted there. find_marks() gives line
 * and byte positions, which mark_rects() converts to pixels through the model's current geometry
 * and scroll position. paint_marks() then tints those rectangles, and relies on mark_rects()
 * putting the line before the braces. The text has to be in the image first, because tinting mixes
 * with what is there.
 */
#include "editor/view/qt/line_marks.h"

#include "editor/core/cell_map.h"

#include <algorithm>
#include <cstdlib>

namespace vx::view {
namespace {

constexpr int kLineAlpha = 30;   // of 255: just seen
constexpr int kBraceAlpha = 110; // plainly seen, the text still readable
// How far the partner of a brace is looked for, at most, among the shown lines.
constexpr std::size_t kBraceSearchBytes = 1 << 18;

// Sum of the three channel differences, from 0 for equal colours to 765 for black against white.
int distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

QColor with_alpha(QColor c, int alpha) {
    c.setAlpha(alpha);
    return c;
}

// The row of line `n` in the window, or -1 when it is not shown.
int row_of(const ViewModel& model, std::uint32_t n) {
    // Signed 64-bit, so a line above the top gives a negative row instead of wrapping round. The
    // row equal to visible_rows() still counts as shown: with 20, rows 0 to 20 pass.
    const std::int64_t row = static_cast<std::int64_t>(n) - model.edit_view().top_line_number();
    return n == 0 || row < 0 || row > model.visible_rows() ? -1 : static_cast<int>(row);
}

// The cell of byte `byte` of line `n` on screen; empty when it is not shown.
QRect cell_rect(const ViewModel& model, std::uint32_t n, std::uint32_t byte) {
    const int row = row_of(model, n);
    if (row < 0) return {};
    const core::LineRecord* r = model.line_at_row(row);
    if (!r || !r->text) return {};
    const std::string_view text = r->visible(model.edit_view().line_end());
    const std::uint64_t cell = core::cell_of_byte(text, byte, model.cell_rules());
    const Geometry& geo = model.geometry();
    const std::uint64_t first = static_cast<std::uint64_t>(model.edit_view().first_column());
    // The first test guards the unsigned subtraction in the second, which would wrap for a cell
    // scrolled off to the left.
    if (cell < first || cell - first > static_cast<std::uint64_t>(geo.visible_columns())) return {};
    // The cell counts from 0 and column_x() takes columns from 1, hence the added one.
    const int x = geo.column_x(static_cast<int>(cell) + 1, static_cast<int>(first));
    return QRect(x, geo.row_y(row), geo.cell.w(), geo.cell.h());
}

} // namespace

MarkColours mark_colours(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Base);
    QColor tint = palette.color(QPalette::Highlight);
    // A highlight too close to the background would not show as a tint. On white (255, 255, 255),
    // a highlight of (240, 240, 240) is 45 away, so the text colour is used.
    if (distance(tint, base) < 60) tint = palette.color(QPalette::Text);
    return {with_alpha(tint, kLineAlpha), with_alpha(tint, kBraceAlpha)};
}

LineMarks find_marks(const ViewModel& model, std::uint32_t caret_byte) {
    LineMarks marks;
    core::EditView& view = model.edit_view();
    const std::uint32_t n = view.current_line_number();
    // With the caret's line scrolled out of view no brace is looked for either.
    if (row_of(model, n) < 0 || !model.geometry().cell.known()) return marks;
    marks.line = n;
    const std::uint32_t first = view.top_line_number();
    const std::uint32_t last = first + static_cast<std::uint32_t>(model.visible_rows());
    marks.braces = search::brace_pair_near(view, caret_byte, first, last, kBraceSearchBytes);
    return marks;
}

std::vector<QRect> mark_rects(const ViewModel& model, const LineMarks& marks, int width) {
    std::vector<QRect> rects;
    // The line's rectangle goes in first or not at all; paint_marks() tells it from a brace by
    // that position.
    if (const int row = row_of(model, marks.line); row >= 0)
        rects.emplace_back(0, model.geometry().row_y(row), width, model.geometry().cell.h());
    if (marks.braces) {
        for (const QRect& r :
             {cell_rect(model, marks.braces->line, marks.braces->byte),
              cell_rect(model, marks.braces->partner_line, marks.braces->partner_byte)})
            if (!r.isEmpty()) rects.push_back(r);
    }
    return rects;
}

void paint_marks(const PaintTarget& t, const ViewModel& model, const LineMarks& marks,
                 const MarkColours& colours, const QRect& area) {
    // Every pixel of the clip was painted afresh (at a fractional pixel ratio a little more
    // than `area`): each gets its tint once.
    const QRect painted = t.to_client(t.clip);
    // QRect::right() is the last pixel inside, so one is added to get a width counted from x = 0.
    const std::vector<QRect> rects =
        mark_rects(model, marks, std::max(area.right(), painted.right()) + 1);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        // Index 0 is a brace when the caret's line is not shown, so the row is checked as well.
        const bool line = i == 0 && row_of(model, marks.line) >= 0;
        tint(t, rects[i].intersected(painted), line ? colours.line : colours.brace);
    }
}

// Each channel becomes (old * (255 - alpha) + colour * alpha) / 255: black at alpha 30 turns 255
// into 225. A second pass over the same pixels would darken them again, so callers tint freshly
// painted ones. An empty intersection leaves the loops without a pass.
void tint(const PaintTarget& t, const QRect& client, const QColor& colour) {
    const QRect a = t.to_image(client).intersected(t.clip);
    const unsigned alpha = static_cast<unsigned>(colour.alpha()), keep = 255 - alpha;
    const unsigned r = colour.red() * alpha, g = colour.green() * alpha, b = colour.blue() * alpha;
    for (int y = a.top(); y <= a.bottom(); ++y) {
        // The cast needs an image with 32 bits per pixel; qRgb() below writes each pixel back
        // opaque.
        QRgb* line = reinterpret_cast<QRgb*>(t.image->scanLine(y));
        for (int x = a.left(); x <= a.right(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgb(static_cast<int>((qRed(p) * keep + r) / 255),
                           static_cast<int>((qGreen(p) * keep + g) / 255),
                           static_cast<int>((qBlue(p) * keep + b) / 255));
        }
    }
}

} // namespace vx::view
