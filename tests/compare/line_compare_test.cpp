// The line comparison's results as exact composites, the section lists, the passes of the
// loop and the item's life cycle (discard, drop, one-sided items).
#include "compare/engine/compare_list.h"
#include "compare/engine/composite.h"
#include "compare/engine/line_compare.h"

#include <gtest/gtest.h>

namespace {
using namespace vx::compare;

// Feeds short in-memory texts through the comparison and checks the outcome at three levels: the
// composite written out as text, the section lists with their numbers and partners, and the
// CompareItem that owns files and results. Compared serves the first two: it sets both contents,
// compares, then renders the composite. Sections refer to lines by index, so the two FileText
// objects must live as long as the result is read. The later tests call CompareItem or
// compare_lines directly, to switch modes on the same files.
struct Compared {
    FileText left{""}, right{""};
    CompareResult result;
    std::string text;
    Compared(const std::string& l, const std::string& r, bool blanks) {
        left.set_content(l);
        right.set_content(r);
        result = compare_lines(left, right, blanks);
        append_composite_text(result.composite, left, right, text);
    }
};

struct CompositeCase {
    const char* name;
    // Strings, not char pointers, so that a case can hold NUL bytes by giving its length. The
    // expected text of that case is 22 bytes: 6 for the common line and 8 for each changed one.
    std::string left, right;
    bool blanks;
    // Four spaces mark a common line, " <! " and " !> " a line in the left or right file only, "
    // <- " and " -> " the two sides of a moved block. Common lines show the right file's text: "a
    // b" against "ab" prints "ab".
    std::string composite;
};

// In the move cases the longer block stays common and the shorter is reported twice, once per
// side: with x of 2 lines and y of 4, x moves; with 4 and 2, y does. At 2 and 2, x stays.
TEST(CompareLines, Composites) {
    const CompositeCase cases[] = {
        {"identical files", "a\nb\nc\n", "a\nb\nc\n", false, "    a\n    b\n    c\n"},
        {"CR LF against LF: no line is equal", "a\r\nb\r\n", "a\nb\n", true,
         " <! a\r\n <! b\r\n !> a\n !> b\n"},
        {"blanks on: a b equals ab", "x\na b\ny\n", "x\nab\ny\n", true, "    x\n    ab\n    y\n"},
        {"blanks off: a b differs from ab", "x\na b\ny\n", "x\nab\ny\n", false,
         "    x\n <! a b\n !> ab\n    y\n"},
        {"blanks on: blank lines inside a common block do not split it", "a\nb\n\n \n\tc\nd\n",
         "a\nb\nc\nd\n", true, "    a\n    b\n    c\n    d\n"},
        {"blanks off: they do", "a\nb\n\n\nc\nd\n", "a\nb\nc\nd\n", false,
         "    a\n    b\n <! \n <! \n    c\n    d\n"},
        {"block moved from the top to the bottom", "x1\nx2\ny1\ny2\ny3\ny4\n",
         "y1\ny2\ny3\ny4\nx1\nx2\n", false,
         " <- x1\n <- x2\n    y1\n    y2\n    y3\n    y4\n -> x1\n -> x2\n"},
        {"a larger moved block: the crossed one is reported", "x1\nx2\nx3\nx4\ny1\ny2\n",
         "y1\ny2\nx1\nx2\nx3\nx4\n", false,
         " -> y1\n -> y2\n    x1\n    x2\n    x3\n    x4\n <- y1\n <- y2\n"},
        {"equal sizes: the right block is the moved one", "x1\nx2\ny1\ny2\n", "y1\ny2\nx1\nx2\n",
         false, " -> y1\n -> y2\n    x1\n    x2\n <- y1\n <- y2\n"},
        {"different last lines after a common block", "a\nb\nx\n", "a\nb\ny\n", false,
         "    a\n    b\n <! x\n !> y\n"},
        {"empty left file", "", "a\nb\n", false, " !> a\n !> b\n"},
        {"empty right file", "a\n", "", false, " <! a\n"},
        {"both empty", "", "", true, ""},
        {"the last line without a feed gets one", "a\nb", "a\nc", false, "    a\n <! b\n !> c\n"},
        {"NUL bytes neither truncate nor equate", std::string("k\na\0x\n", 6),
         std::string("k\na\0y\n", 6), false, std::string("    k\n <! a\0x\n !> a\0y\n", 22)},
        {"a change between unique lines", "a\nb\nc\nd\ne\n", "a\nb\nC\nd\ne\n", false,
         "    a\n    b\n <! c\n !> C\n    d\n    e\n"},
        {"insertion and deletion", "a\nb\nc\n", "a\nn\nb\n", false, "    a\n !> n\n    b\n <! c\n"},
    };
    for (const CompositeCase& c : cases) {
        Compared r(c.left, c.right, c.blanks);
        EXPECT_EQ(r.text, c.composite) << c.name;
    }
}

TEST(CompareLines, IdenticalFilesGiveOneSameSection) {
    Compared r("a\nb\n", "a\nb\n", true);
    ASSERT_EQ(r.result.composite.size(), 1u);
    EXPECT_EQ(r.result.composite[0].state, CompareState::Same);
    // Section numbers count lines from 1, unlike the zero-based first and last.
    EXPECT_EQ(r.result.composite[0].left_number, 1);
    EXPECT_EQ(r.result.composite[0].right_number, 1);
    EXPECT_TRUE(r.result.all_same());
}

TEST(CompareLines, ALocallyUniqueLineNeedsAnotherPass) {
    // x is twice in each file, so whole-file matching leaves it; pairing the unmatched
    // sections between a, b and c finds it unique there, and the loop runs again.
    Compared r("a\nL1\nx\nL2\nb\nL3\nx\nL4\nc\n", "a\nR1\nx\nR2\nb\nR3\nx\nR4\nc\n", false);
    // A lower bound only, as the number of passes is not fixed. Between a and b the leftover parts
    // are L1 x L2 and R1 x R2, where x occurs once on each side and so can be paired.
    EXPECT_GE(r.result.passes, 2);
    EXPECT_EQ(r.text, "    a\n <! L1\n !> R1\n    x\n <! L2\n !> R2\n    b\n"
                      " <! L3\n !> R3\n    x\n <! L4\n !> R4\n    c\n");
}

TEST(CompareLines, SectionListsAndNumbers) {
    Compared r("m1\nm2\na\nb\nc\n", "a\nb\nc\nn\nm1\nm2\n", false);
    ASSERT_TRUE(r.result.left && r.result.right);
    const SectionList& L = *r.result.left;
    const SectionList& R = *r.result.right;
    ASSERT_EQ(L.size(), 2u);
    ASSERT_EQ(R.size(), 3u);
    // A partner is an index into the other file's section list: the left m block is section 0, its
    // match is section 2 on the right. The added line n has no counterpart and carries kNoLine.
    EXPECT_EQ(L[0].partner, 2);
    EXPECT_EQ(L[1].partner, 0);
    EXPECT_EQ(R[1].partner, kNoLine);
    EXPECT_EQ(R[1].size(), 1);
    // Composite: m moved-left (1, 5), a..c Same (3, 1), n right-only (0, 4), m moved-right.
    struct Expect {
        CompareState state;
        int left, right;
    } want[] = {
        {CompareState::MovedLeftSide, 1, 5},
        {CompareState::Same, 3, 1},
        {CompareState::LinesInRightOnly, 0, 4},
        {CompareState::MovedRightSide, 1, 5},
    };
    // Must stop the test on a mismatch, since the loop below indexes the composite up to the
    // length of want.
    ASSERT_EQ(r.result.composite.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(r.result.composite[i].state, want[i].state) << i;
        EXPECT_EQ(r.result.composite[i].left_number, want[i].left) << i;
        EXPECT_EQ(r.result.composite[i].right_number, want[i].right) << i;
    }
}

TEST(CompareItemLife, ChangingBlanksRecomparesAndDiscardKeepsLines) {
    auto l = std::make_unique<FileText>("");
    auto r = std::make_unique<FileText>("");
    l->set_content("x\na b\n");
    r->set_content("x\nab\n");
    // The item takes over both files, so from here on they are reached through left_file() and not
    // through l and r.
    CompareItem item(std::move(l), std::move(r));
    const SectionList* on = item.composite(true);
    ASSERT_NE(on, nullptr);
    EXPECT_EQ(on->size(), 1u);
    const SectionList* off = item.composite(false);
    ASSERT_NE(off, nullptr);
    // With Blanks off the one common section becomes three: x common, "a b" left only, "ab" right
    // only.
    EXPECT_EQ(off->size(), 3u);
    // Discarding drops the pairing but not the text: the file stays loaded and each line's link is
    // reset, so the next composite call can compare again without old links in the way.
    item.discard_results();
    EXPECT_TRUE(item.left_file()->loaded());
    for (const CompareLine& line : item.left_file()->lines())
        EXPECT_EQ(line.link, kNoLine);
    EXPECT_EQ(item.composite(true)->size(), 1u);
}

TEST(CompareItemLife, AOneSidedItemIsOneSameSectionNumberedFromOne) {
    auto only = std::make_unique<FileText>("");
    only->set_content("p\nq\n");
    // The null left side means there is nothing to compare with: the left list stays absent, yet
    // the composite still covers the whole right file and numbers both sides from 1.
    CompareItem item(nullptr, std::move(only));
    const CompareResult* r = item.result_of(true);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->left.has_value());
    ASSERT_TRUE(r->right.has_value());
    ASSERT_EQ(r->composite.size(), 1u);
    EXPECT_EQ(r->composite[0].state, CompareState::Same);
    EXPECT_EQ(r->composite[0].first, 0);
    EXPECT_EQ(r->composite[0].last, 1);
    EXPECT_EQ(r->composite[0].left_number, 1);
    EXPECT_EQ(r->composite[0].right_number, 1);
}

