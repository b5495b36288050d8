// Compiling search patterns into typed tokens, with the classic template's limits.
#include "editor/search/pattern.h"

namespace vx::search {

// Turns pattern text into typed tokens in one pass from left to right. compile() adds a token for
// a literal, ".", anchor or class, while a repetition changes the token before it. The escape and
// member readers move the same index i that compile() walks with, so they must leave it on the
// next unread character. The size is counted as tokens are added, and a pattern over the limit is
// refused, not cut short.
bool is_regular_pattern(std::string_view pattern) {
    return pattern.find_first_of(kRegularChars) != std::string_view::npos;
}

bool CompiledPattern::only_anchors() const {
    for (const Token& t : tokens)
        if (t.kind != TokenKind::StartAnchor && t.kind != TokenKind::EndAnchor) return false;
    return !tokens.empty();
}

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the escape whose backslash is at p[i]; i moves past it. A backslash at the very
// end stands for itself. Values keep their low 8 bits.
unsigned char read_escape(std::string_view p, std::size_t& i) {
    ++i; // the backslash
    if (i >= p.size()) return '\\';
    char c = p[i];
    if (c == 'x' || c == 'X') {
        ++i;
        unsigned v = 0;
        // At most three digits are read and the low 8 bits kept: "\x141" gives 0x41. With no digit
        // after the "x" the value is 0.
        for (int n = 0; n < 3 && i < p.size() && hex_value(p[i]) >= 0; ++n, ++i)
            v = v * 16 + static_cast<unsigned>(hex_value(p[i]));
        return static_cast<unsigned char>(v & 0xFF);
    }
    if (c >= '0' && c <= '7') {
        unsigned v = 0;
        for (int n = 0; n < 3 && i < p.size() && p[i] >= '0' && p[i] <= '7'; ++n, ++i)
            v = v * 8 + static_cast<unsigned>(p[i] - '0');
        return static_cast<unsigned char>(v & 0xFF);
    }
    // Other escaped characters stand for themselves, so "\n" is the letter "n" and "\." a literal
    // dot.
    ++i;
    return static_cast<unsigned char>(c);
}

// Reads one class member (plain or escaped) at p[i].
unsigned char read_member(std::string_view p, std::size_t& i) {
    if (p[i] == '\\') return read_escape(p, i);
    return static_cast<unsigned char>(p[i++]);
}

} // namespace

std::optional<CompiledPattern> compile(std::string_view pattern, bool fold_case, bool utf8) {
    std::string_view p = pattern.substr(0, pattern.find('\n'));
    if (p.empty() || p[0] == '*' || p[0] == '+' || p[0] == '?') return std::nullopt;

    CompiledPattern out;
    auto fold = [fold_case](unsigned char c) { return fold_case ? fold_byte(c) : c; };
    auto append = [&out](Token t, int bytes) {
        if (out.token_bytes + bytes > kMaxTokenBytes) return false;
        out.token_bytes += bytes;
        out.tokens.push_back(t);
        return true;
    };

    std::size_t i = 0;
    if (p[0] == '^') {
        // The result needs no check: the first token fits the limit.
        append({TokenKind::StartAnchor}, 1);
        i = 1;
    }
    while (i < p.size()) {
        char c = p[i];
        Token t;
        // Elsewhere "$" is a literal, as is a "^" outside a class after the first position.
        if (c == '$' && i + 1 == p.size()) {
            t.kind = TokenKind::EndAnchor;
            ++i;
        } else if (c == '.') {
            t.kind = TokenKind::Any;
            ++i;
        } else if (c == '*' || c == '+' || c == '?') {
            if (out.tokens.empty()) return std::nullopt;
            Token& prev = out.tokens.back();
            // A token carries one repetition, so "a**" is refused; so is "^*", as an anchor takes
            // no bytes to repeat.
            if (prev.repeat != Repeat::Once || prev.kind == TokenKind::StartAnchor ||
                prev.kind == TokenKind::EndAnchor || out.token_bytes + 1 > kMaxTokenBytes)
                return std::nullopt;
            out.token_bytes += 1;
            prev.repeat = c == '*'   ? Repeat::ZeroOrMore
                          : c == '+' ? Repeat::OneOrMore
                                     : Repeat::ZeroOrOne;
            if (prev.repeat != Repeat::ZeroOrOne) ++out.repetitions;
            ++i;
            continue;
        } else if (c == '[') {
            if (out.token_bytes >= kFirstRefusedClassByte) return std::nullopt;
            ++i;
            ByteClass cls;
            bool negate = false;
            if (i < p.size() && p[i] == '^') {
                negate = true;
                ++i;
            }
            if (i < p.size() && p[i] == '-') {
                cls.add('-');
                ++i;
            }
            // "]" is tested before a member is read, so "[]" is an empty class that takes no byte
            // and "[^]" one that takes every byte.
            while (i < p.size() && p[i] != ']') {
                unsigned char x = fold(read_member(p, i));
                cls.add(x);
                // "x-y": the members after the lower of the two up to the higher one.
                if (i + 1 < p.size() && p[i] == '-' && p[i + 1] != ']') {
                    // A "-" just before "]" does not get here: "[a-]" holds "a" and "-".
                    ++i;
                    unsigned char y = fold(read_member(p, i));
                    unsigned lo = x < y ? x : y, hi = x < y ? y : x;
                    // m is wider than a byte so that the loop can end when hi is 255.
                    for (unsigned m = lo + 1; m <= hi; ++m)
                        cls.add(static_cast<unsigned char>(m));
                }
            }
            if (i < p.size()) ++i; // the closing "]"; an open class runs to the end
            if (negate) cls.invert();
            t.kind = TokenKind::Class;
            // Seven classes take 119 of the 127 bytes and an eighth is refused below, so the index
            // fits its 8 bits.
            t.class_index = static_cast<std::uint8_t>(out.classes.size());
            out.classes.push_back(cls);
            if (!append(t, kClassTokenBytes)) return std::nullopt;
            continue;
        } else if (c == '\\') {
            t.byte = fold(read_escape(p, i));
        } else {
            // fold() sees one byte alone, so a two-byte capital needs the step below: under UTF-8,
            // C3 89 is stored as C3 A9.
            t.byte = fold(static_cast<unsigned char>(c));
            // The second byte of a Latin-1 capital folds after its first, as the text does.
            if (fold_case && !out.tokens.empty() && out.tokens.back().kind == TokenKind::Literal)
                t.byte = fold_byte_after(out.tokens.back().byte, t.byte, utf8);
            ++i;
        }
        if (!append(t, 1)) return std::nullopt;
    }
    return out;
}

} // namespace vx::search
