// Where painting takes the colours of a row from (syntax colouring supplies them).
#pragma once

#include "editor/core/line_record.h"

#include <cstdint>
#include <vector>

namespace vx::view {

// Columns [first, end) of a line, counted from 1, drawn in `rgb` (0xRRGGBB).
struct ColourSpan {
    std::uint32_t first = 1;
    std::uint32_t end = 1;
    std::uint32_t rgb = 0;
};

class ColourSource {
  public:
    virtual ~ColourSource() = default;
    // Whether colouring applies to the window's file; asked once per paint, with the top line
    // (whose comment state the source works out once per paint).
    virtual bool begin_paint(const core::LineRecord& top, std::uint32_t top_line_number) = 0;
    // The spans of one line, in drawing order: keywords, then quoted text, then comments;
    // a later span is drawn over an earlier one.
    virtual void spans(const core::LineRecord& line, std::uint32_t line_number,
                       std::vector<ColourSpan>& out) = 0;
};

} // namespace vx::view
