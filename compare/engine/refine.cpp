// The refinement pass.
#include "compare/engine/refine.h"

#include "compare/engine/composite.h"
#include "compare/engine/line_hash.h"
#include "compare/engine/sections.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <unordered_map>

namespace vx::compare {

// Files whose line counts (each plus one) multiply to more than this are not aligned exactly.
constexpr std::size_t kExactCells = 1'000'000;

namespace {

// Myers' linear-space search for a longest common subsequence of two sequences of class
// numbers, with a step budget.
class Lcs {
  public:
    Lcs(const std::vector<int>& a, const std::vector<int>& b, long& budget)
        : a_(a), b_(b), budget_(budget) {
        const std::size_t n = a.size() + b.size() + 3;
        fwd_.resize(2 * n + 1);
        bwd_.resize(2 * n + 1);
        offset_ = static_cast<long>(n);
    }

    // Matched positions (in a, in b) in order; false when the budget ran out.
    bool run(std::vector<std::pair<int, int>>& out) {
        out_ = &out;
        solve(0, static_cast<int>(a_.size()), 0, static_cast<int>(b_.size()));
        return budget_ >= 0;
    }

  private:
    struct Snake {
        int x, y, u, v; // from (x, y) to (u, v) along equal elements
    };

    int& F(long k) { return fwd_[static_cast<std::size_t>(k + offset_)]; }
    int& B(long k) { return bwd_[static_cast<std::size_t>(k + offset_)]; }

    void solve(int a0, int a1, int b0, int b1) {
        if (budget_ < 0) return;
        while (a0 < a1 && b0 < b1 &&
               a_[static_cast<std::size_t>(a0)] == b_[static_cast<std::size_t>(b0)]) {
            out_->push_back({a0++, b0++});
        }
        int suffix = 0;
        while (a0 < a1 && b0 < b1 &&
               a_[static_cast<std::size_t>(a1 - 1)] == b_[static_cast<std::size_t>(b1 - 1)]) {
            --a1, --b1, ++suffix;
        }
        if (a0 < a1 && b0 < b1) {
            Snake s = middle_snake(a0, a1, b0, b1);
            if (budget_ < 0) return;
            // After the trimming above, the middle snake always splits the problem.
            if (!(s.x == a0 && s.y == b0 && s.u == a1 && s.v == b1)) {
                solve(a0, s.x, b0, s.y);
                if (budget_ < 0) return;
                for (int i = 0; i < s.u - s.x; ++i)
                    out_->push_back({s.x + i, s.y + i});
                solve(s.u, a1, s.v, b1);
                if (budget_ < 0) return;
            }
        }
        for (int i = 0; i < suffix; ++i)
            out_->push_back({a1 + i, b1 + i});
    }

    bool eq(int x, int y) const {
        return a_[static_cast<std::size_t>(x)] == b_[static_cast<std::size_t>(y)];
    }

    // The middle snake of a[a0, a1) against b[b0, b1), coordinates relative to (a0, b0)
    // inside, absolute in the result.
    Snake middle_snake(int a0, int a1, int b0, int b1) {
        const int n = a1 - a0, m = b1 - b0;
        const long delta = n - m;
        const bool odd = (delta & 1) != 0;
        constexpr int kUnreachedF = INT_MIN / 2, kUnreachedB = INT_MAX / 2;
        for (long k = -m - 1; k <= n + 1; ++k) {
            F(k) = kUnreachedF;
            B(k) = kUnreachedB;
        }
        budget_ -= n + m;
        // Entry points of step 0: the forward search starts at (0, 0) as if from diagonal 1,
        // the backward one at (n, m) as if from diagonal delta - 1.
        F(1) = 0;
        B(delta - 1) = n;
        for (long d = 0; d <= (n + m + 1) / 2 + 1; ++d) {
            for (long k = -d; k <= d; k += 2) {
                if (k < -m || k > n) continue;
                int x = kUnreachedF;
                const int down = F(k + 1), right = F(k - 1);
                if (down != kUnreachedF && down - k <= m) x = down;
                if (right != kUnreachedF && right + 1 <= n && right + 1 > x) x = right + 1;
                if (x == kUnreachedF) {
                    F(k) = kUnreachedF;
                    continue;
                }
                const int x0 = x, y0 = static_cast<int>(x - k);
                int y = y0;
                while (x < n && y < m && eq(a0 + x, b0 + y))
                    ++x, ++y;
                budget_ -= 1 + (x - x0);
                F(k) = x;
                if (odd && k >= delta - (d - 1) && k <= delta + (d - 1) && B(k) != kUnreachedB &&
                    x >= B(k))
                    return {a0 + x0, b0 + y0, a0 + x, b0 + y};
            }
            for (long k = -d; k <= d; k += 2) {
                const long c = k + delta;
                if (c < -m || c > n) continue;
                int x = kUnreachedB;
                const int up = B(c - 1), left = B(c + 1);
                if (up != kUnreachedB && up - c >= 0) x = up;
                if (left != kUnreachedB && left - 1 >= 0 && left - 1 < x) x = left - 1;
                if (x == kUnreachedB) {
                    B(c) = kUnreachedB;
                    continue;
                }
                const int x1 = x, y1 = static_cast<int>(x - c);
                int y = y1;
                while (x > 0 && y > 0 && eq(a0 + x - 1, b0 + y - 1))
                    --x, --y;
                budget_ -= 1 + (x1 - x);
                B(c) = x;
                if (!odd && c >= -d && c <= d && F(c) != kUnreachedF && x <= F(c))
                    return {a0 + x, b0 + y, a0 + x1, b0 + y1};
            }
            if (budget_ < 0) break;
        }
        budget_ = -1; // not reached for sound input
        return {a0, b0, a1, b1};
    }

