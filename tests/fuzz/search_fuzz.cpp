// Patterns and texts of any shape: compiling never misbehaves, the compiled form keeps its
// limits, and the matcher agrees with plain greedy backtracking on short texts.
#include "editor/search/matcher.h"
#include "editor/search/pattern.h"
#include "editor/search/plain_search.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using namespace vx::search;
// Stands for no match. As the largest size_t it can't be an offset into a text, so naive can
// return it beside real positions.
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Any kind other than Literal and Any is looked up as a class, so anchors must be dealt with
// before this is called, as naive does. Any refuses '\n' even when the line end chosen below is
// '\r'.
bool accepts(const CompiledPattern& p, const Token& t, unsigned char c) {
    if (t.kind == TokenKind::Literal) return c == t.byte;
    if (t.kind == TokenKind::Any) return c != '\n';
    return p.classes[t.class_index].has(c);
}

// Greedy backtracking with no memory, the matcher's rules written out directly.
std::size_t naive(const CompiledPattern& p, const std::string& s, std::size_t i, std::size_t k,
                  unsigned char eol) {
    // Every token is used up, so k is the end of the match, one past its last byte. An empty match
    // gives back its start.
    if (i == p.tokens.size()) return k;
    const Token& t = p.tokens[i];
    auto ok = [&](std::size_t at) {
        return at < s.size() && accepts(p, t, static_cast<unsigned char>(s[at]));
    };
    if (t.kind == TokenKind::StartAnchor) return naive(p, s, i + 1, k, eol);
    // Consumes nothing: it holds at the end of the text or just before the first line-end byte, so
    // with "\r\n" only the '\r' is looked at.
    if (t.kind == TokenKind::EndAnchor)
        return k == s.size() || static_cast<unsigned char>(s[k]) == eol ? naive(p, s, i + 1, k, eol)
                                                                        : kNone;
    if (t.repeat == Repeat::Once) return ok(k) ? naive(p, s, i + 1, k + 1, eol) : kNone;
    // Takes the byte whenever it fits and never tries again without it: an optional a followed by
    // a single a fails on "a", because the first token keeps the only byte.
    if (t.repeat == Repeat::ZeroOrOne) return naive(p, s, i + 1, ok(k) ? k + 1 : k, eol);
    std::size_t far = k;
    while (ok(far))
        ++far;
    // The shortest run allowed. For one or more a on "aab" from 0, far is 2 and least is 1, so
    // ends 2 and 1 are tried in that order.
    std::size_t least = t.repeat == Repeat::OneOrMore ? k + 1 : k;
    if (far < least) return kNone;
    // The exit test sits in the body because q is unsigned: with least at 0, a q >= least
    // condition would always hold and --q would wrap round.
    for (std::size_t q = far;; --q) {
        std::size_t e = naive(p, s, i + 1, q, eol);
        if (e != kNone) return e;
        if (q == least) break;
    }
    return kNone;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // First byte: options; then the pattern up to the first 0xFF byte; the rest is text.
    unsigned opts = data[0];
    const char* body = reinterpret_cast<const char*>(data + 1);
    std::size_t rest = size - 1;
    const void* cut = std::memchr(body, 0xFF, rest);
    // If the bytes after the options are "a+", 0xFF, "caat", then rest is 7, plen is 2 and the
    // text is the last 7 - 2 - 1 = 4 bytes. With no 0xFF everything is pattern and the text is
    // empty.
    std::size_t plen = cut ? static_cast<std::size_t>(static_cast<const char*>(cut) - body) : rest;
    std::string pattern(body, plen);
    std::string text = cut ? std::string(body + plen + 1, rest - plen - 1) : std::string();
    bool fold = opts & 1;
    LineEndBytes eol{(opts & 2) ? static_cast<unsigned char>('\r')
                                : static_cast<unsigned char>('\n'),
                     (opts & 4) ? 2u : 1u};

    auto p = compile(pattern, fold);
    // Refusing a pattern is a valid outcome. One that is accepted must have at least one token and
    // stay within the byte limit.
    if (!p) return 0;
    if (p->token_bytes > kMaxTokenBytes || p->tokens.empty()) std::abort();

    Matcher m(*p);
    auto u = reinterpret_cast<const unsigned char*>(text.data());
    m.begin(u, text.size(), eol);
    // The top five bits give 0 to 31, reduced to 0 up to and including text.size(), so a search
    // may also start at the very end. With 31 and a text of 4 bytes, from is 31 % 5 = 1.
    std::size_t from = text.empty() ? 0 : (opts >> 3) % (text.size() + 1);
    auto got = m.first_match(from);
    if (got && (got->pos < from || got->end() > text.size())) std::abort();

    // Only "$" sees the line end; plain backtracking knows no line starts, so it checks
    // unanchored patterns against the same rules.
    if (!p->anchored_start() && text.size() <= 32 && p->repetitions <= 3 && from < text.size()) {
        // Backtracking without memory can redo the same work many times over, hence the caps on
        // text length and repetitions. A start at text.size() is left out because the loop below
        // tries no position there.
        std::size_t want_pos = kNone, want_end = kNone;
        // The leftmost start that matches wins, and its end is the first one naive reaches, so
        // both ends of the match can be compared exactly.
        for (std::size_t q = from; q < text.size() && want_pos == kNone; ++q) {
            std::size_t e = naive(*p, text, 0, q, eol.first);
            if (e != kNone) want_pos = q, want_end = e;
        }
        if ((want_pos == kNone) != !got) std::abort();
        if (got && (got->pos != want_pos || got->end() != want_end)) std::abort();
    }

    if (!text.empty() && !pattern.empty()) {
        auto f = find_plain_forward(u, text.size(), 0, pattern);
        if (f && (*f + pattern.size() > text.size() ||
                  std::memcmp(u + *f, pattern.data(), pattern.size()) != 0))
            std::abort();
        auto b = find_plain_backward(u, text.size(), pattern);
        // Forward from 0 gives the first occurrence and backward from the end gives the last, so
        // either both exist or neither does, and the last can't lie before the first.
        if (f.has_value() != b.has_value() || (b && *b < *f)) std::abort();

        // Case-blind without a copy equals searching folded copies.
        std::string ft = text, fp = pattern;
        for (char& c : ft)
            c = static_cast<char>(fold_byte(static_cast<unsigned char>(c)));
        for (char& c : fp)
            c = static_cast<char>(fold_byte(static_cast<unsigned char>(c)));
        auto fu = reinterpret_cast<const unsigned char*>(ft.data());
        std::size_t start = (opts >> 3) % (text.size() + 1);
        // The folded search gets the original text but an already folded pattern; the plain search
        // gets both folded.
        if (find_folded_forward(u, text.size(), start, fp) !=
            find_plain_forward(fu, ft.size(), start, fp))
            std::abort();
        if (find_folded_backward(u, start, fp) != find_plain_backward(fu, start, fp)) std::abort();
    }
    return 0;
}
