// The character-cell grid of a document window: cell size, margin, visible rows and columns.
#pragma once

#include "editor/core/edit_view.h"

#include <algorithm>
#include <cstdint>

namespace vx::view {

inline constexpr int kMargin = 6;     // pixels left of column 1
inline constexpr int kCaretWidth = 3; // pixels
using core::kMaxColumn;
inline constexpr int kHeldArrowSteps = 3;      // lines a held Up or Down moves at the window's edge
inline constexpr int kPageColumns = 10;        // horizontal page left and right
inline constexpr int kScrollColumns = 1 << 19; // the horizontal bar's range, or a longer line's
inline constexpr int kWrapReserve = 2;         // the wrap column stays this far inside the window
inline constexpr int kMaxWrapColumn = 1023;    // the wrap column's field holds 10 bits

// One character cell of the screen font, taken once for every window. A zero size (no font
// measured yet) never reaches a division: the grid then reads as one cell of one pixel.
struct CellSize {
    int width = 0;  // the font's average character width
    int height = 0; // character height plus external leading
    bool known() const { return width > 0 && height > 0; }
    int w() const { return std::max(width, 1); }
    int h() const { return std::max(height, 1); }
};

struct Geometry {
    CellSize cell;
    int client_width = 0;
    int client_height = 0;

    // Whole cells; partial ones are painted but do not count. Never below 1, so movement that
    // pages or keeps the cursor inside the window always has a row and a column to work with.
    int visible_columns() const { return std::max(client_width / cell.w(), 1); }
    int visible_rows() const { return std::max(client_height / cell.h(), 1); }
    // Left edge of the cell of `column` (from 1) with `first_column` columns hidden.
    int column_x(int column, int first_column) const {
        return (column - first_column - 1) * cell.w() + kMargin;
    }
    int row_y(int row) const { return row * cell.h(); }
    // The row holding pixel y (may be past the visible rows).
    int row_at(int y) const { return y / cell.h(); }
    // (client width − 6) / cell width − 2, within the wrap column's field; 65 while no cell
    // width is known.
    int wrap_column() const {
        if (!cell.known()) return core::kDefaultWrapColumn;
        return std::clamp((client_width - kMargin) / cell.w() - kWrapReserve, 1, kMaxWrapColumn);
    }
};

} // namespace vx::view
