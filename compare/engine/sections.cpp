// Building the sections of each file and pairing them.
#include "compare/engine/sections.h"

#include <algorithm>

namespace vx::compare {
namespace {

const CompareLine& line_at(const std::vector<CompareLine>& side, int i) {
    return side[static_cast<std::size_t>(i)];
}
bool linked(const std::vector<CompareLine>& side, int i) {
    return line_at(side, i).link != kNoLine;
}

// The last line of the matched run starting at s.
int matched_run_end(const MatchContext& m, const std::vector<CompareLine>& side,
                    const std::vector<CompareLine>& other, int s) {
    // This is the last line known to belong to the run.
    int c = s;
    if (!linked(side, s)) { // a blank line, Blanks on
        // A run that opens with blank lines starts its link check at the first linked line after
        // them. If an unmatched line with text comes first, the run is just the blanks before it;
        // if the blanks go on to the end of the file, t is the last line and belongs to the run.
        int t = next_significant_line(m, side, s);
        if (t == kNoLine) return s;
        if (!linked(side, t)) return m.blank(side, t) ? t : t - 1;
        c = t;
    }
    for (;;) {
        int t = next_significant_line(m, side, c);
        if (t == kNoLine) return c;
        if (linked(side, t)) {
            if (line_at(side, t).link == next_significant_line(m, other, line_at(side, c).link)) {
                c = t;
                continue;
            }
            // Ending just before t keeps the blanks between c and t in this section, so no line is
            // left out between two sections.
            return t - 1;
        }
        return m.blanks && m.blank(side, t) ? t : t - 1;
    }
}

// The first linked line of a section, else its last line.
int anchor(const std::vector<CompareLine>& side, const CompareSection& s) {
    for (int i = s.first; i <= s.last; ++i)
        if (linked(side, i)) return i;
    return s.last;
}

} // namespace

int next_significant_line(const MatchContext& m, const std::vector<CompareLine>& side, int x) {
    int t = m.next(side, x);
    if (t == kNoLine || !m.blanks) return t;
    while (!linked(side, t) && m.blank(side, t)) {
        int n = m.next(side, t);
        if (n == kNoLine) return t;
        t = n;
    }
    return t;
}

SectionList build_sections(const MatchContext& m, Side side) {
    const std::vector<CompareLine>& lines = side == Side::Left ? m.left : m.right;
    const std::vector<CompareLine>& other = side == Side::Left ? m.right : m.left;
    const int n = static_cast<int>(lines.size());
    SectionList out;
    for (int s = 0; s < n;) {
        CompareSection sec;
        sec.first = s;
        if (linked(lines, s) || (m.blanks && m.blank(lines, s))) {
            sec.last = matched_run_end(m, lines, other, s);
            sec.state = CompareState::Same;
        } else {
            int e = s;
            // Blanks inside an unmatched run do not cut it, even with Blanks on; only a linked
            // line does. So two unmatched sections never stand side by side, while two Same
            // sections can, where the links jump.
            while (e + 1 < n && !linked(lines, e + 1))
                ++e;
            sec.last = e;
            sec.state =
                side == Side::Left ? CompareState::LinesInLeftOnly : CompareState::LinesInRightOnly;
        }
        sec.side = side;
        out.push_back(sec);
        s = sec.last + 1;
    }
    return out;
}

void pair_partners(const MatchContext& m, SectionList& left, SectionList& right) {
    // Partners. Sections cover their file in order, so the right section holding a line is
    // found by binary search; a Same section there whose anchor is that line is the partner.
    std::vector<int> right_anchor(right.size(), kNoLine);
    // Each anchor is worked out once here. Sections that are not Same keep kNoLine, which the test
    // against target below can never equal.
    for (std::size_t q = 0; q < right.size(); ++q)
        if (right[q].state == CompareState::Same) right_anchor[q] = anchor(m.right, right[q]);
    for (std::size_t p = 0; p < left.size(); ++p) {
        CompareSection& P = left[p];
        if (P.state != CompareState::Same) continue;
        int g = anchor(m.left, P);
        int target = line_at(m.left, g).link;
        if (target == kNoLine) continue;
        // The search finds the first section starting after target, so the one before it holds the
        // line. With sections starting at 0, 4 and 9, target 6 finds the third, and q is 1.
        auto it =
            std::upper_bound(right.begin(), right.end(), target,
                             [](int line, const CompareSection& s) { return line < s.first; });
        if (it == right.begin()) continue;
        std::size_t q = static_cast<std::size_t>(it - right.begin()) - 1;
        if (right_anchor[q] != target) continue;
        P.partner = static_cast<int>(q);
        right[q].partner = static_cast<int>(p);
    }
}

bool pair_sections(MatchContext& m, SectionList& left, SectionList& right) {
    pair_partners(m, left, right);

    // Correspondents.
    bool changed = false;
    const int nl = static_cast<int>(left.size()), nr = static_cast<int>(right.size());
    auto same = [&](int i) {
        return left[static_cast<std::size_t>(i)].state == CompareState::Same;
    };
    for (int p = 0; p < nl; ++p) {
        CompareSection& P = left[static_cast<std::size_t>(p)];
        if (P.state == CompareState::Same) continue;
        const bool has_prev = p > 0, has_next = p + 1 < nl;
        if ((has_prev && !same(p - 1)) || (has_next && !same(p + 1))) continue;
        int s = kNoLine;
        if (has_prev) {
            int pp = left[static_cast<std::size_t>(p - 1)].partner;
            if (pp == kNoLine || pp + 1 >= nr) continue;
            // The candidate is the right section just after the previous section's partner, and
            // the next left section's partner must follow it directly. If section p - 1 has
            // partner 3, s is 4 and section p + 1 must have partner 5.
            s = pp + 1;
            if (right[static_cast<std::size_t>(s)].partner != kNoLine) continue;
            if (has_next) {
                int np = left[static_cast<std::size_t>(p + 1)].partner;
                int after_s = s + 1 < nr ? s + 1 : kNoLine;
                if (np != after_s) continue;
            } else if (s + 1 >= nr) {
                continue;
            }
        } else if (has_next) {
            int np = left[static_cast<std::size_t>(p + 1)].partner;
            if (np == kNoLine || np == 0) continue;
            s = np - 1;
            if (right[static_cast<std::size_t>(s)].partner != kNoLine) continue;
            if (s == 0) continue; // S must have a previous section
        } else {
            if (nr == 0) continue;
            s = 0;
        }
        CompareSection& S = right[static_cast<std::size_t>(s)];
        P.correspondent = s;
        S.correspondent = p;
        // The |= always makes the call, so a pair is matched even after an earlier one made a
        // link. The section lists are not rebuilt here and do not show the new links.
        changed |= match_unique_lines(m, {P.first, P.last}, {S.first, S.last});
    }
    return changed;
}

} // namespace vx::compare
