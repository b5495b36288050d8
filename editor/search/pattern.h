// The search pattern language: when a pattern is a regular expression, and compiling one.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vx::search {

// Limits of the compiled form. It is accounted as the classic 128-byte template: one byte
// per literal, "." , anchor and repetition, 17 bytes per class (a code and 16 bytes of
// bits), and a terminating zero.
inline constexpr int kMaxTokenBytes = 127;
inline constexpr int kClassTokenBytes = 17;
inline constexpr int kFirstRefusedClassByte = 112; // a class may not begin here or later

// Characters that make a pattern a regular expression when regular expressions are on.
inline constexpr std::string_view kRegularChars = "$*+.?[\\]^";

// True when the pattern would be searched as a regular expression with REGULAR on.
bool is_regular_pattern(std::string_view pattern);

enum class TokenKind : std::uint8_t { Literal, Any, StartAnchor, EndAnchor, Class };
enum class Repeat : std::uint8_t { Once, ZeroOrMore, OneOrMore, ZeroOrOne };

// A set of bytes: all 256 byte values have their own bit.
struct ByteClass {
    std::array<std::uint64_t, 4> bits{};
    bool has(unsigned char c) const { return (bits[c >> 6] >> (c & 63)) & 1u; }
    void add(unsigned char c) { bits[c >> 6] |= std::uint64_t{1} << (c & 63); }
    void invert() {
        for (auto& w : bits)
            w = ~w;
    }
};

// One token. Every token is typed, so a literal byte never reads as a token code and a
// literal NUL is an ordinary byte.
struct Token {
    TokenKind kind = TokenKind::Literal;
    Repeat repeat = Repeat::Once;
    unsigned char byte = 0;       // Literal: the byte
    std::uint8_t class_index = 0; // Class: index into CompiledPattern::classes
};

struct CompiledPattern {
    std::vector<Token> tokens; // StartAnchor only first, EndAnchor only last
    std::vector<ByteClass> classes;
    int token_bytes = 0; // size in the classic accounting; at most kMaxTokenBytes
    int repetitions = 0; // tokens repeated with "*" or "+"

    bool anchored_start() const {
        return !tokens.empty() && tokens.front().kind == TokenKind::StartAnchor;
    }
    // The pattern is "^", "$" or "^$": the only patterns that match an empty stretch.
    bool only_anchors() const;
};

// Compiles a pattern; none when it cannot be compiled (empty, begins with a repetition,
// misplaced repetition, too long). A line feed ends the pattern. With fold_case, every
// literal and class member "A"-"Z" is taken as its lower-case letter (the searched text is
// folded the same way), before a class is negated.
// Under UTF-8 (utf8) the Latin-1 capitals fold too (see fold_byte_after).
std::optional<CompiledPattern> compile(std::string_view pattern, bool fold_case = false,
                                       bool utf8 = false);

// Folds "A"-"Z" to lower case; nothing else changes.
inline unsigned char fold_byte(unsigned char c) {
    return static_cast<unsigned char>(static_cast<unsigned>(c - 'A') < 26u ? c + 32 : c);
}

// fold_byte, and under UTF-8 also the Latin-1 capitals U+00C0-U+00DE (but U+00D7): their
// second byte (0x80-0x9E after 0xC3) becomes the small letter's (0xA0-0xBE). `prev` is the
// byte before c in the text (0 at its start).
inline unsigned char fold_byte_after(unsigned char prev, unsigned char c, bool utf8) {
    if (utf8 && prev == 0xC3 && c >= 0x80 && c <= 0x9E && c != 0x97)
        return static_cast<unsigned char>(c + 0x20);
    return fold_byte(c);
}

} // namespace vx::search
