// A window's selection: its anchor and moving end as line and column, never as pointers.
#pragma once

#include <cstdint>

namespace vx::core {

// Kept per window as line numbers and columns, so that no edit elsewhere and no switch of
// windows can leave it naming freed memory; block positions are derived when used.
struct Selection {
    bool exists = false;      // begun and not cleared
    bool highlighted = false; // shown inverted
    bool dragging = false;    // the mouse button is down with the mouse captured
    bool keyboard = false;    // between Start selection and End selection
    bool column = false;      // a rectangular column block; cleared with the selection
    bool cut_mode = false;    // Cut, Backspace or typing over the selection runs

    std::uint32_t anchor_line = 1; // where selecting began
    std::uint32_t anchor_column = 1;
    std::uint32_t end_line = 1; // the cursor at the last update
    std::uint32_t end_column = 1;
    // The last click made while nothing was selected; Shift+click extends from it.
    std::uint32_t remembered_line = 1;
    std::uint32_t remembered_column = 1;
};

} // namespace vx::core
