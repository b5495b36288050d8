// A syntax file of any shape followed by lines to colour (split at the first NUL byte): the
// scheme builds, every line's spans lie inside it in order without overlap, the state alone
// agrees with the painted spans, and the state over the whole text agrees with line by line.
// The effect of the text on the comment state agrees whether it is found by searching for
// marker bytes or by reading every line. The extension map reads the same bytes.
#include "editor/colour/colour_scheme.h"
#include "editor/colour/extension_map.h"
#include "editor/colour/line_colours.h"
#include "editor/colour/state_map.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vx::colour;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = all.find('\0');
    const std::string_view syntax = all.substr(0, cut);
    const std::string_view text =
        cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
    const ColourScheme s = ColourScheme::from_text("T", syntax);
    const ExtensionMap map(syntax);
    (void)map.syntax_for("/a/b.c", text.substr(0, text.find('\n')));

    const vx::core::LineEnd le = vx::core::line_end_of(vx::core::LineEndKind::Lf);
    WordBytes words = WordBytes::standard();
    words.utf8 = size % 2 == 1; // words of UTF-8 letters, or of bytes
    CommentState st;
    std::vector<Span> spans;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        spans.clear();
        const CommentState painted = line_spans(s, line, st, words, spans);
        if (!(painted == line_state(s, line, st))) std::abort();
        std::uint32_t prev = 0;
        for (const Span& sp : spans)
            if (sp.begin < prev || sp.end <= sp.begin || sp.end > line.size())
                std::abort();
            else
                prev = sp.end;
        st = painted;
        if (last) break;
        at = end + 1;
    }
    if (!(text_state(s, text, le, {}) == (has_multi_line_comments(s) ? st : CommentState{})))
        std::abort();
    // The effect found by searching for marker bytes is the one reading every line gives.
    const MarkerFinder finder(s);
    for (vx::core::LineEndKind kind : {vx::core::LineEndKind::Lf, vx::core::LineEndKind::CrLf}) {
        const vx::core::LineEnd e = vx::core::line_end_of(kind);
        const StateMap m = finder.map_of(text, e);
        for (int i = 0; i < 3; ++i)
            if ((finder.reachable() & (1u << i)) &&
                !(m.apply(CommentState::from_index(i)) ==
                  text_state(s, text, e, CommentState::from_index(i))))
                std::abort();
    }
    return 0;
}
