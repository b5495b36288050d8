// Syntax colouring as the painter and the frame's idle loop see it. The colouring subsystem
// implements it and registers it with the editor's subsystems (editor/app/subsystems.h); every
// document window paints through the registered one. Until then the stand-in colours nothing.
#pragma once

#include "editor/core/edit_view.h"
#include "editor/core/line_record.h"

#include <cstdint>
#include <vector>

namespace vx::view {

// Bytes [begin, end) of a line (offsets from 0, line end excluded; whole characters), drawn
// in `rgb` (0xRRGGBB). The painter puts them on the cells those bytes occupy.
struct ColourSpan {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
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
    // The spans of one line, in line order and never overlapping (keywords, quoted text and
    // comments each where the others are not). Each line gets the comment state painting from
    // the document's first line would give it, whichever row a paint starts at.
    virtual void spans(const core::LineRecord& line, std::uint32_t line_number,
                       std::vector<ColourSpan>& out) = 0;
    // One step of the idle colouring sequence, run by the frame's message loop when no other
    // event waits and steps were asked for; true while more steps are pending.
    virtual bool idle_step() = 0;
};

// The stand-in while colouring is not there.
ColourSource& no_colouring();

} // namespace vx::view
