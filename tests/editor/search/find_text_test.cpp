// FindText over a chain of blocks: the walk, the stretch, seams, case, and a differential run.
#include "editor/search/find_text.h"
#include "platform/host/fake_host.h"
#include "search_doc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace vx::search;
using vx::core::LineEndKind;
using vx::core::TextPos;
using vx::search::testing::block_at;
using vx::search::testing::make_doc;

// "block:offset+length" or "none".
std::string show(const vx::core::Document& doc, const std::optional<Found>& f) {
    if (!f) return "none";
    int index = 0;
    // The walk compares block pointers, so the result must come from this very document while it
    // is alive. A block outside the chain would run the loop to the end and print the number of
    // blocks.
    for (auto* b = doc.first_block(); b && b != f->pos.block; b = b->next)
        ++index;
    return std::to_string(index) + ":" + std::to_string(f->pos.offset) + "+" +
           std::to_string(f->length);
}

struct Case {
    std::vector<std::string> blocks;
    const char* pattern;
    bool regular, match_case, backward;
    int block;            // the caret's block
    std::uint32_t offset; // and offset
    const char* want;
};

TEST(FindText, EdgeCaseTable) {
    vx::FakeHost host;
    // A forward match may start on the caret itself, while a backward match must end at or before
    // it. In "aaaa" a backward "aa" from caret 4 is therefore 2+2, and from caret 2 it is 0+2. In
    // "xab\r\nab\r\n" the second "ab" covers 5 to 7, so from caret 6 the search falls back to the
    // one at 1.
    const Case cases[] = {
        {{"ababac\r\n"}, "abac", true, true, false, 0, 0, "0:2+4"},
        {{"aaab\r\n"}, "aab", true, true, false, 0, 0, "0:1+3"},
        {{"aaaa\r\n"}, "aa", true, true, true, 0, 4, "0:2+2"},
        {{"aaaa\r\n"}, "aa", true, true, true, 0, 2, "0:0+2"},
        {{"abc a-c a.c\r\n"}, "a.c", true, true, false, 0, 0, "0:0+3"},
        {{"abc a-c a.c\r\n"}, "a.c", false, true, false, 0, 0, "0:8+3"},
        {{"abc\r\nx\r\n"}, "abc$", true, true, false, 0, 0, "0:0+3"},
        {{"abc\nabc\r\n"}, "abc$", true, true, false, 0, 0, "0:4+3"},
        {{"yx\r\n"}, "^x", true, true, false, 0, 1, "0:1+1"}, // at the caret mid-line
        {{"Strasse strasse\r\n"}, "STRASSE", true, false, false, 0, 0, "0:0+7"},
        {{"Strasse strasse\r\n"}, "STRASSE", true, false, true, 0, 15, "0:8+7"},
        {{"Strasse\r\n"}, "STRASSE", true, true, false, 0, 0, "none"},
        {{"\xc9t\xe9\r\n"}, "\xe9T\xc9", true, false, false, 0, 0, "none"}, // only A-Z fold
        {{"abc\r\n"}, "a", true, true, true, 0, 0, "none"},                 // caret at the start
        {{"abc\r\n"}, "a.", true, true, true, 0, 0, "none"},
        {{"abc\r\n"}, "^", true, true, true, 0, 0, "none"},
        {{"abcabc\r\n"}, "abc", true, true, false, 0, 1, "0:3+3"},
        {{"abcabc\r\n"}, "abc", true, true, true, 0, 5, "0:0+3"}, // must end in the stretch
        {{"abcabc\r\n"}, "b.*", true, true, true, 0, 5, "none"},  // first match ends past it
        {{"xab\r\nab\r\n"}, "a[b]", true, true, true, 0, 6, "0:1+2"},
        {{"abc\r\n"}, "a**", true, true, false, 0, 0, "none"},
    };
    for (const auto& c : cases) {
        // The document is kept in a local because the result points at one of its blocks, which
        // show looks up after the search.
        auto doc = make_doc(c.blocks);
        FindText f(c.pattern, c.regular, c.match_case);
        auto r = f.search({block_at(*doc, c.block), c.offset}, c.backward, doc->line_end());
        EXPECT_EQ(show(*doc, r), c.want) << c.pattern << (c.backward ? " backward" : " forward");
    }
}

