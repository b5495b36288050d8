// Leftmost, greedy matching of a compiled pattern in one stretch of text.
#pragma once

#include "editor/search/pattern.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace vx::search {

// The document's line end as the matcher sees it: a line end begins with `first` and
// covers `length` bytes, whatever the bytes after the first are.
struct LineEndBytes {
    unsigned char first = '\n';
    std::size_t length = 1;
};

struct Match {
    std::size_t pos = 0;
    std::size_t length = 0; // an empty match has length 0
    std::size_t end() const { return pos + length; }
    bool operator==(const Match&) const = default;
};

// Matches one CompiledPattern. Rules:
// - literal, class: the byte must be in; "." takes any byte but a line feed;
// - "^" holds at the start of the stretch and after every line end; "$" holds before the
//   first byte of a line end and at the end of the text;
// - "?" takes its token when it matches and is never retried without it;
// - "*" and "+" take as many as they can, then give back one at a time until the rest of the
//   pattern matches.
// The results of failed attempts at repetitions are remembered for the text in hand, so a
// search takes time linear in the text for any pattern (for example "a*a*a*a*b" over a
// long run of "a").
class Matcher {
  public:
    // With utf8, "." and a class take a whole well-formed UTF-8 character when they take its
    // first byte, and no match starts inside one.
    explicit Matcher(const CompiledPattern& pattern, bool utf8 = false);

    // Takes the text to search; position 0 is the start of the stretch, where "^" holds
    // unless start_is_line_start is false (then only after a line end). The text must stay
    // valid until the next begin().
    void begin(const unsigned char* text, std::size_t length, LineEndBytes eol,
               bool start_is_line_start = true);

    // The first match starting at `from` or later, or none. Starting positions are tried
    // while a byte is left; an empty stretch (from == length == 0) matches only "^", "$" and
    // "^$".
    // With `to`, only starts before it are tried.
    std::optional<Match> first_match(std::size_t from, std::size_t to = kNone);

    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  private:
    // Memory of one repeated token: where match_from() is known to fail, and the last run
    // of bytes the token accepts ([run_from, run_to), run_to not accepted).
    struct Row {
        std::vector<std::uint64_t> failed;
        std::size_t touched_lo = kNone, touched_hi = 0;
        std::size_t run_from = kNone, run_to = 0;
        bool has_failed(std::size_t p) const { return (failed[p >> 6] >> (p & 63)) & 1u; }
        void set_failed(std::size_t p);
        void reset(std::size_t length);
    };

    bool accepts(const Token& t, unsigned char c) const {
        switch (t.kind) {
        case TokenKind::Literal:
            return c == t.byte;
        case TokenKind::Any:
            return c != '\n';
        case TokenKind::Class:
            return pattern_.classes[t.class_index].has(c);
        default:
            return false;
        }
    }
    // Bytes token t takes at p: 0 when it does not match there.
    std::size_t step(const Token& t, std::size_t p) const {
        if (p >= length_ || !accepts(t, text_[p])) return 0;
        if (!utf8_ || text_[p] < 0xC2 || t.kind == TokenKind::Literal) return 1;
        return char_length(p);
    }
    // The length of the well-formed character at p (1 for a byte of none).
    std::size_t char_length(std::size_t p) const;
    // p lies inside a well-formed character that begins before it.
    bool inside_char(std::size_t p) const;
    std::size_t match_from(std::size_t i, std::size_t p);
    std::size_t match_repeat(std::size_t i, std::size_t p);
    std::size_t line_start_at_or_after(std::size_t from);

    const CompiledPattern& pattern_;
    bool utf8_ = false;
    int required_ = -1;            // a byte every match holds (a literal taken at least once)
    bool required_absent_ = false; // ... and the text does not hold it
    std::vector<int> row_of_;      // token index -> row, or -1 for tokens taken at most once
    std::vector<Row> rows_;
    const unsigned char* text_ = nullptr;
    std::size_t length_ = 0;
    LineEndBytes eol_;
    bool start_is_line_start_ = true;
    std::size_t line_cursor_ = 0; // a line start (or 0); line starts are found onward from it
};

} // namespace vx::search
