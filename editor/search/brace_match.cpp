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

bool match_brace(SearchWindow* win) {
    if (!win) return false;
    std::string_view line = win->caret_line();
    std::uint32_t column = win->caret_column();
    core::TextPos at = win->caret();
    // The byte at the caret; none past the end of the line's text.
    char b = column >= 1 && column - 1 < line.size() ? line[column - 1] : 0;
    if (!is_brace(b)) {
        // Just after a closing brace; at column 1 there is nothing before the caret.
        char before = column >= 2 && column - 2 < line.size() ? line[column - 2] : 0;
        if (!is_closer(before) || at.offset == 0) {
            tell(txt::NotOnBrace);
            return false;
        }
        b = before;
        at.offset -= 1;
    }
    const bool backward = is_closer(b);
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
        depth += found == b ? 1 : -1;
        if (depth < 0) return false;
        if (depth == 0) {
            win->select_match(f->pos, 1, backward);
            return true;
        }
        from = backward ? f->pos : core::TextPos{f->pos.block, f->pos.offset + 1};
    }
}

} // namespace vx::search
