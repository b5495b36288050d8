/*
 * Draws a narrow map of the two files of the expanded item, with sections as blocks in a left and
 * a right column, lines joining matched pairs, and blue bars for the lines now on screen. Painting
 * and clicking share one scale, the line count of the longer side, so a click maps back to the
 * line drawn at that height. The view is fetched anew on each paint and click, and without an
 * expanded current item the bar stays blank and ignores clicks.
 */
#include "compare/ui/qt/picture_bar.h"

#include "compare/ui/compare_view.h"
#include "compare/ui/qt/table_window.h"
#include "compare/ui/ui_texts.h"
#include "platform/host/host.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace vx::compare::ui {
namespace {

// Section bounds count from 0, so the last index plus one is the line count; a null or empty list
// gives 0.
int last_line(const SectionList* list) {
    return list && !list->empty() ? list->back().last + 1 : 0;
}

} // namespace

PictureBar::PictureBar(std::function<CompareView*()> view, TableWindow& table, bool& blanks,
                       QWidget* parent)
    : QWidget(parent), view_(std::move(view)), table_(table), blanks_(blanks) {
    setObjectName(QStringLiteral("BarClass"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

int PictureBar::scale() const {
    CompareView* v = view_();
    CompareItem* item = v && v->expanded() ? v->current_item() : nullptr;
    if (!item) return 0;
    return std::max(last_line(item->left_sections(blanks_)),
                    last_line(item->right_sections(blanks_)));
}

void PictureBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    CompareView* v = view_();
    CompareItem* item = v && v->expanded() ? v->current_item() : nullptr;
    if (!item) return;
    const SectionList* left = item->left_sections(blanks_);
    const SectionList* right = item->right_sections(blanks_);
    const int w = width(), h = height();
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(w - 1, 0, w - 1, h);
    const int sc = scale();
    if (!left || !right || sc <= 0) return;
    // Multiplying in long long before dividing keeps large files from overflowing. With 400 lines
    // on 200 pixels, line index 100 lands at y 50.
    auto y = [&](long long n) { return static_cast<int>(n * h / sc); };
    auto x = [&](int percent) { return w * percent / 100; };
    auto block = [&](const CompareSection& s, int x0, int x1, QColor fill) {
        // At least one pixel high, or short sections of a long file would vanish.
        const QRect r(x(x0), y(s.first), x(x1) - x(x0), std::max(1, y(s.last + 1) - y(s.first)));
        const bool matched = s.partner != kNoLine;
        p.fillRect(r, matched ? QColor(Qt::white) : fill);
        // A one-pixel pen draws the outline one pixel beyond the rectangle's right and bottom,
        // hence the adjustment.
        if (matched) p.drawRect(r.adjusted(0, 0, -1, -1));
    };
    for (const CompareSection& s : *left)
        block(s, 30, 40, QColor(255, 0, 0));
    for (const CompareSection& s : *right)
        block(s, 60, 70, QColor(255, 255, 0));
    for (const CompareSection& s : *left) {
        // The partner is an index into the right list, so it is checked before use.
        if (s.partner == kNoLine || s.partner >= static_cast<int>(right->size())) continue;
        const CompareSection& r = (*right)[static_cast<std::size_t>(s.partner)];
        p.drawLine(x(40), (y(s.first) + y(s.last + 1)) / 2, x(60),
                   (y(r.first) + y(r.last + 1)) / 2);
    }
    // The lines on screen; numbers shown in parentheses do not count.
    int lmin = 0, lmax = 0, rmin = 0, rmax = 0;
    const std::int32_t last = std::min(table_.last_row(), v->row_count() - 1);
    for (std::int32_t row = std::max(0, table_.top_row()); row <= last; ++row) {
        const ViewRow& r = v->view_row(row);
        const CompareState s = v->row_state(row);
        if (r.left > 0 && s != CompareState::MovedRightSide) {
            // Row numbers count from 1, which leaves 0 free to mean that no line was found yet.
            lmin = lmin ? std::min(lmin, r.left) : r.left;
            lmax = std::max(lmax, r.left);
        }
        if (r.right > 0 && s != CompareState::MovedLeftSide) {
            rmin = rmin ? std::min(rmin, r.right) : r.right;
            rmax = std::max(rmax, r.right);
        }
    }
    const QColor blue(0, 0, 255);
    if (lmin)
        p.fillRect(QRect(x(10), y(lmin - 1), x(15) - x(10), std::max(1, y(lmax) - y(lmin - 1))),
                   blue);
    if (rmin)
        p.fillRect(QRect(x(80), y(rmin - 1), x(85) - x(80), std::max(1, y(rmax) - y(rmin - 1))),
                   blue);
}

void PictureBar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    CompareView* v = view_();
    const int sc = scale();
    // A positive scale implies an expanded view with a current item, so the item is used below
    // without a check.
    if (!v || sc <= 0 || height() <= 0) return;
    const int px = static_cast<int>(e->position().x());
    // The middle strip with the joining lines belongs to neither side.
    if (px >= width() * 40 / 100 && px <= width() * 60 / 100) return;
    const Side side = px < width() * 40 / 100 ? Side::Left : Side::Right;
    const long long line = static_cast<long long>(e->position().y()) * sc / height() + 1;
    CompareItem* item = v->current_item();
    const SectionList* list =
        side == Side::Left ? item->left_sections(blanks_) : item->right_sections(blanks_);
    // The shorter file ends above the bottom of the bar; clicks below its end do nothing.
    if (line > last_line(list)) return;
    const std::int32_t row = v->row_for_line(side, static_cast<std::int32_t>(line));
    if (row < 0) {
        host().message_box(txt::text(txt::LineNotVisible), txt::text(txt::CaptionVoDiff),
                           box::Ok | box::IconError);
        return;
    }
    v->select_row(row);
}

} // namespace vx::compare::ui
