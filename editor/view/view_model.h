// The document window's model: cursor movement, scrolling and the caret over an EditView,
// on a grid of character cells.
#pragma once

#include "editor/core/cell_map.h"
#include "editor/core/edit_view.h"
#include "editor/core/editing_options.h"
#include "editor/view/view_geometry.h"
#include "editor/view/view_surface.h"

#include <cstdint>
#include <optional>

namespace vx::view {

// The held-arrow flag: set while an Up or Down key is held (the key repeats), cleared by any
// other key. Held, Up and Down scroll up to kHeldArrowSteps lines at the window's edge.
bool held_arrow();
void set_held_arrow(bool on);

// Scroll-bar requests, for both bars.
enum class ScrollAction {
    LineBack,
    LineForward,
    PageBack,
    PageForward,
    ThumbTrack,
    ThumbPosition,
    End
};

struct Point {
    int x = 0, y = 0;
};

class ViewModel {
  public:
    // The model works on `view`; `options` gives TABSIZE and the word characters; `surface`
    // (never null; a NullSurface will do) hears of every repaint and scroll.
    ViewModel(core::EditView& view, const core::EditOptions& options, ViewSurface& surface);

    core::EditView& edit_view() const { return view_; }
    core::Document& document() const { return view_.document(); }
    const Geometry& geometry() const { return geo_; }
    const core::EditOptions& options() const { return options_; }
    void set_surface(ViewSurface& s) { surface_ = &s; }
    ViewSurface& surface() const { return *surface_; }

    // The screen font's cell, taken once for every window.
    void set_cell(CellSize cell);
    // A new client size: the wrap column follows; the cursor is kept visible before the next
    // typed character (see needs_keep_visible).
    void resize(int width, int height);
    bool needs_keep_visible() const { return keep_visible_pending_; }
    int visible_rows() const { return geo_.visible_rows(); }
    int visible_columns() const { return geo_.visible_columns(); }

    // --- movement (the selection is the caller's business). Every operation first brings a
    // cache that another window's change made stale back in line with the text.
    void right();
    void left();
    void up();
    void down();
    void word_left();
    void word_right();
    void home();
    void end();
    void page_up();
    void page_down();
    void top_of_file();
    void end_of_file();
    // To line n (1 … line count; past the end: the last line). With `update`, the line count
    // is raised when n exceeds it and the vertical scroll bar is set.
    void go_to_line(std::uint32_t n, bool update);
    // Column n clamped to 1 … kMaxColumn; the cursor is kept visible.
    void set_column(int n);
    // The cursor to the cell nearest pixel (x, y) of the client area.
    void cursor_to_point(int x, int y);
    void keep_cursor_visible();
    // After an edit moved the cursor or the top line: the cursor is brought into the window.
    void after_edit();

    // --- scroll bars
    void horizontal_scroll(ScrollAction action, int position = 0);
    void vertical_scroll(ScrollAction action, int position = 0);
    int horizontal_position() const { return view_.first_column(); }
    // kScrollColumns, or the caret line's cells when it is longer, so that the bar reaches a
    // long line's end (its cells come from the line's checkpoints).
    int horizontal_maximum() const;
    int vertical_maximum() const;
    int vertical_position() const;

    // --- caret and painting
    // The caret's top-left pixel (3 pixels wide, one cell high).
    Point caret_point() const;
    // The cursor's cell lies inside the window.
    bool caret_visible() const;
    // The byte-to-cell rules of the window's document (TABSIZE, its character set).
    core::CellRules cell_rules() const { return rules(); }
    // The record shown on `row` (from 0), loading blocks as needed; none past the document's end.
    core::LineRecord* line_at_row(int row) const;

  private:
    void scroll_right_by(int columns);
    void scroll_left_by(int columns);
    void set_first_column(int first, bool repaint);
    bool cursor_up_one();
    bool cursor_down_one();
    bool top_up_one();
    bool top_down_one();
    void raise_count();
    void moved(); // caret, status line
    int cursor_row() const {
        return static_cast<int>(view_.current_line_number()) -
               static_cast<int>(view_.top_line_number());
    }
    core::CellRules rules() const;
    std::string_view cursor_text() const;        // the cursor line's text without its line end
    std::uint32_t cursor_byte() const;           // the cursor's byte in it (the unit's start)
    const core::CellIndex* cursor_index() const; // its checkpoints, kept by the view
    void set_column_at_byte(std::uint32_t at);
    void snap_column(core::Snap snap); // the column to an edge of the unit under it
    bool word_stop(std::string_view text, std::uint32_t at) const;

    core::EditView& view_;
    const core::EditOptions& options_;
    ViewSurface* surface_;
    Geometry geo_;
    bool keep_visible_pending_ = false;
};

} // namespace vx::view