TEST(FindText, MatchesAtBlockSeams) {
    vx::FakeHost host;
    // Block 0 is 13 bytes long and block 1 is 14, line ends included. "ab" stands before a line
    // end in both, at 9 and at 10. Each block ends in a whole line end, so the first byte of the
    // next one starts a line.
    auto doc = make_doc({"one\r\ntwo ab\r\n", "cd three\r\nab\r\n", "end\r\n"});
    struct Seam {
        const char* pattern;
        bool backward;
        int block;
        std::uint32_t offset;
        const char* want;
    };
    // A caret at a block's edge has nothing to search on one side, so the search goes on in the
    // neighbour: from offset 13 forward to block 1, from offset 0 back to block 0. In the last row
    // the caret is at the end of block 1, and "[^x]*" then takes all 5 bytes of "end\r\n", because
    // "$" holds at the end of the text as well.
    const Seam cases[] = {
        {"ab\r\ncd", false, 0, 0, "none"}, // a match never spans two blocks
        {"b\\x0d\\012c", false, 0, 0, "none"},
        {"ab$", false, 0, 0, "0:9+2"},  // the last line of a block
        {"^cd", false, 0, 10, "1:0+2"}, // the first line of the next block
        {"^cd", false, 0, 13, "1:0+2"}, // from the very end of the first block
        {"cd", true, 2, 3, "1:0+2"},    // backward across a block
        {"ab", true, 1, 0, "0:9+2"},    // caret at a block's start: the block before
        {"ab", true, 1, 1, "0:9+2"},
        {"ab", true, 2, 0, "1:10+2"},
        {"three\r\nab", false, 0, 0, "1:3+9"},
        {"e\r\ne", false, 0, 0, "none"},
        {"^e", false, 1, 5, "2:0+1"},
        {"[^x]*$", false, 1, 14, "2:0+5"}, // a negated class takes the line end too
    };
    for (const auto& c : cases) {
        FindText f(c.pattern, true, true);
        auto r = f.search({block_at(*doc, c.block), c.offset}, c.backward, doc->line_end());
        EXPECT_EQ(show(*doc, r), c.want) << c.pattern;
    }
}

TEST(FindText, EndAnchorInEveryLineEndKind) {
    vx::FakeHost host;
    struct K {
        LineEndKind kind;
        const char* text;
    };
    // Each text has "foo" at the end of a line twice. "foo$" must take the first, at 2, and "^foo"
    // must pass over it, as "x " stands before it on its line.
    const K kinds[] = {{LineEndKind::CrLf, "x foo\r\nfoo\r\n"},
                       {LineEndKind::LfCr, "x foo\n\rfoo\n\r"},
                       {LineEndKind::Lf, "x foo\nfoo\n"},
                       {LineEndKind::Cr, "x foo\rfoo\r"}};
    for (const auto& k : kinds) {
        auto doc = make_doc({k.text}, k.kind);
        FindText end("foo$", true, true), start("^foo", true, true);
        EXPECT_EQ(show(*doc, end.search({doc->first_block(), 0}, false, doc->line_end())), "0:2+3")
            << static_cast<int>(k.kind);
        // The second "foo" is at 7 after a two-byte line end and at 6 after a one-byte one, so its
        // place is taken from the text.
        std::uint32_t second = static_cast<std::uint32_t>(std::string(k.text).rfind("foo"));
        EXPECT_EQ(show(*doc, start.search({doc->first_block(), 0}, false, doc->line_end())),
                  "0:" + std::to_string(second) + "+3")
            << static_cast<int>(k.kind);
    }
}

TEST(FindText, BadPatternShowsTheTemplateMessage) {
    vx::FakeHost host;
    auto doc = make_doc({"abc\r\n"});
    bool regular = false;
    // A "*" at the start has no token to repeat, so compiling fails and the call returns no match.
    // The flag is set to true all the same: it tells that the text was treated as a regular
    // expression, not that it compiled.
    EXPECT_FALSE(find_text(*doc, "*abc", true, {}, {doc->first_block(), 0}, &regular));
    EXPECT_TRUE(regular);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Cannot make regular expression template.");
    EXPECT_EQ(host.boxes[0].style, vx::box::IconInformation);
    // With regular expressions off the same text is plain and simply not found.
    EXPECT_FALSE(find_text(*doc, "*abc", false, {}, {doc->first_block(), 0}, &regular));
    EXPECT_FALSE(regular);
    EXPECT_EQ(host.boxes.size(), 1u);
}

// Every match by repeated searches, forward from the start or backward from the end.
std::vector<std::string> all_matches(const vx::core::Document& doc, const char* pattern,
                                     bool match_case, bool backward) {
    FindText f(pattern, true, match_case);
    std::vector<std::string> out;
    TextPos caret{doc.first_block(), 0};
    if (backward) caret = {doc.last_block(), doc.last_block()->used};
    // An empty match would put the forward caret back where it was, so the number of rounds is
    // capped and the loop ends in any case.
    for (int guard = 0; guard < 100000; ++guard) {
        auto r = f.search(caret, backward, doc.line_end());
        if (!r) break;
        out.push_back(show(doc, r));
        // The next search starts where this match ended or, going backward, must end where this
        // one began, so neighbouring matches in the list never overlap.
        caret = backward ? r->pos : TextPos{r->pos.block, r->pos.offset + r->length};
    }
    return out;
}

