// Compiling patterns: which patterns are regular expressions, the tokens made, the failures.
#include "editor/search/pattern.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace vx::search;

TEST(Pattern, RegularOnlyWithOneOfTheSpecialCharacters) {
    // A "]" is enough, even with no "[" before it, while round and curly brackets and "-" are
    // plain text.
    struct Case {
        const char* text;
        bool regular;
    } cases[] = {
        {"abc", false}, {"a-c", false}, {"a(b)", false}, {"a{1}", false}, {"a.c", true},
        {"a$", true},   {"^a", true},   {"a*", true},    {"a+", true},    {"a?", true},
        {"[a]", true},  {"a]", true},   {"\\x41", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_regular_pattern(c.text), c.regular) << c.text;
}

TEST(Pattern, RefusesWhatCannotBeCompiled) {
    // A compiled pattern may take up to 127 bytes, with a class counted as 17. So 128 literals are
    // too many, and 112 + 17 is 129; the longest class pattern accepted in the next test has 110 +
    // 17 = 127.
    std::string long_literal(128, 'a');
    std::string classes_too_late = std::string(112, 'a') + "[x]";
    // A repetition needs a token before it that is neither "^" nor already repeated. "\nabc" is
    // refused like the empty pattern, because the line feed ends it at once.
    const std::string cases[] = {
        "",
        "*abc",
        "+a",
        "?a",
        "\nabc",
        "a**",
        "a*+",
        "a+?",
        "^*",
        "^+a",
        long_literal,
        classes_too_late,
        std::string(111, 'a') + "[x]", // 111 + 17 bytes do not fit either
    };
    for (const auto& c : cases)
        EXPECT_FALSE(compile(c).has_value()) << c.substr(0, 20);
}

TEST(Pattern, AccountsTokensAsTheClassicTemplate) {
    // Literals, ".", anchors and repetition marks count 1 each, so "x[a-z]*" is 1 + 17 + 1 = 19.
    struct Case {
        std::string text;
        int bytes;
    } cases[] = {
        {"abc", 3},
        {"^a.c$", 5},
        {"a*b+c?", 6},
        {"[abc]", 17},
        {"x[a-z]*", 19},
        {std::string(127, 'a'), 127},
        {std::string(110, 'a') + "[x]", 127},
        {"ab\ncd", 2}, // a line feed ends the pattern
    };
    for (const auto& c : cases) {
        auto p = compile(c.text);
        ASSERT_TRUE(p.has_value()) << c.text;
        EXPECT_EQ(p->token_bytes, c.bytes) << c.text;
    }
}

TEST(Pattern, AnchorsOnlyAtTheEnds) {
    // The six tokens are "^", "a", "^", "$", "b" and "$"; the third and fourth are inside the
    // pattern and thus literals.
    auto p = compile("^a^$b$");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->tokens.size(), 6u);
    EXPECT_EQ(p->tokens[0].kind, TokenKind::StartAnchor);
    EXPECT_EQ(p->tokens[2].kind, TokenKind::Literal);
    EXPECT_EQ(p->tokens[2].byte, '^');
    EXPECT_EQ(p->tokens[3].kind, TokenKind::Literal);
    EXPECT_EQ(p->tokens[3].byte, '$');
    EXPECT_EQ(p->tokens[5].kind, TokenKind::EndAnchor);
    auto q = compile("a$\nb"); // "$" before the line feed that ends the pattern
    ASSERT_TRUE(q);
    EXPECT_EQ(q->tokens.back().kind, TokenKind::EndAnchor);
    EXPECT_TRUE(compile("^")->only_anchors());
    EXPECT_TRUE(compile("^$")->only_anchors());
    EXPECT_FALSE(compile("^a")->only_anchors());
}

std::string members(const std::string& pattern) {
    auto p = compile(pattern);
    EXPECT_TRUE(p && p->tokens.size() == 1 && p->tokens[0].kind == TokenKind::Class) << pattern;
    if (!p || p->classes.empty()) return "?";
    std::string out;
    // c is an int because an unsigned char would wrap from 255 to 0 and never end the loop. The
    // members come out in byte order, which is why "[a-]" gives "-a".
    for (int c = 0; c < 256; ++c)
        if (p->classes[0].has(static_cast<unsigned char>(c))) out += static_cast<char>(c);
    return out;
}

