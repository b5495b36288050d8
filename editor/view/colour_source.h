// Syntax colouring as the painter and the frame's idle loop see it. The colouring subsystem
// implements it and registers it with the editor's subsystems (editor/app/subsystems.h); every
// document window paints through the registered one. Until then the stand-in colours nothing.
#pragma once

#include "editor/core/edit_view.h"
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
    // False for the stand-in: nothing is coloured and there are no idle steps.
    virtual bool available() const = 0;
    // Whether colouring applies to the file of the window that shows `view`; asked once per
    // paint, before any spans, with the view's top line in place (whose comment state the
    // source works out once per paint).
    virtual bool begin_paint(const core::EditView& view) = 0;
    // The spans of one line, in drawing order: keywords, then quoted text, then comments;
    // a later span is drawn over an earlier one.
    virtual void spans(const core::LineRecord& line, std::uint32_t line_number,
                       std::vector<ColourSpan>& out) = 0;
    // One step of the idle colouring sequence, run by the frame's message loop when no other
    // event waits and steps were asked for; true while more steps are pending.
    virtual bool idle_step() = 0;
};

// The stand-in while colouring is not there.
ColourSource& no_colouring();

} // namespace vx::view
