// The spans of single lines: comments of both kinds, quotes of both kinds, escapes, markers
// that count only at the start of a line, and keywords with and without case.
#include "editor/colour/line_colours.h"
#include "tests/editor/colour/colour_test_util.h"

#include <gtest/gtest.h>

namespace vx::colour {
namespace {

using namespace testing;

// Checks how one line is split into coloured spans and which comment state it leaves for the next
// line. Each table row gives a scheme, the state before the line, the line itself, a picture of
// the expected spans and the state after it. The schemes are built once from text, and a single
// loop runs every row through line_spans and line_state, which must agree on the state. The
// remaining tests cover what the table does not: word bounds in UTF-8 as byte offsets, and the
// state carried over several lines by text_state.
const std::string kCMarkers = "CMTSTART1=/*\nCMTEND1=*/\nCMTSTART2=//\nCMTEND2=\nESCAPE=\\\n";
// int belongs to class TYPES and shows as T in the pictures; if and return name no class and show
// as K.
const std::string kCWords = "int=TYPES\nif=\nreturn=\n";

struct Case {
    const char* what;
    const char* scheme; // key of schemes() below
    int in;             // state before the line: 0 outside, 1 or 2 inside that kind
    const char* line;
    const char* expect; // picture of the spans
    int out;
};

// The map is a function-local static, so the schemes are parsed on the first call only and the
// returned references stay valid for all later rows and tests.
const ColourScheme& scheme(const std::string& key) {
    static const std::map<std::string, ColourScheme> all = {
        {"c", ColourScheme::from_text("T", syntax_text(kCMarkers, kCWords))},
        {"c-no-escape", ColourScheme::from_text(
                            "T", syntax_text("CMTSTART1=/*\nCMTEND1=*/\nCMTSTART2=//\n", kCWords))},
        {"python", ColourScheme::from_text("T", syntax_text("CMTSTART1=\"\"\"\nCMTEND1=\"\"\"\n"
                                                            "CMTSTART2=#\nCMTEND2=\nESCAPE=\\\n",
                                                            "def=\nreturn=\n"))},
        {"line-start", ColourScheme::from_text("T", syntax_text("CMTSTART1=^;\nCMTSTART2=--\n"
                                                                "CMTEND2=\n",
                                                                "local=\n"))},
        {"same-start", ColourScheme::from_text("T", syntax_text("CMTSTART1=--\nCMTEND1=\n"
                                                                "CMTSTART2=--[[\nCMTEND2=]]\n",
                                                                "end=\n"))},
        {"case-blind",
         ColourScheme::from_text(
             "T", syntax_text("CASE=0\nCMTSTART1=REM\n", "if=\nLongIdentifierOfTwentyEightCh=\n"))},
        {"case-exact",
         ColourScheme::from_text("T", syntax_text("CASE=1\nCMTSTART1=REM\n", "if=\n"))},
        {"end-marker-2", ColourScheme::from_text("T", syntax_text("CMTSTART1=/*\nCMTEND1=*/\n"
                                                                  "CMTSTART2=<!--\nCMTEND2=-->\n",
                                                                  "x=\n"))},
    };
    // at() throws on an unknown key, so a misspelt scheme name in a row fails the test instead of
    // running against an empty scheme.
    return all.at(key);
}

// The two escape rows show what ESCAPE changes. With it, the quote at byte 3 of "a\"b" is skipped
// and the text runs over bytes 1 to 4. Without it, the same byte closes the quote, so the // at
// byte 5 starts a comment that takes in the last quote as well.
const Case kCases[] = {
    {"line comment", "c", 0, "x = 1; // note", ".......DDDDDDD", 0},
    {"block comment on one line", "c", 0, "/* a */ int b;", "CCCCCCC.TTT...", 0},
    {"block comment left open", "c", 0, "int a; /* open", "TTT....CCCCCCC", 1},
    {"block comment going on", "c", 1, "still here", "CCCCCCCCCC", 1},
    {"block comment closing", "c", 1, "end */ return", "CCCCCC.KKKKKK", 0},
    {"/*/ does not close itself", "c", 0, "a /*/ b", "..CCCCC", 1},
    {"two comments on a line", "c", 0, "/*a*/ if /*b*/", "CCCCC.KK.CCCCC", 0},
    {"markers inside quotes", "c", 0, "s = \"/* no */\"; // yes", ".....QQQQQQQQ...DDDDDD", 0},
    {"an apostrophe inside double quotes", "c", 0, "\"can't\" // x", ".QQQQQ..DDDD", 0},
    {"a double quote inside single quotes", "c", 0, "c = '\"'; // x", ".....S...DDDD", 0},
    {"an escaped quote", "c", 0, "\"a\\\"b\" // c", ".QQQQ..DDDD", 0},
    {"an escaped backslash", "c", 0, "\"a\\\\\" // c", ".QQQ..DDDD", 0},
    {"no escape: the backslash ends nothing", "c-no-escape", 0, "\"a\\\" // c\"", ".QQ..DDDDD", 0},
    {"a quote left open colours nothing and hides comments", "c", 0, "\"open // int",
     ".........TTT", 0},
    {"keywords are whole words", "c", 0, "if iff xif if_ _if", "KK................", 0},
    {"an empty quote", "c", 0, "\"\" if", "...KK", 0},
    {"docstring on one line", "python", 0, "\"\"\"doc\"\"\" def", "CCCCCCCCC.KKK", 0},
    {"docstring left open: the end is searched after the start", "python", 0, "x = \"\"\"",
     "....CCC", 1},
    {"docstring closing", "python", 1, "  text \"\"\" return", "CCCCCCCCCC.KKKKKK", 0},
    {"a hash inside a string", "python", 0, "s = \"#1\"  # note", ".....QQ...DDDDDD", 0},
    {"a ^ marker at the start of a line", "line-start", 0, "; note", "CCCCCC", 0},
    {"a ^ marker elsewhere", "line-start", 0, "local x ; y -- z", "KKKKK.......DDDD", 0},
    {"start markers at the same byte: kind 2", "same-start", 0, "end --[[ a ]] end",
     "KKK.DDDDDDDDD.KKK", 0},
    {"the shorter marker alone", "same-start", 0, "end -- ]] end", "KKK.CCCCCCCCC", 0},
    {"case-blind keywords and markers", "case-blind", 0, "IF x rem note", "KK...CCCCCCCC", 0},
    {"a keyword of 28 characters", "case-blind", 0, "LONGIDENTIFIEROFTWENTYEIGHTCH if",
     "KKKKKKKKKKKKKKKKKKKKKKKKKKKKK.KK", 0},
    {"a long non-keyword does not stop the line", "case-blind", 0,
     "NotAKeywordButVeryLongIndeedYes if", "................................KK", 0},
    {"case-exact keywords and markers", "case-exact", 0, "If if rem REM", "...KK.....CCC", 0},
    {"a kind 2 comment with an end marker", "end-marker-2", 0, "x <!-- y --> x /* z",
     "K.DDDDDDDDDD.K.CCCC", 1},
    {"kind 2 going on", "end-marker-2", 2, "y --> x", "DDDDD.K", 0},
};

TEST(LineColours, TableOfLines) {
    const WordBytes words = WordBytes::standard();
    for (const Case& c : kCases) {
        // Names the row in every failure message of this pass, since all rows share the same
        // expectations.
        SCOPED_TRACE(c.what);
        const ColourScheme& s = scheme(c.scheme);
        std::vector<Span> spans;
        const CommentState out =
            line_spans(s, c.line, CommentState::from_index(c.in), words, spans);
        // A picture cannot show an overlap, because a later span simply paints over an earlier
        // one; the loop at the end of the pass checks for that.
        EXPECT_EQ(picture(c.line, spans), c.expect) << c.line;
        EXPECT_EQ(out.index(), c.out);
        // The state alone, as the checkpoints read it, agrees with the painted spans.
        EXPECT_EQ(line_state(s, c.line, CommentState::from_index(c.in)).index(), c.out);
        // Starts at 1 so that i - 1 is valid; with no span or one span there is nothing to
        // compare. Spans may touch, as end is exclusive.
        for (std::size_t i = 1; i < spans.size(); ++i)
            EXPECT_LE(spans[i - 1].end, spans[i].begin) << "spans overlap";
    }
}

TEST(LineColours, WordsUnderUtf8AreWholeCharacters) {
    const ColourScheme& s = scheme("c");
    std::vector<Span> spans;
    // "é" (C3 A9) next to a keyword makes one longer word: no keyword, no half character.
    line_spans(s, "\xC3\xA9if if\xC3\xA9 if", {}, WordBytes::standard(), spans);
    // Fatal on purpose: spans[0] is read next and must exist.
    ASSERT_EQ(spans.size(), 1u);
    // The bytes are é 0-1, if 2-3, space 4, if 5-6, é 7-8, space 9, so only the last if, at 10 and
    // 11, stands alone.
    EXPECT_EQ(spans[0].begin, 10u);
    EXPECT_EQ(spans[0].end, 12u);
}

TEST(LineColours, Utf8WordsAreLettersAndDigitsOfAnyScript) {
    const ColourScheme& s = scheme("c");
    WordBytes words = WordBytes::standard();
    // With this set, a multi-byte character belongs to a word only if it is a letter or digit,
    // which is what separates the arrow from é and ж.
    words.utf8 = true;
    std::vector<Span> spans;
    // An arrow is no letter: "if" after it is a word of its own; "é" and "ж" are letters.
    line_spans(s, "x\xE2\x86\x92if \xC3\xA9if if\xD0\xB6 int", {}, words, spans);
    ASSERT_EQ(spans.size(), 2u);
    // x is byte 0 and the arrow takes bytes 1 to 3, so the first if covers 4 and 5.
    EXPECT_EQ(spans[0].begin, 4u);
    EXPECT_EQ(spans[0].end, 6u);
    // The words éif at 7-10 and ifж at 12-15 give no span, which leaves int at 17 as the second.
    EXPECT_EQ(spans[1].begin, 17u);
}

TEST(LineColours, TextStateFollowsLineEnds) {
    const ColourScheme& s = scheme("c");
    const core::LineEnd crlf = core::line_end_of(core::LineEndKind::CrLf);
    // The comment opens on the first line and nothing closes it on the second, so the state must
    // survive both line ends.
    EXPECT_EQ(text_state(s, "a /* b\r\nc\r\n", crlf, {}).index(), 1);
    EXPECT_EQ(text_state(s, "a /* b\r\nc */\r\n", crlf, {}).index(), 0);
    // A line comment ends with its line: the next line starts outside.
    EXPECT_EQ(text_state(s, "// /*\r\n", crlf, {}).index(), 0);
    // The last line may lack its line end.
    EXPECT_EQ(text_state(s, "x\r\n/* y", crlf, {}).index(), 1);
}

} // namespace
} // namespace vx::colour
