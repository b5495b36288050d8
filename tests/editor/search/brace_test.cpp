// Brace matching: partners by nesting, the caret's place afterwards, and the failures.
#include "editor/search/brace_match.h"
#include "fake_window.h"
#include "platform/host/fake_host.h"

#include <gtest/gtest.h>

namespace {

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

} // namespace
