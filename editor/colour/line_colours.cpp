#include "editor/colour/line_colours.h"

#include "editor/core/cell_map.h"

#include <cstring>

namespace vx::colour {
namespace {

using npos_t = decltype(std::string_view::npos);
constexpr npos_t npos = std::string_view::npos;

// The kind of the start marker at `at`, or 0. When both stand there, kind 2.
int start_at(const ColourScheme& s, std::string_view line, std::size_t at) {
    if (marker_at(s.start(2), line, at, s.case_exact())) return 2;
    if (marker_at(s.start(1), line, at, s.case_exact())) return 1;
    return 0;
}

// The offset of the quote that closes the one at `at`, or npos.
std::size_t closing_quote(const ColourScheme& s, std::string_view line, std::size_t at) {
    const char q = line[at];
    const unsigned char esc = s.escape();
    for (std::size_t j = at + 1; j < line.size(); ++j) {
        const auto c = static_cast<unsigned char>(line[j]);
        if (esc && c == esc)
            ++j;
        else if (line[j] == q)
            return j;
    }
    return npos;
}

// The bytes of the character at `at` when it is part of a word, else 0.
std::size_t word_char(const WordBytes& w, std::string_view line, std::size_t at) {
    const auto c = static_cast<unsigned char>(line[at]);
    if (c < 0x80 || !w.utf8) return w.is[c] ? 1 : 0;
    const core::Decoded d = core::decode_utf8(line, at);
    return d.length && core::is_letter_or_digit(d.code) ? d.length : 0;
}

// Whether a word byte at `at` is where a quote or a comment begins instead (INWORD may hold a
// quote character; a marker may begin with a letter).
bool stops_word(const ColourScheme& s, std::string_view line, std::size_t at) {
    const std::uint8_t lead = s.lead(static_cast<unsigned char>(line[at]));
    return (lead & ColourScheme::kQuoteByte) ||
           ((lead & ColourScheme::kStartByte) && start_at(s, line, at));
}

struct NoSpans {
    void comment(std::size_t, std::size_t, int) {}
    void quote(std::size_t, std::size_t, char) {}
    static constexpr bool words = false;
};

struct SpanSink {
    const ColourScheme& s;
    std::vector<Span>& out;
    void add(std::size_t b, std::size_t e, Rgb rgb) {
        if (e > b)
            out.push_back({static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(e), rgb});
    }
    void comment(std::size_t b, std::size_t e, int kind) { add(b, e, s.comment_colour(kind)); }
    void quote(std::size_t b, std::size_t e, char q) { add(b, e, s.quote_colour(q)); }
    static constexpr bool words = true;
};

// The end of a comment of `kind` whose search starts at `from`; npos when it goes on.
std::size_t comment_end(const ColourScheme& s, std::string_view line, std::size_t from, int kind) {
    const Marker& e = s.end(kind);
    const std::size_t f = find_marker(e, line, from, s.case_exact());
    return f == npos ? npos : f + e.size();
}

template <class Sink>
CommentState scan(const ColourScheme& s, std::string_view line, CommentState st,
                  const WordBytes* words, Sink& sink) {
    const std::size_t n = line.size();
    std::size_t i = 0;
    if (st.inside) {
        const std::size_t e = comment_end(s, line, 0, st.kind);
        if (e == npos) {
            sink.comment(0, n, st.kind);
            return st;
        }
        sink.comment(0, e, st.kind);
        i = e;
        st.inside = false;
    }
    const auto* t = reinterpret_cast<const unsigned char*>(line.data());
    bool quotes_and_comments = true; // until a quote is left open
    while (i < n) {
        const unsigned char c = t[i];
        const std::uint8_t lead = quotes_and_comments ? s.lead(c) : 0;
        if (lead & ColourScheme::kStartByte) {
            if (const int kind = start_at(s, line, i)) {
                if (s.end(kind).empty()) {
                    sink.comment(i, n, kind);
                    return st;
                }
                const std::size_t e = comment_end(s, line, i + s.start(kind).size(), kind);
                if (e == npos) {
                    sink.comment(i, n, kind);
                    return {true, static_cast<std::uint8_t>(kind)};
                }
                sink.comment(i, e, kind);
                i = e;
                continue;
            }
        }
        if (lead & ColourScheme::kQuoteByte) {
            const std::size_t j = closing_quote(s, line, i);
            if (j != npos) {
                sink.quote(i + 1, j, static_cast<char>(c));
                i = j + 1;
                continue;
            }
            // Left open: the rest of the line holds no comment and no quoted text.
            if constexpr (!Sink::words) return st;
            quotes_and_comments = false;
            ++i;
            continue;
        }
        if constexpr (Sink::words) {
            if (const std::size_t w = word_char(*words, line, i)) {
                std::size_t j = i + w;
                while (j < n && !(quotes_and_comments && stops_word(s, line, j)))
                    if (const std::size_t k = word_char(*words, line, j))
                        j += k;
                    else
                        break;
                if (const KeywordTable::Entry* e = s.keywords().find(line.substr(i, j - i)))
                    sink.add(i, j, s.colour_of(*e));
                i = j;
                continue;
            }
            ++i; // a byte of a character that is no word character: each is passed alone
        } else {
            // Nothing but quotes and start markers matters here: skip to the next of them.
            ++i;
            while (i < n && !s.lead(t[i]))
                ++i;
        }
    }
    return st;
}

} // namespace

WordBytes WordBytes::standard() {
    WordBytes w;
    for (int c = 0; c < 256; ++c)
        w.is[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c >= 0x80;
    return w;
}

CommentState line_spans(const ColourScheme& s, std::string_view line, CommentState in,
                        const WordBytes& words, std::vector<Span>& out) {
    SpanSink sink{s, out};
    return scan(s, line, in, &words, sink);
}

CommentState line_state(const ColourScheme& s, std::string_view line, CommentState in) {
    NoSpans sink;
    return scan(s, line, in, nullptr, sink);
}

bool has_multi_line_comments(const ColourScheme& s) {
    return (!s.start(1).empty() && !s.end(1).empty()) || (!s.start(2).empty() && !s.end(2).empty());
}

CommentState text_state(const ColourScheme& s, std::string_view text, const core::LineEnd& le,
                        CommentState in) {
    if (!has_multi_line_comments(s)) return {};
    const char* p = text.data();
    std::size_t n = text.size(), at = 0;
    while (at < n) {
        const void* hit = std::memchr(p + at, le.first(), n - at);
        const std::size_t vis_end =
            hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - p) : n;
        in = line_state(s, std::string_view(p + at, vis_end - at), in);
        if (!hit) break;
        at = vis_end + le.length;
    }
    return in;
}

} // namespace vx::colour