    const std::vector<int>& a_;
    const std::vector<int>& b_;
    long& budget_;
    std::vector<int> fwd_, bwd_;
    long offset_ = 0;
    std::vector<std::pair<int, int>>* out_ = nullptr;
};

} // namespace

namespace {

// Classes of equal lines of left[l0, l1) and right[r0, r1): equal hashes, then equal texts
// under the rule in force; per line its class, per class its count on each side.
struct LineClasses {
    std::vector<int> left, right;
    std::vector<std::array<int, 2>> count;
};

LineClasses classify(const MatchContext& m, int l0, int l1, int r0, int r1) {
    struct Rep {
        const char* text;
        std::uint32_t length;
    };
    std::vector<Rep> reps;
    LineClasses out;
    std::unordered_map<std::uint32_t, int> first_of_hash; // the newest class of each hash
    std::vector<int> next_same_hash;                      // class chains under one hash
    auto class_of = [&](const CompareLine& l, const char* data) {
        auto [it, fresh] = first_of_hash.try_emplace(l.hash, static_cast<int>(reps.size()));
        if (!fresh) {
            for (int c = it->second; c >= 0; c = next_same_hash[static_cast<std::size_t>(c)]) {
                const Rep& k = reps[static_cast<std::size_t>(c)];
                if (texts_equal(k.text, k.length, l.text(data), l.length(), m.blanks)) return c;
            }
            next_same_hash.push_back(it->second);
            it->second = static_cast<int>(reps.size());
        } else {
            next_same_hash.push_back(-1);
        }
        reps.push_back({l.text(data), l.length()});
        out.count.push_back({0, 0});
        return static_cast<int>(reps.size()) - 1;
    };
    const std::size_t nl = static_cast<std::size_t>(l1 - l0),
                      nr = static_cast<std::size_t>(r1 - r0);
    first_of_hash.reserve(nl + nr);
    out.left.resize(nl);
    out.right.resize(nr);
    for (std::size_t i = 0; i < nl; ++i) {
        out.left[i] = class_of(m.left[static_cast<std::size_t>(l0) + i], m.left_data);
        ++out.count[static_cast<std::size_t>(out.left[i])][0];
    }
    for (std::size_t j = 0; j < nr; ++j) {
        out.right[j] = class_of(m.right[static_cast<std::size_t>(r0) + j], m.right_data);
        ++out.count[static_cast<std::size_t>(out.right[j])][1];
    }
    return out;
}

} // namespace

bool common_lines(const MatchContext& m, int l0, int l1, int r0, int r1, long& budget,
                  LinePairs& out, bool without_blank_lines) {
    if (l0 >= l1 || r0 >= r1) return true;
    LineClasses c = classify(m, l0, l1, r0, r1);
    const std::size_t nl = c.left.size(), nr = c.right.size();
    budget -= static_cast<long>(nl + nr);
    std::vector<int>& lc = c.left;
    std::vector<int>& rc = c.right;
    auto count = [&](int cls, int side) {
        return c.count[static_cast<std::size_t>(cls)][static_cast<std::size_t>(side)];
    };
    // A line with no equal on the other side is in no common subsequence: set it aside.
    std::vector<int> a, b, at, bt;
    auto set_aside = [&](const std::vector<CompareLine>& side, int i) {
        return without_blank_lines && m.blank(side, i);
    };
    for (std::size_t i = 0; i < nl; ++i)
        if (count(lc[i], 1) && !set_aside(m.left, l0 + static_cast<int>(i))) {
            a.push_back(lc[i]);
            at.push_back(l0 + static_cast<int>(i));
        }
    for (std::size_t j = 0; j < nr; ++j)
        if (count(rc[j], 0) && !set_aside(m.right, r0 + static_cast<int>(j))) {
            b.push_back(rc[j]);
            bt.push_back(r0 + static_cast<int>(j));
        }
    c = {};
    if (a.empty() || b.empty()) return true;
    std::vector<std::pair<int, int>> found;
    Lcs lcs(a, b, budget);
    if (!lcs.run(found)) return false;
    for (auto [x, y] : found)
        out.push_back({at[static_cast<std::size_t>(x)], bt[static_cast<std::size_t>(y)]});
    return true;
}

bool fewest_marked_alignment(const MatchContext& m, int l0, int l1, int r0, int r1,
                             LinePairs& out) {
    const std::size_t nl = static_cast<std::size_t>(l1 - l0),
                      nr = static_cast<std::size_t>(r1 - r0);
    if ((nl + 1) * (nr + 1) > kExactCells) return false;
    if (nl == 0 || nr == 0) return true;
    const LineClasses c = classify(m, l0, l1, r0, r1);
    std::vector<char> blank_left(nl), blank_right(nr);
    for (std::size_t i = 0; i < nl; ++i)
        blank_left[i] = m.blank(m.left, l0 + static_cast<int>(i));
    for (std::size_t j = 0; j < nr; ++j)
        blank_right[j] = m.blank(m.right, r0 + static_cast<int>(j));
    // State per side: 1 after an unmatched line that is not blank (a blank line then costs),
    // 0 after a matched line or at the start. s = left state | right state << 1.
    constexpr int kInf = INT_MAX / 4;
    const std::size_t w = nr + 1;
    std::vector<int> prev(4 * w, kInf), cur(4 * w, kInf);
    // Per cell and state, 4 bits: the step that led there (1 left line unmatched, 2 right
    // line unmatched, 3 matched) and the state before it.
    std::vector<std::uint16_t> how((nl + 1) * w);
    auto put = [&](std::size_t i, std::size_t j, int st, int step, int before) {
        std::uint16_t& h = how[i * w + j];
        h = static_cast<std::uint16_t>((h & ~(0xF << (4 * st))) |
                                       ((step | before << 2) << (4 * st)));
    };
    for (std::size_t i = 0; i <= nl; ++i) {
        std::fill(cur.begin(), cur.end(), kInf);
        for (std::size_t j = 0; j <= nr; ++j) {
            int* here = &cur[4 * j];
            if (i == 0 && j == 0) {
                here[0] = 0;
                continue;
            }
            if (i > 0 && j > 0 && c.left[i - 1] == c.right[j - 1]) {
                const int* from = &prev[4 * (j - 1)];
                for (int s0 = 0; s0 < 4; ++s0)
                    if (from[s0] < here[0]) {
                        here[0] = from[s0];
                        put(i, j, 0, 3, s0);
                    }
            }
            if (i > 0) {
                const int* from = &prev[4 * j];
                const bool blank = blank_left[i - 1];
                for (int s0 = 0; s0 < 4; ++s0) {
                    if (from[s0] >= kInf) continue;
                    const int ls0 = s0 & 1;
                    const int st = (blank ? ls0 : 1) | (s0 & 2);
                    const int v = from[s0] + (blank ? ls0 : 1);
                    if (v < here[st]) {
                        here[st] = v;
                        put(i, j, st, 1, s0);
                    }
                }
            }
            if (j > 0) {
                const int* from = &cur[4 * (j - 1)];
                const bool blank = blank_right[j - 1];
                for (int s0 = 0; s0 < 4; ++s0) {
                    if (from[s0] >= kInf) continue;
                    const int rs0 = s0 >> 1;
                    const int st = (s0 & 1) | (blank ? rs0 : 1) << 1;
                    const int v = from[s0] + (blank ? rs0 : 1);
                    if (v < here[st]) {
                        here[st] = v;
                        put(i, j, st, 2, s0);
                    }
                }
            }
        }
        std::swap(prev, cur);
    }
    int st = 0;
    for (int k = 1; k < 4; ++k)
        if (prev[4 * nr + static_cast<std::size_t>(k)] <
            prev[4 * nr + static_cast<std::size_t>(st)])
            st = k;
    LinePairs reversed;
    for (std::size_t i = nl, j = nr; i > 0 || j > 0;) {
        const int h = (how[i * w + j] >> (4 * st)) & 0xF;
        const int step = h & 3;
        st = h >> 2;
        if (step == 3) {
            --i, --j;
            reversed.push_back({l0 + static_cast<int>(i), r0 + static_cast<int>(j)});
        } else if (step == 1)
            --i;
        else if (step == 2)
            --j;
        else
            return false; // not reached
    }
    out.insert(out.end(), reversed.rbegin(), reversed.rend());
    return true;
}

namespace {

// The steps the refinement may take per line of both files, and at least.
constexpr long kStepsPerLine = 40;
constexpr long kMinSteps = 4'000'000;
// Files of more lines than this (both together) are refined between anchors only.
constexpr long kWholeFileLines = 400'000;

void clear_links(MatchContext& m) {
    for (CompareLine& l : m.left)
        l.link = kNoLine;
    for (CompareLine& l : m.right)
        l.link = kNoLine;
}

void set_links(MatchContext& m, const LinePairs& pairs) {
    for (auto [i, j] : pairs) {
        m.left[static_cast<std::size_t>(i)].link = j;
        m.right[static_cast<std::size_t>(j)].link = i;
    }
}

// Calls fn(left, right) for the in-order matched lines of a composite, in order: the linked
// lines of its two-sided Same sections.
template <class Fn>
void for_each_in_order_pair(const MatchContext& m, const SectionList& composite, Fn&& fn) {
    int last_left = -1, last_right = -1;
    for (const CompareSection& s : composite) {
        if (s.state != CompareState::Same || s.left_number == 0 || s.right_number == 0) continue;
        const std::vector<CompareLine>& lines = s.side == Side::Right ? m.right : m.left;
        for (int k = s.first; k <= s.last; ++k) {
            const int other = lines[static_cast<std::size_t>(k)].link;
            if (other == kNoLine) continue;
            const int i = s.side == Side::Right ? other : k, j = s.side == Side::Right ? k : other;
            if (i <= last_left || j <= last_right) continue;
            fn(i, j);
            last_left = i, last_right = j;
        }
    }
}

// Fills every gap between consecutive pairs (and before the first, after the last) that has
// lines on both sides with their common lines. False when the budget ran out somewhere (the
// gaps done by then are kept).
bool fill_gaps(const MatchContext& m, const LinePairs& chain, long& budget, LinePairs& out,
               bool fewest_marked = false) {
    bool complete = true;
    int pi = -1, pj = -1;
    const int nl = static_cast<int>(m.left.size()), nr = static_cast<int>(m.right.size());
    for (std::size_t k = 0; k <= chain.size(); ++k) {
        const int ni = k < chain.size() ? chain[k].first : nl;
        const int nj = k < chain.size() ? chain[k].second : nr;
        if (ni - pi > 1 && nj - pj > 1) {
            long gap_budget = budget;
            LinePairs found;
            if (fewest_marked && fewest_marked_alignment(m, pi + 1, ni, pj + 1, nj, found))
                out.insert(out.end(), found.begin(), found.end());
            else if (common_lines(m, pi + 1, ni, pj + 1, nj, gap_budget, found))
                out.insert(out.end(), found.begin(), found.end());
            else
                complete = false;
            budget = gap_budget;
            if (budget < 0) budget = 0;
        }
        if (k < chain.size()) out.push_back(chain[k]);
        pi = ni, pj = nj;
    }
    return complete;
}

// The common lines of every gap between the in-order matched lines of a composite that has
// lines on both sides (the chain itself is not kept: a million-line pair has a million).
LinePairs gap_matches(const MatchContext& m, const SectionList& composite, long& budget,
                      std::size_t& chain_size) {
    LinePairs found;
    int pi = -1, pj = -1;
    chain_size = 0;
    auto gap = [&](int ni, int nj) {
        if (ni - pi > 1 && nj - pj > 1) {
            long gap_budget = budget;
            LinePairs here;
            if (common_lines(m, pi + 1, ni, pj + 1, nj, gap_budget, here))
                found.insert(found.end(), here.begin(), here.end());
            budget = gap_budget < 0 ? 0 : gap_budget;
        }
        pi = ni, pj = nj;
    };
    for_each_in_order_pair(m, composite, [&](int i, int j) {
        gap(i, j);
        ++chain_size;
    });
    gap(static_cast<int>(m.left.size()), static_cast<int>(m.right.size()));
    return found;
}

// Sections, partners and composite from the links in force.
void build_from_links(MatchContext& m, CompareResult& r) {
    SectionList ls = build_sections(m, Side::Left);
    SectionList rs = build_sections(m, Side::Right);
    pair_partners(m, ls, rs);
    r.composite = build_composite(ls, rs);
    r.left = std::move(ls);
    r.right = std::move(rs);
}

} // namespace

void refine_result(MatchContext& m, CompareResult& r) {
    const long nl = static_cast<long>(m.left.size()), nr = static_cast<long>(m.right.size());
    long best = changed_lines(r.composite);
    // With Blanks off no result marks fewer than the difference in length.
    const long floor = m.blanks ? 0 : std::labs(nl - nr);
    if (best <= floor || nl == 0 || nr == 0) return;

    std::vector<int> anchored(static_cast<std::size_t>(nl));
    for (std::size_t i = 0; i < anchored.size(); ++i)
        anchored[i] = m.left[i].link;
    long budget = kStepsPerLine * (nl + nr) + kMinSteps;

    // Tries the links of `chain`, with the anchored links that it leaves free (moved blocks)
    // and without them; keeps the better result when it marks fewer lines than the best.
    std::vector<int> kept; // the links of the result kept so far; empty: the anchored ones
    auto consider = [&](const LinePairs& chain) {
        std::vector<char> used_left(static_cast<std::size_t>(nl)),
            used_right(static_cast<std::size_t>(nr));
        for (auto [i, j] : chain)
            used_left[static_cast<std::size_t>(i)] = used_right[static_cast<std::size_t>(j)] = 1;
        for (int with_moves = 1; with_moves >= 0; --with_moves) {
            clear_links(m);
            set_links(m, chain);
            if (with_moves) {
                for (std::size_t i = 0; i < anchored.size(); ++i) {
                    const int j = anchored[i];
                    if (j == kNoLine || used_left[i] || used_right[static_cast<std::size_t>(j)])
                        continue;
                    m.left[i].link = j;
                    m.right[static_cast<std::size_t>(j)].link = static_cast<int>(i);
                }
            }
            CompareResult c;
            c.passes = r.passes;
            build_from_links(m, c);
            const long n = changed_lines(c.composite);
            if (n < best) {
                best = n;
                r = std::move(c);
                kept.resize(anchored.size());
                for (std::size_t i = 0; i < kept.size(); ++i)
                    kept[i] = m.left[i].link;
            }
        }
    };

    // The gaps between the anchored result's in-order matches, filled.
    std::size_t anchored_count = 0;
    if (LinePairs found = gap_matches(m, r.composite, budget, anchored_count); !found.empty()) {
        LinePairs chain;
        chain.reserve(anchored_count + found.size());
        for_each_in_order_pair(m, r.composite, [&](int i, int j) { chain.push_back({i, j}); });
        chain.insert(chain.end(), found.begin(), found.end());
        std::sort(chain.begin(), chain.end());
        found = {};
        consider(chain);
    }
    // With Blanks and small files, the alignment that marks fewest lines as the sections
    // count them, exactly, over the whole files.
    if (m.blanks && best > floor) {
        LinePairs exact;
        if (fewest_marked_alignment(m, 0, static_cast<int>(nl), 0, static_cast<int>(nr), exact))
            consider(exact);
    }
    // The whole files too, while that stays cheap in memory: the anchors themselves may be
    // the trouble (a unique line matched out of the longest run). With Blanks, a blank line
    // costs nothing where the sections take it in beside matched lines, so matching blank
    // lines may hold back the lines that count: the whole files are also matched with blank
    // lines set aside.
    for (int without_blank_lines = 0; without_blank_lines <= (m.blanks ? 1 : 0);
         ++without_blank_lines) {
        if (best <= floor || nl + nr > kWholeFileLines) break;
        LinePairs whole;
        if (!common_lines(m, 0, static_cast<int>(nl), 0, static_cast<int>(nr), budget, whole,
                          without_blank_lines))
            continue;
        if (without_blank_lines) {
            // Then between the lines matched, the alignment that marks fewest lines as the
            // sections count them.
            LinePairs with_blanks;
            fill_gaps(m, whole, budget, with_blanks, true);
            consider(with_blanks);
        } else if (whole.size() > anchored_count) {
            consider(whole);
        }
    }
    const std::vector<int>& links = kept.empty() ? anchored : kept;
    clear_links(m);
    for (std::size_t i = 0; i < links.size(); ++i)
        if (links[i] != kNoLine) {
            m.left[i].link = links[i];
            m.right[static_cast<std::size_t>(links[i])].link = static_cast<int>(i);
        }
}

} // namespace vx::compare