TEST(FindText, BackwardMirrorsForward) {
    vx::FakeHost host;
    auto doc = make_doc({"int main(void) {\r\n  return foo(1);\r\n}\r\n",
                         "foo bar foofoo\r\n\r\nFOO [x] a.b\r\n", "last foo\r\n"});
    // Only patterns whose matches cannot overlap will do here: in "aaa", "aa" is found at 0 going
    // forward but at 1 going backward, and the two lists would rightly differ.
    const char* patterns[] = {"foo",  "o",    "FOO",  "[fb]o", "a\\.b", "\\[x]", "[{}]",
                              "[()]", "^foo", "foo$", "r.",    "o[^o]", "^}$",   "^$"};
    for (const char* p : patterns)
        for (bool match_case : {true, false}) {
            auto fwd = all_matches(*doc, p, match_case, false);
            auto bwd = all_matches(*doc, p, match_case, true);
            std::reverse(bwd.begin(), bwd.end());
            EXPECT_EQ(fwd, bwd) << p << (match_case ? "" : " (case-blind)");
        }
}

// The differential test: over real multi-block text (this tree's own sources), every match
// found by repeated FindText equals a straightforward search of each block.
TEST(FindText, AgreesWithAStraightforwardSearch) {
    vx::FakeHost host;
    std::string text;
    for (const char* f :
         {"/editor/search/matcher.cpp", "/editor/search/pattern.cpp",
          "/tests/editor/search/find_text_test.cpp", "/editor/search/find_text.cpp"})
        text += vx::search::testing::read_file(std::string(VX_SOURCE_DIR) + f);
    // With little or no text both lists could be empty and still agree. The check on the number of
    // blocks makes sure that there are seams to cross.
    ASSERT_GT(text.size(), 8000u);
    auto blocks = vx::search::testing::cut_into_blocks(text, 2000);
    ASSERT_GT(blocks.size(), 4u);
    auto doc = make_doc(blocks, LineEndKind::Lf);

    struct Pattern {
        const char* text;
        std::string members;
    }; // members: a class's bytes
    const Pattern patterns[] = {
        {"return", ""}, {"const", ""},    {"size_t", ""},   {"e", ""},    {"::", ""},
        {"  ", ""},     {"Found", ""},    {"\");", ""},     {"zzzq", ""}, {"[0-9]", "0123456789"},
        {"[{}]", "{}"}, {"[xyz]", "xyz"}, {"[A-C]", "ABC"},
    };
    for (const auto& p : patterns)
        for (bool match_case : {true, false}) {
            std::vector<std::string> want;
            int index = 0;
            // A needle cut in two by a seam must be missing from both lists, so each block is
            // searched by itself.
            for (const std::string& raw : blocks) {
                std::string b = raw, needle = p.text, members = p.members;
                if (!match_case) {
                    // Text, needle and members must all be folded: without case "[A-C]" stands for
                    // a, b and c, so "ABC" has to become "abc". Folding goes byte by byte and
                    // leaves the offsets as they are.
                    for (std::string* s : {&b, &needle, &members})
                        for (char& c : *s)
                            c = static_cast<char>(fold_byte(static_cast<unsigned char>(c)));
                }
                if (p.members.empty()) {
                    // The step is the needle's length, not 1, because all_matches resumes at a
                    // match's end: two spaces in a run of four are found at 0 and 2.
                    for (std::size_t at = b.find(needle); at != std::string::npos;
                         at = b.find(needle, at + needle.size()))
                        want.push_back(std::to_string(index) + ":" + std::to_string(at) + "+" +
                                       std::to_string(needle.size()));
                } else {
                    for (std::size_t at = 0; at < b.size(); ++at)
                        if (members.find(b[at]) != std::string::npos)
                            want.push_back(std::to_string(index) + ":" + std::to_string(at) + "+1");
                }
                ++index;
            }
            EXPECT_EQ(all_matches(*doc, p.text, match_case, false), want) << p.text << match_case;
        }
}