TEST(Pattern, ClassMembersRangesAndNegation) {
    EXPECT_EQ(members("[abc]"), "abc");
    EXPECT_EQ(members("[a-e]"), "abcde");
    EXPECT_EQ(members("[e-a]"), "bcde"); // the range adds what lies after the lower end
    EXPECT_EQ(members("[z-a]").find('a'), std::string::npos);
    EXPECT_EQ(members("[-a]"), "-a");
    // After "^" a leading "-" is a member as well, so two bytes are missing from the 256.
    EXPECT_EQ(members("[^-a]").size(), 254u);
    EXPECT_EQ(members("[a-]"), "-a");
    // "]" closes the class even directly after "[" or "[^", so the first is empty and its negation
    // holds all 256 bytes.
    EXPECT_EQ(members("[]"), "");
    EXPECT_EQ(members("[^]").size(), 256u);
    EXPECT_EQ(members("[ab"), "ab"); // an open class runs to the end of the pattern
    EXPECT_EQ(members("[\\]]"), "]");
    EXPECT_EQ(members("[\\x41-\\x43]"), "ABC");
    EXPECT_EQ(members("[\\-]"), "-");
    std::string neg = members("[^a]");
    EXPECT_EQ(neg.size(), 255u);
    EXPECT_NE(neg.find('\n'), std::string::npos);
    EXPECT_NE(neg.find('\r'), std::string::npos);
    EXPECT_NE(neg.find('\xe1'), std::string::npos); // all 256 bits are inverted
}

TEST(Pattern, ClassesKeepAllHighBytesApart) {
    // 'é' (0xE9) and 'i' (0x69) share bits in a 16-byte set; here they do not.
    EXPECT_EQ(members("[\xe9]"), "\xe9");
    EXPECT_EQ(members("[^\xe9]").find('\x69') != std::string::npos, true);
    EXPECT_EQ(members("[\x80-\x82]"), "\x80\x81\x82");
}

TEST(Pattern, Escapes) {
    // Hex digits are read as long as they come and the low 8 bits are kept, so \x414 is 0x14.
    // Octal stops after three digits: \1012 is "A" and "2", and \777, which is 0x1FF, becomes
    // 0xFF. \x without digits gives a NUL, and \8, being no octal digit, gives the character
    // itself.
    struct Case {
        std::string text;
        std::string bytes;
    } cases[] = {
        {"\\x41", "A"},
        {"\\X4a", "J"},
        {"\\x414", "\x14"},
        {"\\x41g", "Ag"},
        {"\\x", std::string(1, '\0')},
        {"\\xg", std::string(1, '\0') + "g"},
        {"\\xfff", "\xff"},
        {"\\101", "A"},
        {"\\1012", "A2"},
        {"\\0", std::string(1, '\0')},
        {"\\777", "\xff"},
        {"\\8", "8"},
        {"\\.", "."},
        {"\\\\", "\\"},
        {"a\\", "a\\"},
        {"\\n", "n"},
        {"\\[", "["},
    };
    for (const auto& c : cases) {
        auto p = compile(c.text);
        ASSERT_TRUE(p) << c.text;
        std::string got;
        for (const Token& t : p->tokens) {
            ASSERT_EQ(t.kind, TokenKind::Literal) << c.text;
            got += static_cast<char>(t.byte);
        }
        EXPECT_EQ(got, c.bytes) << c.text;
    }
}

TEST(Pattern, TokenCodeBytesAndNulAreLiterals) {
    // Bytes that the classic form used as token codes stay literal bytes.
    std::string codes = "\xae\xde\xa4\xdb\xaa\xab\xbf";
    // The NUL is added as a std::string of length 1, since in a C string it would end the text. 7
    // + 1 + 1 bytes make the 9 tokens.
    auto p = compile(codes + std::string(1, '\0') + "z");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->tokens.size(), 9u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(p->tokens[i].kind, TokenKind::Literal);
        EXPECT_EQ(p->tokens[i].byte, static_cast<unsigned char>(codes[i]));
    }
    EXPECT_EQ(p->tokens[7].byte, 0); // a NUL does not end the pattern
    EXPECT_EQ(p->tokens[8].byte, 'z');
}

TEST(Pattern, FoldsBeforeNegating) {
    // "[^B]" is folded to b first and inverted afterwards, which drops b and keeps B. Inverting
    // with B would leave b in the class, and folded text would wrongly match it. The escape for
    // "C" is folded too.
    auto p = compile("A[^B]\\x43[C-E]", true);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->tokens[0].byte, 'a');
    EXPECT_FALSE(p->classes[0].has('b'));
    EXPECT_TRUE(p->classes[0].has('B')); // never seen in folded text
    EXPECT_EQ(p->tokens[2].byte, 'c');
    EXPECT_TRUE(p->classes[1].has('d'));
    EXPECT_FALSE(p->classes[1].has('D'));
    auto q = compile("\xc9", true); // only A-Z fold
    EXPECT_EQ(q->tokens[0].byte, 0xC9);
}

} // namespace