TEST(CompareItemLife, AnUnreadableFileGivesNoLists) {
    auto l = std::make_unique<FileText>("/nonexistent/vx/left");
    auto r = std::make_unique<FileText>("");
    r->set_content("a\n");
    CompareItem item(std::move(l), std::move(r));
    // One unreadable file is enough to withhold the lists, although the right one has its content.
    // Callers must therefore check for null before using them.
    EXPECT_EQ(item.composite(true), nullptr);
    EXPECT_EQ(item.left_sections(true), nullptr);
    EXPECT_TRUE(item.left_file()->unreadable());
}

// Repetitive text (every line occurs many times) with a few lines deleted: the anchors of
// unique lines find almost nothing, the refinement marks only the deleted lines; without it
// the plain anchored result stands.
TEST(CompareLines, RefinementOnRepetitiveText) {
    std::string l, r;
    const char* cycle[] = {"{\n", "x = 0;\n", "}\n", "\n"};
    for (int i = 0; i < 400; ++i) {
        l += cycle[i % 4];
        // The three dropped lines are of different kinds: 101 % 4 = 1 is "x = 0;", 202 % 4 = 2 is
        // "}", 303 % 4 = 3 is the blank line. With Blanks on the last does not count, which leaves
        // 2 changed lines, not 3.
        if (i != 101 && i != 202 && i != 303) r += cycle[i % 4];
    }
    for (bool blanks : {false, true}) {
        FileText a(""), b("");
        a.set_content(l);
        b.set_content(r);
        // Reduced to a count at once, because the second comparison works on the same two files
        // and the links checked below must be those of the refined run.
        const long plain = changed_lines(compare_lines(a, b, blanks, false).composite);
        CompareResult refined = compare_lines(a, b, blanks, true);
        EXPECT_GT(plain, 100) << blanks;
        EXPECT_EQ(changed_lines(refined.composite), blanks ? 2 : 3) << "line 303 is blank";
        // The links are those of the result: every Same line of the right file is linked.
        for (const CompareSection& s : refined.composite) {
            // Links are checked only with Blanks off. With Blanks on, a common block may span
            // blank lines that the other file lacks.
            if (s.state != CompareState::Same || !s.left_number || blanks) continue;
            // For a Same section, first and last are zero-based, inclusive line indexes into the
            // right file, so b is the file to look in.
            for (int i = s.first; i <= s.last; ++i)
                EXPECT_NE(b.lines()[static_cast<std::size_t>(i)].link, kNoLine);
        }
    }
}

// A moved block survives the refinement: it marks no more lines than without it.
TEST(CompareLines, RefinementKeepsMovedBlocks) {
    Compared c("m1\nm2\nm3\na\nb\nc\nd\ne\nf\n", "a\nb\nc\nd\ne\nf\nm1\nm2\nm3\n", false);
    FileText a(""), b("");
    a.set_content("m1\nm2\nm3\na\nb\nc\nd\ne\nf\n");
    b.set_content("a\nb\nc\nd\ne\nf\nm1\nm2\nm3\n");
    CompareResult refined = compare_lines(a, b, false, true);
    std::string text;
    append_composite_text(refined.composite, a, b, text);
    EXPECT_EQ(text, c.text);
    // Equality alone would also hold if neither run reported a move. This shows that the m block,
    // 3 lines against the 6 from a to f, is still marked as moved.
    EXPECT_EQ(text.substr(0, 5), " <- m");
}

} // namespace