// A regular expression with a literal is looked for near the literal's hits: seeded texts in
// every line-end kind, searched from every offset, give what the matcher finds on its own.
TEST(FindText, RequiredLiteralFindsWhatTheMatcherFinds) {
    // "^$" has no literal to look for. "Fo+B" matches nothing with case, as the texts hold no "F"
    // or "B", but without case it finds "foOb".
    const char* patterns[] = {"fo[0-9]+ob", "^foo", "foo$",      "a.foo", "o*foo.*b", "[^a]foo",
                              "[a-z]*oob",  "fo?o", "x*ob[\r]b", "foob",  "^$",       "Fo+B"};
    const LineEndKind kinds[] = {LineEndKind::Lf, LineEndKind::CrLf, LineEndKind::Cr,
                                 LineEndKind::LfCr};
    std::uint32_t seed = 2112;
    // The low bits of such a generator repeat after a few steps, so they are shifted away before
    // the remainder is taken. The fixed seed makes a failure repeatable.
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // A text has 1 to 60 bytes, the length being drawn once, before the first round. The
        // string has 10 characters and next(11) goes up to 10, which picks its closing NUL, so NUL
        // bytes occur in the texts too.
        for (std::uint32_t i = 0, n = 1 + next(60); i < n; ++i)
            text += "foob1a\n\r O"[next(11)];
        LineEndKind kind = kinds[next(4)];
        auto doc = make_doc({text}, kind);
        const vx::core::LineEnd& le = doc->line_end();
        for (const char* p : patterns)
            for (bool match_case : {true, false}) {
                FindText finder(p, true, match_case);
                // The second argument folds the pattern only. The matcher compares bytes as they
                // are, so its text is folded by hand below, while the finder gets the unfolded
                // document and has to reach the same result.
                auto compiled = compile(p, !match_case);
                ASSERT_TRUE(finder.ok() && compiled) << p;
                Matcher m(*compiled);
                std::string folded = text;
                if (!match_case)
                    for (char& c : folded)
                        c = static_cast<char>(fold_byte(static_cast<unsigned char>(c)));
                // The matcher is given the text from at onward, just as the finder's stretch
                // starts at the caret. So "^" holds at each at, and the matcher's positions are
                // relative: a match at 2 with at 5 is shown as 7.
                for (std::uint32_t at = 0; at < text.size(); ++at) {
                    auto got = finder.search({doc->first_block(), at}, false, le);
                    m.begin(reinterpret_cast<const unsigned char*>(folded.data()) + at,
                            folded.size() - at,
                            {static_cast<unsigned char>(le.first()), le.length});
                    auto want = m.first_match(0);
                    std::string g =
                        got ? std::to_string(got->pos.offset) + "+" + std::to_string(got->length)
                            : "none";
                    std::string w =
                        want ? std::to_string(want->pos + at) + "+" + std::to_string(want->length)
                             : "none";
                    ASSERT_EQ(g, w)
                        << p << " from " << at << " in " << ::testing::PrintToString(text);
                }
            }
    }
}

TEST(FindText, Utf8DocumentsMatchWholeCharacters) {
    vx::FakeHost host;
    // "zé日é\n": z 0, é 1-2, 日 3-5, é 6-7.
    const std::string text = "z\xC3\xA9\xE6\x97\xA5\xC3\xA9\n";
    // In the row from offset 1, the repetition first runs to the end at 9, then gives back the
    // line feed and the last é, which the pattern's own é takes: 1 to 8, length 7. Offset 2 is in
    // the middle of the first é, so that row's match can start no earlier than 3 and covers 日 and
    // é, 3 + 2 bytes.
    struct U {
        const char* pattern;
        bool regular, match_case;
        std::uint32_t from;
        const char* want; // offset+length, or none
    } cases[] = {
        {"\xE6\x97\xA5", false, true, 0, "3+3"}, // a literal non-ASCII string
        {"z.", true, true, 0, "0+3"},            // "." takes the whole é
        {"z..", true, true, 0, "0+6"},           // and the whole 日
        {"[^z]", true, true, 0, "1+2"},          // a negated class likewise
        {"[^z]*\xC3\xA9", true, true, 1, "1+7"}, // backed off by whole characters
        {".\xC3\xA9", true, true, 2, "3+5"},     // never starting inside é
        {"Z\xC3\x89", true, false, 0, "0+3"},    // case-blind: É folds to é
        {"Z\xC3\x89", false, false, 0, "0+3"},   // in a plain search too
        {"\xC3\x89", false, true, 0, "none"},    // but not with case
        {"Z", false, false, 0, "0+1"},           // an ASCII needle case-blind
        {"Z", false, false, 1, "none"},          // and no other byte folds to it
    };
    for (const U& c : cases) {
        auto doc = make_doc({text}, LineEndKind::Lf);
        doc->set_utf8(true);
        FindText f(c.pattern, c.regular, c.match_case, true);
        ASSERT_TRUE(f.ok()) << c.pattern;
        auto got = f.search({doc->first_block(), c.from}, false, doc->line_end());
        std::string shown =
            got ? std::to_string(got->pos.offset) + "+" + std::to_string(got->length) : "none";
        EXPECT_EQ(shown, c.want) << c.pattern;
    }
    // In an 8-bit document the same bytes are single characters.
    auto doc = make_doc({text}, LineEndKind::Lf);
    // Here "." takes only the first byte of é, which makes the length 2 where the table above has
    // 3.
    FindText bytes("z.", true, true, false);
    auto got = bytes.search({doc->first_block(), 0}, false, doc->line_end());
    ASSERT_TRUE(got);
    EXPECT_EQ(got->length, 2u);
}

} // namespace
