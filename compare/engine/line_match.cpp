// Linking equal lines and growing links into runs.
#include "compare/engine/line_match.h"

#include "compare/engine/hash_count_table.h"
#include "compare/engine/line_hash.h"

namespace vx::compare {

// Links equal lines of two files one to one and grows each link into a run. match_unique_lines
// starts from the ends of the ranges and from lines with a unique hash, match_and_expand works
// outwards from such a pair, and link_lines decides on each single pair. Links are only added
// here, so a line linked by an earlier step is left alone by later ones.
bool MatchContext::blank(const std::vector<CompareLine>& side, int i) const {
    const CompareLine& l = side[static_cast<std::size_t>(i)];
    // The bytes are chosen by the vector's address, so side must be the context's own left or
    // right, not a copy.
    return is_blank(l.text(data(side)), l.length());
}

bool link_lines(MatchContext& m, int a, int b) {
    if (a == kNoLine || b == kNoLine) return false;
    CompareLine& x = m.left[static_cast<std::size_t>(a)];
    CompareLine& y = m.right[static_cast<std::size_t>(b)];
    if (x.link != kNoLine || y.link != kNoLine) return false;
    // The hash rejects most unequal pairs cheaply; the texts must still be compared because
    // different lines can share a hash.
    if (x.hash != y.hash ||
        !texts_equal(x.text(m.left_data), x.length(), y.text(m.right_data), y.length(), m.blanks))
        return false;
    x.link = b;
    y.link = a;
    return true;
}

bool skip_blank_lines(const MatchContext& m, const std::vector<CompareLine>& side, int& line,
                      int stop, int direction) {
    bool moved = false;
    // The stop is tested before blankness, so a blank line standing on it is not stepped over.
    while (line != kNoLine && line != stop && m.blank(side, line)) {
        line = direction > 0 ? m.next(side, line) : MatchContext::previous(line);
        moved = true;
    }
    return moved;
}

namespace {

// One phase of match-and-expand: walks (a, b) in `direction` until a pair does not link (and
// no blank line can be stepped over) or a side stands on its stop.
bool expand(MatchContext& m, int a, int stop_a, int b, int stop_b, int direction) {
    bool changed = false;
    for (;;) {
        // A pair of blank lines is tried as a link first; skipping starts only when linking fails.
        if (link_lines(m, a, b)) {
            changed = true;
            a = direction > 0 ? m.next(m.left, a) : MatchContext::previous(a);
            b = direction > 0 ? m.next(m.right, b) : MatchContext::previous(b);
        } else {
            if (!m.blanks) break;
            // Both sides skip their blank lines before the pair is tried again, so two blank lines
            // on one side can face none on the other. Each further round has moved a side, so the
            // loop ends.
            bool moved_a = skip_blank_lines(m, m.left, a, stop_a, direction);
            bool moved_b = skip_blank_lines(m, m.right, b, stop_b, direction);
            if (!moved_a && !moved_b) break;
        }
        if (a == stop_a || b == stop_b) break;
    }
    return changed;
}

} // namespace

bool match_and_expand(MatchContext& m, int a, LineRange A, int b, LineRange B) {
    if (a == kNoLine || b == kNoLine) return false;
    // The stop is the line after the range, or kNoLine when the range reaches the end of the file,
    // which is also what stepping off the end yields.
    bool changed = expand(m, a, m.next(m.left, A.last), b, m.next(m.right, B.last), +1);
    // Tests the link itself and not changed: a may have been linked earlier, and the lines before
    // it can still grow the run.
    if (m.left[static_cast<std::size_t>(a)].link == kNoLine) return changed;
    int pa = MatchContext::previous(a), pb = MatchContext::previous(b);
    if (pa == kNoLine || pb == kNoLine) return changed;
    // From a = 5 and b = 7 this starts at 4 and 6, since the forward phase has already tried the
    // pair itself.
    changed |=
        expand(m, pa, MatchContext::previous(A.first), pb, MatchContext::previous(B.first), -1);
    return changed;
}

bool match_unique_lines(MatchContext& m, LineRange A, LineRange B) {
    if (A.first == kNoLine || B.first == kNoLine) return false;
    bool changed = match_and_expand(m, A.first, A, B.first, B);
    changed |= match_and_expand(m, A.last, A, B.last, B);

    // Counts of the unlinked lines of A and of B by hash, in one table.
    constexpr int kAhead = 16; // lines between a prefetch and its use
    HashCountTable counts;
    int unlinked = 0;
    for (int i = A.first; i <= A.last; ++i)
        unlinked += m.left[static_cast<std::size_t>(i)].link == kNoLine;
    for (int i = B.first; i <= B.last; ++i)
        unlinked += m.right[static_cast<std::size_t>(i)].link == kNoLine;
    // Counted after both expansions, so the table has room for exactly the lines that fill
    // inserts.
    counts.reserve(static_cast<std::size_t>(unlinked));
    auto fill = [&](int side, const std::vector<CompareLine>& lines, LineRange r) {
        for (int i = r.first; i <= r.last; ++i) {
            if (i + kAhead <= r.last)
                counts.prefetch(lines[static_cast<std::size_t>(i + kAhead)].hash);
            const CompareLine& l = lines[static_cast<std::size_t>(i)];
            // Linked lines are left out, so a line whose duplicates are all linked already becomes
            // unique.
            if (l.link == kNoLine) counts.insert(side, l.hash, i);
        }
    };
    fill(0, m.left, A);
    fill(1, m.right, B);
    for (int i = A.first; i <= A.last; ++i) {
        if (i + kAhead <= A.last)
            counts.prefetch(m.left[static_cast<std::size_t>(i + kAhead)].hash);
        const CompareLine& l = m.left[static_cast<std::size_t>(i)];
        // Checked again because an expansion earlier in this loop may have linked the line.
        if (l.link != kNoLine) continue;
        const HashCountTable::Entry* e = counts.find(l.hash);
        // Three equal lines in A count as 2, meaning more than one, and are passed over as
        // ambiguous.
        if (!e || e->count(0) != 1 || e->count(1) != 1) continue;
        // The counts are not updated as links arise, so the right line may be taken by now;
        // link_lines then refuses the pair.
        changed |= match_and_expand(m, i, A, e->first_right(), B);
    }
    return changed;
}

} // namespace vx::compare
