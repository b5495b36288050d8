// CompareSection: a run of consecutive lines of one file, as per-file section or as a
// section of the composite.
#pragma once

#include "compare/engine/compare_state.h"
#include "compare/engine/file_text.h"

#include <vector>

namespace vx::compare {

enum class Side : std::int8_t { Left = 0, Right = 1 };

struct CompareSection {
    int first = kNoLine; // first line (index in the file of `side`), inclusive
    int last = kNoLine;  // last line, inclusive; first <= last
    CompareState state = CompareState::Same;
    // Per-file sections: the section of the other list whose lines are linked to these
    // (partner), and the unmatched section at the same place (correspondent); indices into
    // the other side's list, or kNoLine.
    int partner = kNoLine;
    int correspondent = kNoLine;
    // Composite sections: the file the lines come from, and the numbers (from 1) of the first
    // line of the left part and of the right part, 0 for a side without a part.
    Side side = Side::Left;
    int left_number = 0;
    int right_number = 0;

    int size() const { return last - first + 1; }
};

using SectionList = std::vector<CompareSection>;

} // namespace vx::compare
