// Leftmost, greedy matching with remembered failures (see matcher.h).
#include "editor/search/matcher.h"

#include <algorithm>
#include <cstring>

namespace vx::search {

// Finds a match by trying start positions from left to right and walking the tokens from each.
// begin() has to come first: it stores the text and sizes and clears the rows. first_match() then
// picks the starts and calls match_from(), which handles tokens taken at most once and passes a
// repeated one to match_repeat(), which calls match_from() back for the tokens after it. Whether
// the tokens from i on match at p does not depend on where the match began, so a failure stored in
// a row holds until the next begin().
void Matcher::Row::set_failed(std::size_t p) {
    failed[p >> 6] |= std::uint64_t{1} << (p & 63);
    touched_lo = std::min(touched_lo, p);
    touched_hi = std::max(touched_hi, p);
}

void Matcher::Row::reset(std::size_t length) {
    // Positions run from 0 to length inclusive, as a repetition may start at the end of the text;
    // a length of 128 needs bit 128, in the third word.
    std::size_t words = (length >> 6) + 1;
    if (failed.size() < words) {
        failed.assign(words, 0);
    } else if (touched_lo != kNone) {
        std::fill(failed.begin() + static_cast<std::ptrdiff_t>(touched_lo >> 6),
                  failed.begin() + static_cast<std::ptrdiff_t>((touched_hi >> 6) + 1), 0);
    }
    touched_lo = kNone;
    touched_hi = 0;
    run_from = kNone;
    run_to = 0;
}

std::size_t Matcher::char_length(std::size_t p) const {
    const unsigned char b = text_[p];
    std::size_t n = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 ? 2 : 1;
    if (n == 1 || b > 0xF4 || p + n > length_) return 1;
    const unsigned char b1 = text_[p + 1];
    // The second byte has a narrower range after four lead bytes: E0 and F0 would otherwise allow
    // overlong forms, ED surrogates and F4 values above U+10FFFF.
    const unsigned char lo = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
    const unsigned char hi = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    if (b1 < lo || b1 > hi) return 1;
    for (std::size_t k = 2; k < n; ++k)
        if ((text_[p + k] & 0xC0) != 0x80) return 1;
    return n;
}

bool Matcher::inside_char(std::size_t p) const {
    if (!utf8_ || p >= length_ || (text_[p] & 0xC0) != 0x80) return false;
    // Steps back to the nearest byte that is no continuation byte and asks whether its character
    // reaches past p. For C3 A9 and p = 1 the length 2 is more than the distance 1, so p is
    // inside.
    for (std::size_t k = 1; k <= 3 && k <= p; ++k)
        if ((text_[p - k] & 0xC0) != 0x80) return char_length(p - k) > k;
    return false;
}

// The pattern is kept by reference, so it must outlive the matcher, and its tokens must not
// change, since the rows are laid out by token index.
Matcher::Matcher(const CompiledPattern& pattern, bool utf8) : pattern_(pattern), utf8_(utf8) {
    row_of_.assign(pattern.tokens.size(), -1);
    for (std::size_t i = 0; i < pattern.tokens.size(); ++i) {
        Repeat r = pattern.tokens[i].repeat;
        // The first token is looked for anyway; a later literal is checked once per text.
        if (i > 0 && required_ < 0 && pattern.tokens[i].kind == TokenKind::Literal &&
            (r == Repeat::Once || r == Repeat::OneOrMore))
            required_ = pattern.tokens[i].byte;
        if (r == Repeat::ZeroOrMore || r == Repeat::OneOrMore) {
            row_of_[i] = static_cast<int>(rows_.size());
            rows_.emplace_back();
        }
    }
}

void Matcher::begin(const unsigned char* text, std::size_t length, LineEndBytes eol,
                    bool start_is_line_start) {
    start_is_line_start_ = start_is_line_start;
    text_ = text;
    length_ = length;
    eol_ = eol;
    line_cursor_ = 0;
    required_absent_ = required_ >= 0 && length > 0 && !std::memchr(text, required_, length);
    for (Row& r : rows_)
        r.reset(length);
}

// Returns the end of the match of tokens i onward from p, or kNone. Calls nest once per repeated
// token, so the depth is bounded by the pattern, not by the text.
std::size_t Matcher::match_from(std::size_t i, std::size_t p) {
    const auto& tokens = pattern_.tokens;
    for (; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::StartAnchor) continue; // checked by the caller: first only
        if (t.kind == TokenKind::EndAnchor) {
            if (p < length_ && text_[p] != eol_.first) return kNone;
            continue;
        }
        switch (t.repeat) {
        case Repeat::Once:
            if (std::size_t n = step(t, p)) {
                p += n;
                continue;
            }
            return kNone;
        case Repeat::ZeroOrOne:
            // A step of 0 leaves p in place, which is the zero case. A taken byte is not given
            // back, so "a?a" finds nothing in "a".
            p += step(t, p);
            continue;
        default:
            return match_repeat(i, p);
        }
    }
    return p;
}

