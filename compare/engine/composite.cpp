// Building the composite from the two section lists.
#include "compare/engine/composite.h"

namespace vx::compare {

// Merges the sections of two files into one list by moving a cursor through each and emitting a
// section for whichever side is due. Marking a section Consumed is how the cursors communicate:
// when one side emits a block whose partner lies elsewhere, the other side later finds that mark
// and emits its own copy as moved. Both input lists are therefore altered, and a second run needs
// fresh ones. The result holds line ranges, which the text writer resolves against the same two
// files.
SectionList build_composite(SectionList& left, SectionList& right) {
    SectionList out;
    std::size_t l = 0, r = 0;
    auto L = [&](int i) -> CompareSection& { return left[static_cast<std::size_t>(i)]; };
    auto R = [&](int i) -> CompareSection& { return right[static_cast<std::size_t>(i)]; };
    // Appends a composite section for the left section `li` and/or right section `ri`.
    auto emit = [&](int li, int ri, CompareState state) {
        CompareSection c;
        c.state = state;
        c.left_number = li == kNoLine ? 0 : L(li).first + 1;
        c.right_number = ri == kNoLine ? 0 : R(ri).first + 1;
        // Only the two left states copy lines from the left file, so they need a valid li; every
        // other state, Same included, needs a valid ri.
        const bool use_left =
            state == CompareState::LinesInLeftOnly || state == CompareState::MovedLeftSide;
        const bool use_right = !use_left;
        if (use_left) {
            c.side = Side::Left;
            c.first = L(li).first;
            c.last = L(li).last;
            L(li).state = CompareState::Consumed;
        }
        if (use_right) {
            c.side = Side::Right;
            c.first = R(ri).first;
            c.last = R(ri).last;
            R(ri).state = CompareState::Consumed;
        }
        // Same took its lines from the right, so the left section still has to be marked here.
        // Rule 7 can pass a state with no left section, hence the check.
        if (state == CompareState::Same && li != kNoLine) L(li).state = CompareState::Consumed;
        out.push_back(c);
    };
    // Each pass advances at least one cursor, so the loop ends.
    for (;;) {
        const bool have_l = l < left.size(), have_r = r < right.size();
        const int li = static_cast<int>(l), ri = static_cast<int>(r);
        if (!have_l && !have_r) break; // 1
        if (!have_l) {                 // 2
            int p = R(ri).partner;
            if (p != kNoLine)
                emit(p, ri, CompareState::MovedRightSide);
            else
                emit(kNoLine, ri, CompareState::LinesInRightOnly);
            ++r;
            continue;
        }
        if (!have_r) { // 3
            int p = L(li).partner;
            if (p != kNoLine)
                emit(li, p, CompareState::MovedLeftSide);
            else
                emit(li, kNoLine, CompareState::LinesInLeftOnly);
            ++l;
            continue;
        }
        CompareSection& ls = L(li);
        CompareSection& rs = R(ri);
        if (ls.state == CompareState::LinesInLeftOnly) { // 4
            emit(li, kNoLine, CompareState::LinesInLeftOnly);
            ++l;
        } else if (ls.partner == kNoLine) { // 5
            ++l;
        } else if (R(ls.partner).state == CompareState::Consumed) { // 6
            emit(li, ls.partner, CompareState::MovedLeftSide);
            ++l;
        } else if (rs.partner == kNoLine) { // 7
            emit(kNoLine, ri, rs.state);
            ++r;
        } else if (L(rs.partner).state == CompareState::Consumed) { // 8
            emit(rs.partner, ri, CompareState::MovedRightSide);
            ++r;
        } else if (ls.partner == ri) { // 9
            emit(li, ri, CompareState::Same);
            ++l;
            ++r;
        } else if (rs.size() <= ls.size()) { // 10
            // Left blocks A (3 lines), B (1 line) against right B, A: B is emitted here as moved
            // right, then A as Same, and the left B follows as moved left under rule 3.
            emit(rs.partner, ri, CompareState::MovedRightSide);
            ++r;
        } else {
            emit(li, ls.partner, CompareState::MovedLeftSide);
            ++l;
        }
    }
    return out;
}

void append_composite_text(const SectionList& composite, const FileText& left,
                           const FileText& right, std::string& out) {
    // The sink never refuses a piece, so the whole composite is added after whatever out already
    // holds.
    write_composite(composite, left, right, [&](std::string_view piece) {
        out.append(piece);
        return true;
    });
}

} // namespace vx::compare
