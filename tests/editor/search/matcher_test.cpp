// Matching compiled patterns in one stretch: leftmost, greedy, anchors by line end kind.
#include "editor/search/matcher.h"
#include "editor/search/plain_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace {

using namespace vx::search;

// The first byte and the length are enough to tell the four kinds apart, since the second byte of
// a two-byte line end is the other one of CR and LF.
constexpr LineEndBytes kCrLf{'\r', 2};
constexpr LineEndBytes kLfCr{'\n', 2};
constexpr LineEndBytes kLf{'\n', 1};
constexpr LineEndBytes kCr{'\r', 1};

// "pos+len" of the first match from `from`, or "none".
std::string first(const std::string& pattern, const std::string& text, LineEndBytes eol = kCrLf,
                  std::size_t from = 0) {
    auto p = compile(pattern);
    // A refused pattern gets a word of its own, so that it cannot pass for a row that expects no
    // match.
    if (!p) return "refused";
    Matcher m(*p);
    m.begin(reinterpret_cast<const unsigned char*>(text.data()), text.size(), eol);
    auto r = m.first_match(from);
    return r ? std::to_string(r->pos) + "+" + std::to_string(r->length) : "none";
}

TEST(Matcher, LeftmostGreedyTable) {
    // In "x12x345y" the start at 0 fails, as "x" and not "y" follows the digits, and 3 is the next
    // start that works. "ab*b" matches "ab" by giving the b back to the pattern's last token,
    // which "ab?b" does not do.
    struct Case {
        const char* pattern;
        std::string text;
        const char* want;
    } cases[] = {
        {"a.c", "xxabc", "2+3"},       {"a.c", "a-c", "0+3"},
        {"a.c", "a\nc", "none"},     // "." never takes a line feed
        {"a.c", "a\rc", "0+3"},      // but takes a carriage return
        {"a.*", "xab\rc\nd", "1+4"}, // stops at the line feed
        {"ab?b", "ab", "none"},      // "?" is never retried without its token
        {"ab?b", "abb", "0+3"},        {"ab*b", "abb", "0+3"},
        {"ab*b", "ab", "0+2"},         {"ab+b", "ab", "none"},
        {"ab+b", "abbb", "0+4"},       {"a*", "baa", "0+0"}, // empty match at the first position
        {"a+", "baa", "1+2"},          {"x[0-9]+y", "x12x345y", "3+5"},
        {"[^a]", "aa\n", "2+1"}, // a negated class takes a line feed
        {"[z-a]", "a", "none"},        {"[z-a]", "b", "0+1"},
        {"[]", "abc", "none"},         {"c.*c", "cacbc", "0+5"}, // the farthest end wins
        {"a.*b.*c", "a1b2c3c", "0+7"}, {"\\.", "a.b", "1+1"},
        {"\\x41", "zA", "1+1"},        {"a\\", "a\\", "0+2"},
        {"[\xe9]", "i\xe9", "1+1"}, // 256-bit classes: no sharing with 'i'
    };
    for (const auto& c : cases)
        EXPECT_EQ(first(c.pattern, c.text), c.want) << c.pattern;
}

