// Brace matching: partners by nesting, the caret's place afterwards, and the failures; the
// pair shown beside the caret, searched within the window's lines only.
#include "editor/search/brace_match.h"
#include "fake_window.h"
#include "platform/host/fake_host.h"
#include "tests/support/document_from_text.h"

#include <gtest/gtest.h>

namespace {

using vx::search::brace_pair_near;
using vx::search::BracePair;
using vx::search::match_brace;
using vx::search::testing::FakeWindow;

TEST(BraceMatch, FindsPartnersByNesting) {
    struct Case {
        const char* text;
        std::size_t caret;
        std::size_t selected;
        std::size_t caret_after;
    };
    const Case cases[] = {
        {"f(a(b)c)\n", 1, 7, 8}, // forward: caret right after the partner
        {"f(a(b)c)\n", 3, 5, 6},
        {"f(a(b)c)\n", 7, 1, 1},    // on a closer: backward, caret right before the partner
        {"{ x }\n", 5, 0, 0},       // just after "}" with no brace under the caret
        {"{ ( }\n", 0, 4, 5},       // the other kind is ignored
        {"{\n\"}\"\n}\n", 0, 3, 4}, // braces in quotes count like any other
        {"a{\nb{c}\n}\n", 1, 8, 9}, // over lines and blocks
        {"a{\nb{c}\n}\n", 8, 1, 1},
    };
    for (const auto& c : cases) {
        vx::FakeHost host;
        FakeWindow w(c.text, vx::core::LineEndKind::Lf, 4);
        w.caret_at = c.caret;
        EXPECT_TRUE(match_brace(&w)) << c.text << " at " << c.caret;
        ASSERT_TRUE(w.selected) << c.text;
        EXPECT_EQ(w.selected->first, c.selected) << c.text << " at " << c.caret;
        EXPECT_EQ(w.selected->second, c.selected + 1);
        EXPECT_EQ(w.caret_at, c.caret_after) << c.text << " at " << c.caret;
        EXPECT_TRUE(host.boxes.empty());
    }
}

TEST(BraceMatch, FailuresLeaveTheCaretWhereItWas) {
    struct Case {
        const char* text;
        std::size_t caret;
        const char* message;
    };
    const Case cases[] = {
        {"ab(\n", 0, "Cursor must be on a brace for Brace Matching"},   // column 1
        {"a(b\n", 3, "Cursor must be on a brace for Brace Matching"},   // after an opener
        {"a)\nc\n", 3, "Cursor must be on a brace for Brace Matching"}, // column 1, line 2
        {"a(b\n", 1, "No matching brace found."},
        {"a)b\n", 1, "No matching brace found."},
        {"(}\n", 0, "No matching brace found."},
    };
    for (const auto& c : cases) {
        vx::FakeHost host;
        FakeWindow w(c.text);
        w.caret_at = c.caret;
        w.selected = {{0, 1}};
        EXPECT_FALSE(match_brace(&w)) << c.text;
        EXPECT_EQ(w.caret_at, c.caret) << c.text;
        EXPECT_EQ(w.selected, (std::pair<std::size_t, std::size_t>{0, 1}));
        ASSERT_EQ(host.boxes.size(), 1u) << c.text;
        EXPECT_EQ(host.boxes[0].text, c.message);
        EXPECT_EQ(host.boxes[0].caption, "Brace Matching");
    }
    EXPECT_FALSE(match_brace(nullptr));
}

TEST(BracePairNear, FindsThePartnerWithinTheShownLinesAndTheByteLimit) {
    struct Case {
        const char* text;
        std::uint32_t line, byte;  // the caret
        std::uint32_t first, last; // the lines shown
        std::size_t limit;
        std::optional<BracePair> want;
    };
    const std::string big = "{" + std::string(5000, 'x') + "}\n";
    const Case cases[] = {
        {"f(a(b)c)\n", 1, 1, 1, 1, 1000, BracePair{1, 1, 1, 7}},
        {"f(a(b)c)\n", 1, 6, 1, 1, 1000, BracePair{1, 5, 1, 3}}, // just after ")"
        {"f(a(b)c)\n", 1, 8, 1, 1, 1000, BracePair{1, 7, 1, 1}}, // at the line's end
        {"a{\nb{c}\n}\n", 1, 1, 1, 3, 1000, BracePair{1, 1, 3, 0}},
        {"a{\nb{c}\n}\n", 3, 0, 1, 3, 1000, BracePair{3, 0, 1, 1}},
        {"a{\nb{c}\n}\n", 3, 0, 2, 3, 1000, std::nullopt},    // the partner above the window
        {"a{\nb{c}\n}\n", 1, 1, 1, 2, 1000, std::nullopt},    // below it
        {"{ ( }\n", 1, 0, 1, 1, 1000, BracePair{1, 0, 1, 4}}, // the other kind ignored
        {"a(b\n", 1, 3, 1, 1, 1000, std::nullopt},            // after an opener: no brace
        {"a(b\n", 1, 1, 1, 1, 1000, std::nullopt},            // no partner at all
        {big.c_str(), 1, 0, 1, 1, 100, std::nullopt},         // past the byte limit
        {big.c_str(), 1, 0, 1, 1, 6000, BracePair{1, 0, 1, 5001}},
        {big.c_str(), 1, 5002, 1, 1, 100, std::nullopt},
    };
    for (const Case& c : cases) {
        auto view = vx::core::EditView::create(
            vx::testing::document_from_text(c.text, vx::core::LineEndKind::Lf, 6), true);
        ASSERT_TRUE(view && view->locate_line(c.line));
        EXPECT_EQ(brace_pair_near(*view, c.byte, c.first, c.last, c.limit), c.want)
            << c.text << " line " << c.line << " byte " << c.byte;
    }
}

} // namespace
