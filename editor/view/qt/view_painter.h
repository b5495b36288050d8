// Painting a document window's rows straight from its line cache into an image: text in the
// screen font on the cell grid (each byte's cell copied from a pre-drawn strip of all 256),
// colour spans, the inverted selection, and the caret.
#pragma once

#include "editor/core/selection.h"
#include "editor/view/colour_source.h"
#include "editor/view/view_model.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <map>

namespace vx::view {

struct PaintStyle {
    QColor background = Qt::white; // the system window colour
    QColor text = Qt::black;       // the system window-text colour
};

// The 256 cells of the screen font drawn once per text colour, copied cell by cell.
class CellAtlas {
public:
    // Drops every strip (after the font or the background changed).
    void reset(const QColor& background);
    // Copies the cells of `bytes` into `target` (Format_RGB32) with the first cell's left edge
    // at x and its top at y; cells outside the target are clipped.
    void draw(QImage& target, std::string_view bytes, int x, int y, QRgb colour);

private:
    const QImage& strip(QRgb colour);
    QColor background_ = Qt::white;
    CellSize cell_;
    std::map<QRgb, QImage> strips_;
};

// Paints every row that meets `update` (client pixels) across the whole width of `target`.
// `selection` and `colours` may be null.
void paint_rows(QImage& target, CellAtlas& atlas, const ViewModel& model,
                const core::Selection* selection, const QRect& update, const PaintStyle& style,
                ColourSource* colours = nullptr);

// Inverts the pixels of a rectangle (the selection and the caret are shown inverted).
void invert(QImage& target, const QRect& r);

} // namespace vx::view