std::size_t Matcher::match_repeat(std::size_t i, std::size_t p) {
    const Token& t = pattern_.tokens[i];
    Row& row = rows_[static_cast<std::size_t>(row_of_[i])];
    std::size_t least = t.repeat == Repeat::OneOrMore ? 1 : 0;

    std::size_t far;
    // p == run_to counts too: the byte there is not accepted, so far equals p and the run is
    // empty.
    if (row.run_from != kNone && row.run_from <= p && p <= row.run_to) {
        far = row.run_to;
    } else {
        // Scanning down into the run known from a later start joins it (repetitions are
        // tried from long to short, so starts often move backward one at a time).
        far = p;
        while (std::size_t n = step(t, far)) {
            far += n;
            if (far == row.run_from) {
                far = row.run_to;
                break;
            }
        }
        row.run_from = p;
        row.run_to = far;
    }
    if (far - p < least) return kNone;
    if (least && utf8_) least = step(t, p); // the first character, whole
    if (i + 1 == pattern_.tokens.size()) return far;
    if (row.has_failed(p)) return kNone;

    // From p - 1 inside the same run every end tried from p was tried already.
    if (p > 0 && accepts(t, text_[p - 1]) && row.has_failed(p - 1)) {
        row.set_failed(p);
        return kNone;
    }
    // The narrowing below in numbers: for "+" with far = 5, a failure at 3 has tried the ends 4
    // and 5, so from 2 only the end 3 is left.
    std::size_t lo = p + least, hi = far;
    // From p + 1 every end but the shortest one from p was tried already.
    if (p < far && row.has_failed(p + step(t, p))) hi = lo;
    // Longest end first makes the repetition greedy. The loop is left from inside, before --q,
    // because q is unsigned and lo can be 0.
    for (std::size_t q = hi;; --q) {
        // An end inside a character is none: the token takes characters whole.
        if (q == lo || !inside_char(q)) {
            std::size_t e = match_from(i + 1, q);
            if (e != kNone) return e;
        }
        if (q == lo) break;
    }
    row.set_failed(p);
    return kNone;
}

// Returns length_ when no line start is left, which ends the caller's loop. With two-byte line
// ends, "ab\r\ncd" and from = 1, the hit at 2 moves the cursor to 4.
std::size_t Matcher::line_start_at_or_after(std::size_t from) {
    if (from == 0 && start_is_line_start_) return 0;
    if (from < line_cursor_) line_cursor_ = 0;
    for (;;) {
        if (line_cursor_ >= from && (line_cursor_ > 0 || start_is_line_start_)) return line_cursor_;
        const void* hit = std::memchr(text_ + line_cursor_, eol_.first, length_ - line_cursor_);
        if (!hit) return line_cursor_ = length_;
        std::size_t at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - text_);
        line_cursor_ = std::min(length_, at + eol_.length);
    }
}

std::optional<Match> Matcher::first_match(std::size_t from, std::size_t to) {
    const auto& tokens = pattern_.tokens;
    const std::size_t limit = std::min(length_, to);
    if (tokens.empty() || from > length_ || required_absent_) return std::nullopt;
    if (from == length_) {
        if (length_ == 0 && pattern_.only_anchors() &&
            (start_is_line_start_ || !pattern_.anchored_start()))
            return Match{0, 0};
        return std::nullopt;
    }
    if (pattern_.anchored_start()) {
        for (std::size_t p = line_start_at_or_after(from); p < limit;
             p = line_start_at_or_after(p + 1)) {
            std::size_t e = match_from(1, p);
            if (e != kNone) return Match{p, e - p};
        }
        return std::nullopt;
    }
    const Token& first = tokens.front();
    bool consumes = first.kind == TokenKind::Literal || first.kind == TokenKind::Any ||
                    first.kind == TokenKind::Class;
    bool must_take_first =
        consumes && (first.repeat == Repeat::Once || first.repeat == Repeat::OneOrMore);
    if (must_take_first && first.kind == TokenKind::Literal) {
        for (std::size_t p = from; p < limit; ++p) {
            const void* hit = std::memchr(text_ + p, first.byte, limit - p);
            if (!hit) return std::nullopt;
            p = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - text_);
            std::size_t e = match_from(0, p);
            if (e != kNone) return Match{p, e - p};
        }
        return std::nullopt;
    }
    const bool repeated_first =
        first.repeat == Repeat::ZeroOrMore || first.repeat == Repeat::OneOrMore;
    for (std::size_t p = from; p < limit; ++p) {
        if (must_take_first && !accepts(first, text_[p])) continue;
        if (inside_char(p)) continue; // no match begins inside a character
        std::size_t e = match_from(0, p);
        if (e != kNone) return Match{p, e - p};
        if (repeated_first) {
            // Every later start inside the same run tries a subset of the ends just tried.
            const Row& row = rows_[static_cast<std::size_t>(row_of_[0])];
            // The loop's ++p passes over run_to as well: a start there could only give the empty
            // run, whose end was tried already. For "a*b" in "aacb" the start 0 fails with run_to
            // = 2, and the next start is 3, where "b" matches.
            if (row.run_from != kNone && row.run_from <= p && p < row.run_to) p = row.run_to;
        }
    }
    return std::nullopt;
}

} // namespace vx::search
