// Painting a document window's rows straight from its line cache into an image: text in the
// screen font on the cell grid (each byte's cell copied from a pre-drawn strip of all 256),
// colour spans, the inverted selection, and the caret.
#pragma once

#include "editor/core/selection.h"
#include "editor/view/colour_source.h"
#include "editor/view/view_model.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cmath>
#include <map>
#include <string>
#include <utility>

namespace vx::view {

struct PaintStyle {
    QColor background = Qt::white; // the system window colour
    QColor text = Qt::black;       // the system window-text colour
};

// Where painting goes: an image of 32-bit opaque pixels (RGB32 or premultiplied ARGB32), the
// place of the window's client origin in it, the part of it that may be written, and its
// pixels per client pixel (the device pixel ratio). Client edges map to image pixel edges by
// rounding, so that text cells, fills, the selection and the caret share one grid of whole
// image pixels at any ratio.
struct PaintTarget {
    QImage* image = nullptr;
    QPoint origin;
    QRect clip; // in image pixels, inside the image
    qreal ratio = 1;
    // Whether an image can take painting (32 bits a pixel, opaque).
    static bool usable(const QImage& image);
    // A client length or coordinate in image pixels (from the client origin).
    int scale(int client) const {
        return ratio == 1 ? client : static_cast<int>(std::lround(client * ratio));
    }
    // The image pixels of a client rectangle, and the client rectangle that covers image pixels.
    QRect to_image(const QRect& client) const;
    QRect to_client(const QRect& pixels) const;
    // Every client cell is the same number of image pixels (a whole ratio).
    bool uniform() const { return ratio == std::floor(ratio); }
};

// The 256 cells of the screen font drawn once per text colour at the target's ratio (glyphs
// rasterised in image pixels), copied cell by cell.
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
    // The font's cell and the ratio in use: a change of either drops what was drawn.
    void follow(qreal ratio);
    const QImage& strip(QRgb colour);
    QColor background_ = Qt::white;
    CellSize cell_;
    qreal ratio_ = 1;
    QFont font_;     // the screen font at the ratio
    int ascent_ = 0; // its ascent, in image pixels
    int cell_w_ = 1; // a cell in image pixels (rounded up where the ratio is not whole)
    int cell_h_ = 1;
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
