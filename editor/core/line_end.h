// The four line-end conventions a document keeps, and how a line end is found in its text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace vx::core {

// Stored in the document's flags; values are those of the LINEEND setting.
enum class LineEndKind : std::uint8_t { CrLf = 0, LfCr = 1, Lf = 2, Cr = 3 };

// The byte sequence of one kind, NUL-terminated so it can be appended as a string.
struct LineEnd {
    char bytes[3];
    std::uint8_t length; // 1 or 2

    char first() const { return bytes[0]; }
    std::string_view view() const { return {bytes, length}; }
};

inline LineEnd line_end_of(LineEndKind kind) {
    switch (kind) {
    case LineEndKind::CrLf:
        return {{'\r', '\n', 0}, 2};
    case LineEndKind::LfCr:
        return {{'\n', '\r', 0}, 2};
    case LineEndKind::Lf:
        return {{'\n', 0, 0}, 1};
    case LineEndKind::Cr:
        return {{'\r', 0, 0}, 1};
    }
    return {{'\r', '\n', 0}, 2};
}

// A LINEEND value outside 0..3 means CR LF.
inline LineEndKind line_end_kind_from_int(int v) {
    return v >= 0 && v <= 3 ? static_cast<LineEndKind>(v) : LineEndKind::CrLf;
}

// The kind a file uses, judged from its first CR or LF: LF CR, LF, CR LF or CR; CR LF when
// the text holds neither. A CR or LF in the text's last byte is judged as alone.
inline LineEndKind classify_line_ends(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n')
            return i + 1 < text.size() && text[i + 1] == '\r' ? LineEndKind::LfCr : LineEndKind::Lf;
        if (c == '\r')
            return i + 1 < text.size() && text[i + 1] == '\n' ? LineEndKind::CrLf : LineEndKind::Cr;
    }
    return LineEndKind::CrLf;
}

// A line end is found by its first byte and then spans the whole length of the sequence,
// whatever the bytes after that first byte are (a lone CR in a CR LF document swallows the
// byte after it). The length of the line starting at `from` in [text, text+n), line end
// included and cut at n.
inline std::size_t line_length_at(const char* text, std::size_t n, std::size_t from,
                                  const LineEnd& le) {
    const void* hit = std::memchr(text + from, le.first(), n - from);
    if (!hit) return n - from;
    std::size_t end = static_cast<std::size_t>(static_cast<const char*>(hit) - text) + le.length;
    return (end > n ? n : end) - from;
}

// The visible length of a line's bytes: without its line end (found by its first byte).
inline std::size_t visible_length(std::string_view line, const LineEnd& le) {
    std::size_t p = line.find(le.first());
    return p == std::string_view::npos ? line.size() : p;
}

// With a two-byte sequence, whether the byte at i (equal to the first byte c) starts a line
// end, parsing from the start of the text: within a run of such bytes that starts fresh (after
// any other byte, or at the start) every other one does. Meaningful for two-byte sequences
// only: with a one-byte sequence every such byte starts a line end.
bool starts_line_end(const char* text, std::size_t i, char c);

// True when the text, parsed from its start, ends exactly after a complete line end (or is
// empty). Every non-empty block's text has this property.
bool ends_at_line_boundary(std::string_view text, const LineEnd& le);

// The number of line ends in the text, parsed from its start (a line end cut short at the end
// of the text counts), and whether a piece without a line end follows the last one.
struct LineTally {
    std::size_t ends = 0;
    bool trailing_piece = false;
};
LineTally tally_lines(std::string_view text, const LineEnd& le);

// The largest offset b in (0, limit] at which a line starts, parsing [text, text+n) from its
// start (offset 0 starts a line); 0 when no whole line fits within `limit` bytes.
std::size_t last_boundary_within(const char* text, std::size_t n, std::size_t limit,
                                 const LineEnd& le);

// Text to put into a document cut at its line ends as typing takes them: CR LF, CR and LF
// (LF CR in an LF CR document) each end a piece; NUL bytes are dropped. At least one piece.
std::vector<std::string> split_at_line_ends(std::string_view text, const LineEnd& le);
// The pieces joined by the document's own line end.
std::string in_document_form(std::string_view text, const LineEnd& le);

} // namespace vx::core
