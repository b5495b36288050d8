// What the view model asks of the window that shows it: repaints, pixel scrolls, the caret,
// the scroll bars and the status line.
#pragma once

namespace vx::view {

class ViewSurface {
  public:
    virtual ~ViewSurface() = default;
    virtual void invalidate_all() = 0;
    // Rows counted from the window's top, both inclusive; rows past the window are ignored.
    virtual void invalidate_rows(int first, int last) = 0;
    // Moves the window's pixels `rows` rows down (negative: up) and repaints the strip that
    // was exposed.
    virtual void scroll_rows(int rows) = 0;
    // Moves the pixels right of the margin `columns` cells right (negative: left) and repaints
    // the exposed strip.
    virtual void scroll_columns(int columns) = 0;
    virtual void caret_moved() = 0;
    virtual void scroll_bars_changed() = 0;
    // The cursor's line or column changed: the status line shows the new position.
    virtual void position_changed() = 0;
};

// A surface that ignores everything (a view without a window, and tests).
class NullSurface final : public ViewSurface {
  public:
    void invalidate_all() override {}
    void invalidate_rows(int, int) override {}
    void scroll_rows(int) override {}
    void scroll_columns(int) override {}
    void caret_moved() override {}
    void scroll_bars_changed() override {}
    void position_changed() override {}
};

} // namespace vx::view
