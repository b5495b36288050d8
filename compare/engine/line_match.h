// Phase "match": linking equal lines of two files, match-and-expand, unique matching.
#pragma once

#include "compare/engine/file_text.h"

#include <vector>

namespace vx::compare {

// Consecutive lines of one file, inclusive; first == kNoLine for none.
struct LineRange {
    int first = kNoLine;
    int last = kNoLine;
};

// The two files being matched and the rule in force. Hashes must be valid for `blanks`.
struct MatchContext {
    std::vector<CompareLine>& left;
    std::vector<CompareLine>& right;
    bool blanks;           // ignore blanks
    const char* left_data; // the bytes the lines of each side lie in
    const char* right_data;

    const char* data(const std::vector<CompareLine>& side) const {
        return &side == &left ? left_data : right_data;
    }

    int next(const std::vector<CompareLine>& side, int i) const {
        return i != kNoLine && i + 1 < static_cast<int>(side.size()) ? i + 1 : kNoLine;
    }
    static int previous(int i) { return i > 0 ? i - 1 : kNoLine; }
    bool blank(const std::vector<CompareLine>& side, int i) const;
};

// Links left line a and right line b when both exist, neither is linked and they are equal
// (hash, then bytes, under the context's rule). True when a link was made.
bool link_lines(MatchContext& m, int a, int b);

// With Blanks on: steps `line` over blank lines in the given direction (+1 or -1), never
// past `stop` and never beyond the file. True when it moved at least once.
bool skip_blank_lines(const MatchContext& m, const std::vector<CompareLine>& side, int& line,
                      int stop, int direction);

// Links the pair (a in left range A, b in right range B) and the pairs after it, then, when a
// is linked, the pairs before it, as far as they stay equal; blank lines may be stepped over
// with Blanks on. The forward phase stops at the lines after A and B, the backward one at the
// lines before them (a side that starts on its stop is no longer held by it). True when any
// link was made.
bool match_and_expand(MatchContext& m, int a, LineRange A, int b, LineRange B);

// Matches A against B: expands from both first lines and both last lines, then from every
// still unlinked line of A whose hash occurs exactly once among A's unlinked lines and once
// among B's. True when any link was made.
bool match_unique_lines(MatchContext& m, LineRange A, LineRange B);

} // namespace vx::compare
