// Over many generated pairs, the composite gives back both files: same, left-only and
// moved-left lines are the left file, same, right-only and moved-right lines the right file
// (exactly with Blanks off, up to blanks with Blanks on); and no marker sticks to a line.
#include "compare/engine/composite.h"
#include "compare/engine/line_compare.h"
#include "compare/engine/line_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {
using namespace vx::compare;

// A file of lines drawn from a small vocabulary (so lines repeat), sometimes without a
// final line feed, sometimes with a line longer than the reader's piece.
std::string random_file(std::mt19937& rng, const std::vector<std::string>& base) {
    static const char* vocabulary[] = {"a",  "b", "c",  "d",    "e", "f", "g",         "a b", " a",
                                       "\t", "",  "  ", "x\ty", "}", "{", "return 0;", "z z"};
    std::string out;
    std::vector<std::string> lines = base;
    if (lines.empty() || rng() % 4 == 0) {
        lines.clear();
        int n = static_cast<int>(rng() % 30);
        for (int i = 0; i < n; ++i)
            lines.push_back(vocabulary[rng() % std::size(vocabulary)]);
    } else {
        // Edit the base: changes, insertions, deletions and a moved block.
        for (int k = static_cast<int>(rng() % 5); k > 0 && !lines.empty(); --k) {
            std::size_t at = rng() % lines.size();
            switch (rng() % 3) {
            case 0:
                lines[at] = vocabulary[rng() % std::size(vocabulary)];
                break;
            case 1:
                lines.insert(lines.begin() + static_cast<long>(at),
                             "new" + std::to_string(rng() % 5));
                break;
            default:
                lines.erase(lines.begin() + static_cast<long>(at));
                break;
            }
        }
        if (lines.size() > 6 && rng() % 2) {
            std::size_t from = rng() % (lines.size() - 3), len = 1 + rng() % 3;
            std::vector<std::string> block(lines.begin() + static_cast<long>(from),
                                           lines.begin() + static_cast<long>(from + len));
            lines.erase(lines.begin() + static_cast<long>(from),
                        lines.begin() + static_cast<long>(from + len));
            std::size_t to = rng() % (lines.size() + 1);
            lines.insert(lines.begin() + static_cast<long>(to), block.begin(), block.end());
        }
    }
    if (rng() % 20 == 0) lines.push_back(std::string(600 + rng() % 500, 'L'));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += lines[i];
        if (i + 1 < lines.size() || rng() % 3) out += rng() % 8 ? "\n" : "\r\n";
    }
    return out;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t e = text.find('\n', start);
        e = e == std::string::npos ? text.size() : e + 1;
        out.push_back(text.substr(start, e - start));
        start = e;
    }
    return out;
}

// A file's text without blank lines and without spaces and tabs.
std::string without_blanks(const std::vector<std::string_view>& lines) {
    std::string out;
    for (std::string_view l : lines) {
        if (is_blank(l.data(), l.size())) continue;
        for (char c : l)
            if (c != ' ' && c != '\t') out += c;
    }
    return out;
}

// The length of a longest common subsequence of two files' lines (exact bytes).
int lcs_length(const FileText& a, const FileText& b) {
    std::vector<int> row(static_cast<std::size_t>(b.line_count()) + 1), prev(row);
    for (int i = 0; i < a.line_count(); ++i) {
        std::swap(row, prev);
        for (int j = 0; j < b.line_count(); ++j) {
            const std::size_t J = static_cast<std::size_t>(j);
            row[J + 1] = a.text(i) == b.text(j) ? prev[J] + 1 : std::max(prev[J + 1], row[J]);
        }
    }
    return row.back();
}

// Every fourth round each: Blanks off and on, refined and not. Refined with Blanks off, no
// composite marks more lines changed than a shortest edit script, nor more than unrefined.
TEST(CompareProperty, GivesBackBothFiles) {
    std::mt19937 rng(20261222);
    for (int round = 0; round < 4000; ++round) {
        const bool blanks = round % 2;
        const bool refine = (round / 2) % 2;
        std::string ltext = random_file(rng, {});
        std::vector<std::string> base = lines_of(ltext);
        for (auto& b : base) // the base without its line ends; random_file adds its own
            while (!b.empty() && (b.back() == '\n' || b.back() == '\r'))
                b.pop_back();
        std::string rtext = random_file(rng, base);

        FileText left(""), right("");
        left.set_content(ltext);
        right.set_content(rtext);
        CompareResult r = compare_lines(left, right, blanks, refine);
        if (refine) {
            FileText l2(""), r2("");
            l2.set_content(ltext);
            r2.set_content(rtext);
            const long plain = changed_lines(compare_lines(l2, r2, blanks).composite);
            ASSERT_LE(changed_lines(r.composite), plain) << ltext << "|" << rtext;
            if (!blanks) {
                const long shortest =
                    left.line_count() + right.line_count() - 2 * lcs_length(left, right);
                ASSERT_LE(changed_lines(r.composite), shortest) << ltext << "|\n" << rtext;
            }
        }

        std::vector<std::string_view> got_left, got_right;
        std::size_t rows = 0;
        for (const CompareSection& s : r.composite) {
            const FileText& f = s.side == Side::Left ? left : right;
            ASSERT_LE(s.first, s.last);
            for (int i = s.first; i <= s.last; ++i) {
                ++rows;
                switch (s.state) {
                case CompareState::Same:
                    got_left.push_back(f.text(i));
                    got_right.push_back(f.text(i));
                    break;
                case CompareState::LinesInLeftOnly:
                case CompareState::MovedLeftSide:
                    got_left.push_back(f.text(i));
                    break;
                case CompareState::LinesInRightOnly:
                case CompareState::MovedRightSide:
                    got_right.push_back(f.text(i));
                    break;
                default:
                    FAIL() << "state " << static_cast<int>(s.state);
                }
            }
        }
        std::vector<std::string_view> all_left, all_right;
        for (int i = 0; i < left.line_count(); ++i)
            all_left.push_back(left.text(i));
        for (int i = 0; i < right.line_count(); ++i)
            all_right.push_back(right.text(i));
        if (blanks) {
            ASSERT_EQ(without_blanks(got_left), without_blanks(all_left)) << ltext << "|" << rtext;
            ASSERT_EQ(without_blanks(got_right), without_blanks(all_right))
                << ltext << "|" << rtext;
        } else {
            std::string a, b, c, d;
            for (auto v : got_left)
                a += v;
            for (auto v : all_left)
                b += v;
            for (auto v : got_right)
                c += v;
            for (auto v : all_right)
                d += v;
            ASSERT_EQ(a, b) << "left\n" << ltext << "|\nright\n" << rtext;
            ASSERT_EQ(c, d) << "left\n" << ltext << "|\nright\n" << rtext;
        }

        // The written composite: one marker-led line per row.
        std::string file;
        append_composite_text(r.composite, left, right, file);
        std::vector<std::string> written = lines_of(file);
        ASSERT_EQ(written.size(), rows);
        for (const std::string& w : written) {
            ASSERT_GE(w.size(), 5u);
            std::string marker = w.substr(0, 4);
            ASSERT_TRUE(marker == "    " || marker == " <! " || marker == " !> " ||
                        marker == " <- " || marker == " -> ")
                << marker;
        }
    }
}

} // namespace
