// Find Matching Brace (command 5062): from "{" or "(" forward to its partner, from "}" or ")"
// backward, counting nesting.
#pragma once

#include "editor/core/edit_view.h"
#include "editor/search/search_window.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vx::search {

// The brace a caret stands beside, as Find Matching Brace takes it: the byte at `byte` of the
// line's text, or, when that is no brace, a "}" or ")" just before it. Its byte; none.
std::optional<std::uint32_t> brace_beside(std::string_view line, std::uint32_t byte);

// A brace beside the caret and its partner, for showing them while the caret moves: lines
// count from 1, bytes from 0 in the line's text.
struct BracePair {
    std::uint32_t line = 0, byte = 0;
    std::uint32_t partner_line = 0, partner_byte = 0;
    bool operator==(const BracePair&) const = default;
};

// The pair at the view's cursor (its byte `caret_byte` in the cursor's line), nesting counted
// as Find Matching Brace counts it. The partner is looked for no further than lines
// `first_line` to `last_line` (the lines the window shows) and `byte_limit` bytes, so a caret
// move never walks a large file or a huge line: none when it is not found there.
std::optional<BracePair> brace_pair_near(core::EditView& view, std::uint32_t caret_byte,
                                         std::uint32_t first_line, std::uint32_t last_line,
                                         std::size_t byte_limit);

// The brace is the byte at the caret, or, when that is no brace, a "}" or ")" just before
// it. The partner is selected as a found match of length 1: after a forward search the caret
// stands right after it, after a backward one right before it. The program-wide search state
// (find text, REGULAR, BACKWARDS, CASE) is never touched. Without a brace (text 2614) or a
// partner (text 2616) the caret and the selection stay as they were. True when a partner was
// selected.
bool match_brace(SearchWindow* win);

} // namespace vx::search
