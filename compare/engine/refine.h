// Phase "refine": after the anchored matching, a shortest edit script (Myers) inside the
// changed regions between the in-order matched blocks, and of the whole files; a candidate
// replaces the anchored result only when it marks fewer lines changed.
#pragma once

#include "compare/engine/line_compare.h"
#include "compare/engine/line_match.h"

#include <utility>
#include <vector>

namespace vx::compare {

// Matched lines (left index, right index), increasing in both.
using LinePairs = std::vector<std::pair<int, int>>;

// A longest common subsequence of left[l0, l1) and right[r0, r1) under the context's line
// equality, appended to `out` in order. Lines without an equal on the other side are set
// aside first, and so are blank lines when asked; the search gives up (false, `out` as it
// was) once it has taken more than `budget` steps, and `budget` is lowered by the steps taken.
bool common_lines(const MatchContext& m, int l0, int l1, int r0, int r1, long& budget,
                  LinePairs& out, bool without_blank_lines = false);

// With Blanks: the alignment of left[l0, l1) and right[r0, r1), each just after a matched
// line or at the start, that marks fewest lines changed as the sections count them (an
// unmatched blank line costs only after an unmatched line of its own file that is not blank,
// up to the next matched one), found exactly by dynamic programming and appended to `out`;
// false for regions too large for that.
bool fewest_marked_alignment(const MatchContext& m, int l0, int l1, int r0, int r1, LinePairs& out);

// Refines a finished result (links of `m` as the anchored matching left them, `r` built
// from them): tries the in-order blocks with their gaps filled by common_lines, with and
// without the moved blocks, and a common_lines of the whole files likewise; keeps `r` unless
// one of them marks fewer lines changed. The links of `m` end as the kept result's.
void refine_result(MatchContext& m, CompareResult& r);

} // namespace vx::compare
