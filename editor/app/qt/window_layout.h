// Tiling, cascading and icon arrangement of the document windows in the client area.
#pragma once

class QMdiArea;

namespace vx::app {

// Tiles the windows that are not minimised over the client area, leaving a row for the
// minimised ones. `horizontal` stacks the windows one above another (wide windows) before
// starting a second column; otherwise they stand side by side first.
void tile_windows(QMdiArea& client, bool horizontal);

// Cascades the windows that are not minimised from the top-left corner.
void cascade_windows(QMdiArea& client);

// Lines the minimised windows up along the bottom edge of the client area.
void arrange_icons(QMdiArea& client);

} // namespace vx::app