TEST(Matcher, AnchorsFollowTheDocumentsLineEnd) {
    struct Case {
        const char* pattern;
        std::string text;
        LineEndBytes eol;
        const char* want;
    };
    // "^$" matches at 3 in "ab\n\nc" because the byte before that place and the byte at it are
    // both line feeds. In the empty text the patterns made of anchors alone match, while "a*"
    // gives "none" although it can match zero bytes elsewhere.
    Case cases[] = {
        {"abc$", "abc\r\nx", kCrLf, "0+3"},
        {"abc$", "xabc", kCrLf, "1+3"},         // end of the text
        {"abc$", "abc\nabc\r\n", kCrLf, "4+3"}, // a bare LF is no line end in CR LF text
        {"abc$", "abc\nx\n", kLf, "0+3"},       // the files Linux users have
        {"abc$", "abc\n\rx", kLfCr, "0+3"},
        {"abc$", "abc\rx\r", kCr, "0+3"},
        {"abc$", "abc\rx\n", kLf, "none"},
        {"^x", "ax\r\nxb", kCrLf, "4+1"},
        {"^x", "ax\nxb", kLf, "3+1"},
        {"^x", "ax\rxb", kCr, "3+1"},
        {"^x", "ax\n\rxb", kLfCr, "4+1"},
        {"^x", "ax\nxb", kCrLf, "none"},
        {"^x", "x", kCrLf, "0+1"}, // the start of the stretch counts
        {"^$", "ab\n\nc", kLf, "3+0"},
        {"^ab$", "ab\nab", kLf, "0+2"},
        {"$", "", kLf, "0+0"}, // the empty stretch
        {"^", "", kLf, "0+0"},
        {"^$", "", kLf, "0+0"},
        {"a*", "", kLf, "none"},
        {"^a*$", "b\naa\n", kLf, "2+2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(first(c.pattern, c.text, c.eol), c.want) << c.pattern << " in " << c.text;
}

TEST(Matcher, StartsNoEarlierThanAsked) {
    EXPECT_EQ(first("ab", "abab", kLf, 1), "2+2");
    // The start limit does not cut the text: at 1, "^" still sees the "a" before it, so no line
    // starts there and the match is at 2. A limit at or past the end gives no match.
    EXPECT_EQ(first("^a", "a\na\n", kLf, 1), "2+1");
    EXPECT_EQ(first("^a", "a\na\n", kLf, 3), "none");
    EXPECT_EQ(first("a", "a", kLf, 1), "none");
    EXPECT_EQ(first("a", "a", kLf, 2), "none");
}

TEST(Matcher, KeepsNoStateBetweenTexts) {
    auto p = compile("a*a*b");
    ASSERT_TRUE(p);
    Matcher m(*p);
    // Both texts go through the same matcher. If the failures met in the first text were still
    // remembered, the match from 0 in the second would be lost, so begin has to forget them.
    std::string t1 = "aaaac", t2 = "aaab";
    m.begin(reinterpret_cast<const unsigned char*>(t1.data()), t1.size(), kLf);
    EXPECT_FALSE(m.first_match(0));
    m.begin(reinterpret_cast<const unsigned char*>(t2.data()), t2.size(), kLf);
    auto r = m.first_match(0);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (Match{0, 4}));
}

// Tried in greedy order with no memory at all: what the remembered failures must equal.
std::size_t naive(const CompiledPattern& p, const std::string& s, std::size_t i, std::size_t k) {
    // The result is the end of a match of tokens i onward from text position k, or this value,
    // which is no position in a text.
    const std::size_t none = static_cast<std::size_t>(-1);
    if (i == p.tokens.size()) return k;
    const Token& t = p.tokens[i];
    auto ok = [&](std::size_t at) {
        if (at >= s.size()) return false;
        unsigned char c = static_cast<unsigned char>(s[at]);
        if (t.kind == TokenKind::Literal) return c == t.byte;
        if (t.kind == TokenKind::Any) return c != '\n';
        return p.classes[t.class_index].has(c);
    };
    // The position is not checked, so this function is only good for patterns without "^", such as
    // those of the test below.
    if (t.kind == TokenKind::StartAnchor) return naive(p, s, i + 1, k);
    // Only a line feed counts as a line end here, so the matcher has to be run with kLf for the
    // two to be comparable.
    if (t.kind == TokenKind::EndAnchor)
        return k == s.size() || s[k] == '\n' ? naive(p, s, i + 1, k) : none;
    if (t.repeat == Repeat::Once) return ok(k) ? naive(p, s, i + 1, k + 1) : none;
    // An optional token that fits is taken for good. A retry without it would find matches that
    // the matcher does not give.
    if (t.repeat == Repeat::ZeroOrOne) return naive(p, s, i + 1, ok(k) ? k + 1 : k);
    std::size_t far = k;
    while (ok(far))
        ++far;
    std::size_t least = t.repeat == Repeat::OneOrMore ? k + 1 : k;
    if (far < least) return none;
    // Ends are tried from the farthest down, so the first success is the greedy one. The check for
    // least comes before the next --q, because least may be 0 and q is unsigned.
    for (std::size_t q = far;; --q) {
        std::size_t e = naive(p, s, i + 1, q);
        if (e != none) return e;
        if (q == least) break;
    }
    return none;
}

TEST(Matcher, RememberedFailuresChangeNoResult) {
    const char* patterns[] = {"a*a*b",  "a*ab",  "[ab]*b",   "a+a+", "x*y*z*",
                              "a.*a*b", "a?a*b", "[^b]*b+c", "a*",   "b+$"};
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int round = 0; round < 400; ++round) {
        std::string s;
        std::size_t n = next() % 24;
        for (std::size_t k = 0; k < n; ++k)
            s += "aabxyzc\n"[next() % 8];
        for (const char* pat : patterns) {
            auto p = compile(pat);
            ASSERT_TRUE(p);
            Matcher m(*p);
            m.begin(reinterpret_cast<const unsigned char*>(s.data()), s.size(), kLf);
            for (std::size_t from = 0; from < s.size(); ++from) {
                auto got = m.first_match(from);
                // A match here starts below s.size(), so that value can stand for "no match". The
                // first q that succeeds is the leftmost start.
                std::size_t want_pos = s.size(), want_end = 0;
                for (std::size_t q = from; q < s.size(); ++q) {
                    std::size_t e = naive(*p, s, 0, q);
                    if (e != static_cast<std::size_t>(-1)) {
                        want_pos = q;
                        want_end = e;
                        break;
                    }
                }
                if (want_pos == s.size()) {
                    EXPECT_FALSE(got) << pat << " in " << s << " from " << from;
                } else {
                    ASSERT_TRUE(got) << pat << " in " << s << " from " << from;
                    EXPECT_EQ(got->pos, want_pos) << pat << " in " << s;
                    EXPECT_EQ(got->end(), want_end) << pat << " in " << s;
                }
            }
        }
    }
}

