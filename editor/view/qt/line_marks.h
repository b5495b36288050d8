// The faint marks of a document window: the caret's line, and while the caret stands beside a
// brace that brace and its partner, tinted in colours taken from the desktop's palette.
#pragma once

#include "editor/search/brace_match.h"
#include "editor/view/qt/view_painter.h"
#include "editor/view/view_model.h"

#include <QColor>
#include <QPalette>
#include <QRect>
#include <cstdint>
#include <optional>
#include <vector>

namespace vx::view {

struct LineMarks {
    std::uint32_t line = 0; // the caret's line; 0 when it is not shown
    std::optional<search::BracePair> braces;
    bool operator==(const LineMarks&) const = default;
};

// Tints with their strength in alpha: a faint one of the highlight colour for the line, a
// stronger one for the braces. A palette whose highlight is no different from its base (a
// plain theme) takes the text colour instead, so the marks show on light and dark themes.
struct MarkColours {
    QColor line, brace;
};
MarkColours mark_colours(const QPalette& palette);

// The marks for the cursor of `model` at byte `caret_byte` of its line; the brace partner is
// looked for among the lines the window shows only.
LineMarks find_marks(const ViewModel& model, std::uint32_t caret_byte);

// The client rectangles the marks cover in a window `width` pixels wide.
std::vector<QRect> mark_rects(const ViewModel& model, const LineMarks& marks, int width);

// Blends the tints over what is painted in `area`.
void paint_marks(const PaintTarget& t, const ViewModel& model, const LineMarks& marks,
                 const MarkColours& colours, const QRect& area);

// Blends `colour` (its alpha the strength) over a client rectangle.
void tint(const PaintTarget& t, const QRect& client, const QColor& colour);

} // namespace vx::view
