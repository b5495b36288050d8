// The colour spans of one line of text, and the comment state that passes from line to line.
#pragma once

#include "editor/colour/colour_scheme.h"
#include "editor/core/line_end.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vx::colour {

// Whether a line begins inside a multi-line comment, and which marker pair opened it.
struct CommentState {
    bool inside = false;
    std::uint8_t kind = 1; // 1 or 2; meaningful while inside

    bool operator==(const CommentState& o) const {
        return inside == o.inside && (!inside || kind == o.kind);
    }
    // 0 outside, else the kind: a small index for tables of states.
    int index() const { return inside ? kind : 0; }
    static CommentState from_index(int i) {
        return i == 0 ? CommentState{} : CommentState{true, static_cast<std::uint8_t>(i)};
    }
};

// Bytes of `[begin, end)` of a line (offsets from 0, line end excluded) drawn in `rgb`.
struct Span {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    Rgb rgb = 0;
    bool operator==(const Span&) const = default;
};

// Which bytes make up words (keywords are whole words). Letters, digits and "_" always; the
// caller adds the character set's letters and the INWORD characters.
struct WordBytes {
    std::array<bool, 256> is{};
    // The text is UTF-8: a character from U+0080 is part of a word when it is a letter or a
    // digit of any script (the bytes of `is` from 0x80 then do not count).
    bool utf8 = false;
    // ASCII letters, digits and "_", and every byte from 0x80 (so that under UTF-8 a word
    // never ends inside a character).
    static WordBytes standard();
};

// Reads one line (without its line end) that begins in state `in`: appends its spans, in line
// order and never overlapping, to `out`, and returns the state the next line begins in.
// Comments run from their start marker to the end marker searched after it (or to the end of
// the line when the kind has none); quoted text lies strictly between a quote character and
// the next one of the same kind, unless the escape byte stands before it; a quote left open
// colours nothing and ends the search for comments on that line; keywords are whole words
// outside comments and quoted text.
CommentState line_spans(const ColourScheme& s, std::string_view line, CommentState in,
                        const WordBytes& words, std::vector<Span>& out);

// The state after one line, as line_spans gives it, without making spans.
CommentState line_state(const ColourScheme& s, std::string_view line, CommentState in);

// The state after every line of `text` (whole lines with line ends `le`; a last line without
// one counts too), starting in `in`.
CommentState text_state(const ColourScheme& s, std::string_view text, const core::LineEnd& le,
                        CommentState in);

// Whether comment states can ever carry from one line to the next in this scheme.
bool has_multi_line_comments(const ColourScheme& s);

} // namespace vx::colour