TEST(Matcher, PathologicalRepetitionsOverALongLineFinish) {
    std::string line(8192, 'a');
    std::string text;
    for (int i = 0; i < 2; ++i)
        text += line + "\n";
    // The four repetitions can share a run of 8192 a's in a vast number of ways, and as the text
    // has no "b", each start has to fail completely before the next is tried.
    auto p = compile("a*a*a*a*b");
    ASSERT_TRUE(p);
    Matcher m(*p);
    m.begin(reinterpret_cast<const unsigned char*>(text.data()), text.size(), kLf);
    EXPECT_FALSE(m.first_match(0)); // a quadratic matcher would not come back in test time
}

TEST(PlainSearch, ForwardAndBackward) {
    std::string t = "ababac aaaa xyz";
    auto u = reinterpret_cast<const unsigned char*>(t.data());
    // The range ends at the second argument and starts at the third. "abac" begins to match at 0
    // and breaks at its fourth byte, and the real match at 2 overlaps that attempt.
    EXPECT_EQ(find_plain_forward(u, t.size(), 0, "abac"), 2u);
    EXPECT_EQ(find_plain_forward(u, t.size(), 0, "aab"), std::nullopt);
    EXPECT_EQ(find_plain_forward(u, t.size(), 3, "ab"), std::nullopt);
    EXPECT_EQ(find_plain_forward(u, t.size(), 0, "xyz"), 12u);
    EXPECT_EQ(find_plain_forward(u, t.size(), 13, "xyz"), std::nullopt);
    EXPECT_EQ(find_plain_forward(u, 14, 0, "xyz"), std::nullopt); // must end in range
    std::string a = "aaab";
    EXPECT_EQ(find_plain_forward(reinterpret_cast<const unsigned char*>(a.data()), 4, 0, "aab"),
              1u);
    // The number is the end that a match may not pass. The run of a's covers 7 to 10, so 11 gives
    // 9, 9 gives 7, and 8 leaves no room for a pair.
    EXPECT_EQ(find_plain_backward(u, 11, "aa"), 9u);
    EXPECT_EQ(find_plain_backward(u, 9, "aa"), 7u);
    EXPECT_EQ(find_plain_backward(u, 8, "aa"), std::nullopt);
    EXPECT_EQ(find_plain_backward(u, t.size(), "ab"), 2u);
    EXPECT_EQ(find_plain_backward(u, 1, "ab"), std::nullopt);
    EXPECT_EQ(find_plain_backward(u, 0, "a"), std::nullopt);
}

TEST(PlainSearch, CaseBlindWithoutACopy) {
    std::string t = "Strasse STRASSE x_Y x_y";
    auto u = reinterpret_cast<const unsigned char*>(t.data());
    EXPECT_EQ(find_folded_forward(u, t.size(), 0, "strasse"), 0u);
    EXPECT_EQ(find_folded_forward(u, t.size(), 1, "strasse"), 8u);
    EXPECT_EQ(find_folded_forward(u, t.size(), 9, "strasse"), std::nullopt);
    EXPECT_EQ(find_folded_forward(u, t.size(), 0, "x_y"), 16u); // a key that is no letter
    EXPECT_EQ(find_folded_backward(u, t.size(), "x_y"), 20u);
    // A range of 15 bytes still holds all of "STRASSE" at 8. With 14 its last byte is cut off, and
    // the match at 0 is next.
    EXPECT_EQ(find_folded_backward(u, 15, "strasse"), 8u);
    EXPECT_EQ(find_folded_backward(u, 14, "strasse"), 0u);
    // 0xC9 and 0xE9 differ by 0x20, like the two cases of an ASCII letter, and must stay apart
    // nonetheless.
    std::string e = "\xc9t\xe9";
    EXPECT_EQ(find_folded_forward(reinterpret_cast<const unsigned char*>(e.data()), e.size(), 0,
                                  "\xe9t\xe9"),
              std::nullopt); // only A-Z fold
}

} // namespace
