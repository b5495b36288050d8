// Painting a document window's rows straight from its line cache into an image: text in the
// screen font on the cell grid (each byte's cell copied from a pre-drawn strip of all 256),
// colour spans, the inverted selection, and the caret.
#pragma once

#include "editor/core/selection.h"
#include "editor/view/colour_source.h"
#include "editor/view/view_model.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <map>
#include <string>
#include <utility>

namespace vx::view {

struct PaintStyle {
    QColor background = Qt::white; // the system window colour
    QColor text = Qt::black;       // the system window-text colour
};

// Where painting goes: an image of 32-bit opaque pixels (RGB32 or premultiplied ARGB32), the
// place of the window's client origin in it, and the part of it that may be written.
struct PaintTarget {
    QImage* image = nullptr;
    QPoint origin;
    QRect clip; // in image pixels, inside the image
    // Whether an image can take painting (32 bits a pixel, opaque).
    static bool usable(const QImage& image);
};

// The 256 cells of the screen font drawn once per text colour, copied cell by cell.
class CellAtlas {
  public:
    // Drops every strip (after the font or the background changed).
    void reset(const QColor& background);
    // Copies the cells of `bytes` with the first cell's top-left at client point (x, y).
    void draw(const PaintTarget& t, std::string_view bytes, int x, int y, QRgb colour);
    // One character of more than one byte (UTF-8, with its marks) drawn into `cells` cells
    // at client point (x, y): the glyph is placed at its cell whatever the font's own advance
    // (a fallback font's glyph never pushes the grid), and clipped to those cells.
    void draw_character(const PaintTarget& t, std::string_view utf8, int cells, int x, int y,
                        QRgb colour);

  private:
    const QImage& strip(QRgb colour);
    QColor background_ = Qt::white;
    CellSize cell_;
    std::map<QRgb, QImage> strips_;
    std::map<std::pair<std::string, QRgb>, QImage> characters_; // drawn characters, kept
};

// Paints every row that meets `update` (client pixels), as far as the target's clip allows.
// `selection` and `colours` may be null.
void paint_rows(const PaintTarget& t, CellAtlas& atlas, const ViewModel& model,
                const core::Selection* selection, const QRect& update, const PaintStyle& style,
                ColourSource* colours = nullptr);

// Fills and inverts client rectangles (the selection and the caret are shown inverted).
void fill(const PaintTarget& t, const QRect& client, QRgb colour);
void invert(const PaintTarget& t, const QRect& client);

} // namespace vx::view
