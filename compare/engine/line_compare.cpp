// The comparison loop.
#include "compare/engine/line_compare.h"

#include "compare/engine/composite.h"
#include "compare/engine/line_match.h"
#include "compare/engine/refine.h"
#include "compare/engine/sections.h"

namespace vx::compare {

// Repeats matching until it settles and sums up the outcome. compare_lines clears the links and
// prepares the hashes first, because matching relies on both, and builds the composite only from
// the final section lists. An empty composite counts as all same, with zero changed lines.
bool CompareResult::all_same() const {
    for (const CompareSection& s : composite)
        if (s.state != CompareState::Same) return false;
    return true;
}

long changed_lines(const SectionList& composite) {
    long n = 0;
    for (const CompareSection& s : composite)
        if (s.state != CompareState::Same) n += s.size();
    return n;
}

CompareResult compare_lines(FileText& left, FileText& right, bool ignore_blanks, bool refine) {
    left.reset_links();
    right.reset_links();
    left.ensure_hashes(ignore_blanks);
    right.ensure_hashes(ignore_blanks);
    MatchContext m{left.lines(), right.lines(), ignore_blanks, left.data(), right.data()};
    // Ten lines give the range 0 to 9; an empty file gets kNoLine as first, on which
    // match_unique_lines returns at once.
    const LineRange all_left{left.line_count() ? 0 : kNoLine, left.line_count() - 1};
    const LineRange all_right{right.line_count() ? 0 : kNoLine, right.line_count() - 1};

    CompareResult r;
    SectionList ls, rs;
    for (;;) {
        ++r.passes;
        bool linked = match_unique_lines(m, all_left, all_right);
        ls = build_sections(m, Side::Left);
        rs = build_sections(m, Side::Right);
        linked |= pair_sections(m, ls, rs);
        // Links made by pair_sections outdate ls and rs, so another round rebuilds them; the lists
        // kept come from a round that added none.
        if (!linked) break;
    }
    r.composite = build_composite(ls, rs);
    r.left = std::move(ls);
    r.right = std::move(rs);
    if (refine) refine_result(m, r);
    return r;
}

CompareResult one_sided_result(const FileText& file, Side side) {
    CompareResult r;
    SectionList list;
    // An empty file still gets a list, though an empty one, while the other side's stays absent.
    if (file.line_count() > 0) {
        CompareSection s;
        s.first = 0;
        s.last = file.line_count() - 1;
        s.state = CompareState::Same;
        s.side = side;
        s.left_number = 1;
        s.right_number = 1;
        list.push_back(s);
    }
    r.composite = list;
    if (side == Side::Left)
        r.left = std::move(list);
    else
        r.right = std::move(list);
    return r;
}

} // namespace vx::compare
