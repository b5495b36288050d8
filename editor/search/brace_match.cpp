// Brace matching on top of FindText with the class patterns "[{}]" and "[()]".
#include "editor/search/brace_match.h"

#include "editor/search/find_text.h"
#include "editor/search/search_texts.h"
#include "platform/host/host.h"

namespace vx::search {
namespace {

bool is_brace(char c) {
    return c == '{' || c == '}' || c == '(' || c == ')';
}
bool is_closer(char c) {
    return c == '}' || c == ')';
}

void tell(int text) {
    host().message_box(search_text(text), search_text(txt::BraceCaption), box::IconInformation);
}

} // namespace

std::optional<std::uint32_t> brace_beside(std::string_view line, std::uint32_t byte) {
    if (byte < line.size() && is_brace(line[byte])) return byte;
    // A caret behind the line's end can be beside a brace too, but only a closing one: in (a) byte
    // 3 gives 2, while byte 1 gives none.
    if (byte >= 1 && byte - 1 < line.size() && is_closer(line[byte - 1])) return byte - 1;
    return std::nullopt;
}

std::optional<BracePair> brace_pair_near(core::EditView& view, std::uint32_t caret_byte,
                                         std::uint32_t first_line, std::uint32_t last_line,
                                         std::size_t byte_limit) {
    core::LineRecord* r = view.current_line();
    std::uint32_t n = view.current_line_number();
    if (!r || !r->text || n < first_line || n > last_line) return std::nullopt;
    const core::LineEnd& eol = view.line_end();
    std::string_view text = r->visible(eol);
    const std::optional<std::uint32_t> at = brace_beside(text, caret_byte);
    if (!at) return std::nullopt;
    const char brace = text[*at];
    const bool backward = is_closer(brace);
    const char partner = brace == '{' ? '}' : brace == '}' ? '{' : brace == '(' ? ')' : '(';
    // Braces equal to the starting one raise the depth and partners lower it; a partner at depth 0
    // is the match. In {a{b}c} from byte 0, byte 2 raises it to 1, byte 4 lowers it to 0 and byte
    // 6 matches. The other kind of brace is ignored.
    int depth = 0;
    std::size_t budget = byte_limit;
    // Bytes [from, to) of each line in turn, walked towards the partner.
    std::size_t from = backward ? 0 : *at + 1, to = backward ? *at : text.size();
    for (;;) {
        // When the line is longer than what is left of the budget, the bytes nearest the starting
        // point are kept: the last ones going backward, the first ones going forward.
        if (to - from > budget) {
            if (backward)
                from = to - budget;
            else
                to = from + budget;
        }
        budget -= to - from;
        for (std::size_t k = 0; k < to - from; ++k) {
            const std::size_t i = backward ? to - 1 - k : from + k;
            if (text[i] == brace)
                ++depth;
            else if (text[i] == partner && depth-- == 0)
                return BracePair{view.current_line_number(), *at, n, static_cast<std::uint32_t>(i)};
        }
        if (budget == 0) return std::nullopt;
        // An empty line costs no budget, so the line limits also have to end the walk.
        r = backward ? (n > first_line ? view.prev_line(r) : nullptr)
                     : (n < last_line ? view.next_line(r) : nullptr);
        if (!r || !r->text) return std::nullopt;
        n = backward ? n - 1 : n + 1;
        text = r->visible(eol);
        from = 0;
        to = text.size();
    }
}

bool match_brace(SearchWindow* win) {
    if (!win) return false;
    std::string_view line = win->caret_line();
    std::uint32_t column = win->caret_column();
    core::TextPos at = win->caret();
    // The column counts from 1 and brace_beside from 0; column 0 names no byte.
    const std::optional<std::uint32_t> brace =
        column >= 1 ? brace_beside(line, column - 1) : std::nullopt;
    // Just after a closing brace the caret's position steps back onto it.
    const bool before = brace && *brace + 1 < column;
    if (!brace || (before && at.offset == 0)) {
        tell(txt::NotOnBrace);
        return false;
    }
    const char b = line[*brace];
    if (before) at.offset -= 1;
    const bool backward = is_closer(b);
    // Searching for one kind only keeps parentheses inside braces out of the count, and the other
    // way round.
    FindText finder(b == '{' || b == '}' ? "[{}]" : "[()]", true, true);
    const core::LineEnd& eol = win->document().line_end();

    // Forward: the first search finds the brace itself. Backward: the brace ends the range.
    int depth = backward ? 1 : 0;
    core::TextPos from = at;
    for (;;) {
        auto f = finder.search(from, backward, eol);
        if (!f) {
            tell(txt::NoMatchingBrace);
            return false;
        }
        char found = f->pos.block->memory[f->pos.offset];
        // Forward over {} the depth goes 0, 1, 0; backward it starts at 1 and the opening brace
        // brings it to 0.
        depth += found == b ? 1 : -1;
        if (depth < 0) return false;
        if (depth == 0) {
            win->select_match(f->pos, 1, backward);
            return true;
        }
        // Forward, the search goes on one byte past the brace, or it would find the same one
        // again.
        from = backward ? f->pos : core::TextPos{f->pos.block, f->pos.offset + 1};
    }
}

} // namespace vx::search
