// Outside text's line ends and tabs: every form of line end, mixed ones, the column block.
#include "editor/core/clipboard_text.h"
#include "editor/core/column_block.h"

#include <gtest/gtest.h>

namespace {

using namespace vx::core;

TEST(ClipboardText, ConvertsEveryLineEndToTheDocuments) {
    struct Case {
        const char* in;
        const char* to;
        const char* want;
    } cases[] = {
        {"no line end", "\r\n", "no line end"},
        {"a\r\nb\r\n", "\n", "a\nb\n"},
        {"a\nb\n", "\r\n", "a\r\nb\r\n"},
        {"a\n\rb\n\r", "\r", "a\rb\r"},
        {"a\rb\r", "\n\r", "a\n\rb\n\r"},
        // Mixed: each form counts once, also a CR LF after a first lone LF.
        {"a\nb\r\nc\rd", "\r\n", "a\r\nb\r\nc\r\nd"},
        {"a\r\nb\nc", "\n", "a\nb\nc"},
        // A final lone CR is one line end and nothing past it is read.
        {"abc\r", "\n", "abc\n"},
        {"\r", "\r\n", "\r\n"},
        // LF CR counts as one only when the text starts that way.
        {"a\n\rb", "\n", "a\nb"},
        {"a\r\nb\n\rc", "\n", "a\nb\n\nc"},
        {"\n\n\r\r", "\n", "\n\n\n\n"},
        {"\n\r\n\r\r", "\r\n", "\r\n\r\n\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(convert_line_ends(c.in, c.to), c.want) << testing::PrintToString(c.in);
}

TEST(ClipboardText, KeepsTabsAndStopsAtANul) {
    EXPECT_EQ(paste_form(std::string("a\tb\r\nc\0zz", 10), "\n"), "a\tb\nc");
}

TEST(ColumnBlock, RoundTripsAndIsRecognisedAfterConversion) {
    std::string crlf = make_column_block({"abc", "d  ", "   "}, "\r\n");
    EXPECT_EQ(crlf, "*Vorelix Column Block*\r\nabc\r\nd  \r\n   \r\n");
    std::string lf = paste_form(crlf, "\n");
    ASSERT_TRUE(is_column_block(lf));
    ColumnBlock b = parse_column_block(lf, "\n");
    EXPECT_EQ(b.width, 3u);
    EXPECT_EQ(b.rows, (std::vector<std::string>{"abc", "d  ", "   "}));
    EXPECT_FALSE(is_column_block("*Vorelix Column Bloc"));
    EXPECT_EQ(parse_column_block("*Vorelix Column Block*\nxy\nz", "\n").rows,
              (std::vector<std::string>{"xy", "z"}));
}

} // namespace
