// The verdicts of the comparison program: one numbering for items, sections and rows.
#pragma once

#include <cstdint>

namespace vx::compare {

enum class CompareState : std::int16_t {
    Same = 1,             // item: both present, equal sizes; section: lines common to both
    SizesDiffer = 4,      // item: both present, sizes differ
    FileInLeftOnly = 5,   // item: file only on the left
    FileInRightOnly = 6,  // item: file only on the right
    LinesInLeftOnly = 7,  // section: lines found only in the left file
    LinesInRightOnly = 8, // section: lines found only in the right file
    MovedLeftSide = 9,    // composite: common lines at their left place, elsewhere on the right
    MovedRightSide = 10,  // composite: the same at their right place
    Consumed = 99,        // per-file section already used by the composite
};

// The four-character marker a composite line carries in the expanded view and the
// composite file; four spaces for states without a marker of their own.
const char* state_marker(CompareState state);

} // namespace vx::compare
