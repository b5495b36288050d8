// Find Matching Brace (command 5062): from "{" or "(" forward to its partner, from "}" or ")"
// backward, counting nesting.
#pragma once

#include "editor/search/search_window.h"

namespace vx::search {

// The brace is the byte at the caret, or, when that is no brace, a "}" or ")" just before
// it. The partner is selected as a found match of length 1: after a forward search the caret
// stands right after it, after a backward one right before it. The program-wide search state
// (find text, REGULAR, BACKWARDS, CASE) is never touched. Without a brace (text 2614) or a
// partner (text 2616) the caret and the selection stay as they were. True when a partner was
// selected.
bool match_brace(SearchWindow* win);

} // namespace vx::search
