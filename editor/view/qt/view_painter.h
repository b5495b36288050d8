// Painting a document window's rows straight from its line cache: text in the screen font on
// the cell grid, colour spans, the inverted selection, and the caret.
#pragma once

#include "editor/core/selection.h"
#include "editor/view/colour_source.h"
#include "editor/view/view_model.h"

#include <QColor>
#include <QPainter>
#include <QRect>

namespace vx::view {

struct PaintStyle {
    QColor background = Qt::white; // the system window colour
    QColor text = Qt::black;       // the system window-text colour
};

// Paints the rows that meet `update` (client pixels). `selection` may be null; `colours`
// may be null (no colouring).
void paint_rows(QPainter& p, const ViewModel& model, const core::Selection* selection,
                const QRect& update, const PaintStyle& style, ColourSource* colours = nullptr);

// Inverts the caret's cell strip (kCaretWidth wide, one cell high).
void paint_caret(QPainter& p, const ViewModel& model);

} // namespace vx::view
