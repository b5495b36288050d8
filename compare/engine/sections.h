// Phases "section" and "pair": grouping each file's lines into sections by their links, and
// pairing the sections of the two files.
#pragma once

#include "compare/engine/compare_section.h"
#include "compare/engine/line_match.h"

namespace vx::compare {

// The line after `x` in `side`, stepping with Blanks on over a run of unlinked blank lines
// (the file's last line when the run reaches the end); kNoLine after the last line.
int next_significant_line(const MatchContext& m, const std::vector<CompareLine>& side, int x);

// Phase "section": cuts one file (`side`) into sections covering every line in order. A
// section starting at a linked line (or, with Blanks on, a blank one) is `Same` and runs as
// long as consecutive significant lines link to consecutive significant lines of the other
// file; any other section is the run of unlinked lines up to the next linked one, with state
// LinesInLeftOnly or LinesInRightOnly.
SectionList build_sections(const MatchContext& m, Side side);

// Makes partners of the Same sections of both lists whose anchors (first linked line, or
// last line) are linked to each other.
void pair_partners(const MatchContext& m, SectionList& left, SectionList& right);

// Phase "pair": makes partners of the Same sections of both lists whose anchors (first linked
// line, or last line) are linked, then correspondents of unmatched left sections and the
// right sections at the same place between partnered neighbours, unique-matching the lines
// of each such pair. True when that matching made a link.
bool pair_sections(MatchContext& m, SectionList& left, SectionList& right);

} // namespace vx::compare
