// The comment state at the start of every text block of a document, kept so that the state at
// any line is the one painting from the first line would give, however far up a comment began.
#pragma once

#include "editor/colour/line_colours.h"
#include "editor/core/document.h"

#include <cstdint>
#include <unordered_map>

namespace vx::colour {

class CommentCheckpoints {
  public:
    // The state in which the line at `offset` of `block` begins. Each block's effect on the
    // state is worked out once, when first needed, and again only after its text changed
    // (its stamp moved), another scheme is used or the document's line end changed.
    CommentState state_at(const ColourScheme& s, const core::Document& doc,
                          const core::TextBlock* block, std::uint32_t offset);

    // The number of blocks whose text was read since the store was made (tests).
    std::uint64_t blocks_read() const { return blocks_read_; }

  private:
    struct Summary {
        std::uint64_t stamp = 0;
        std::int8_t exit[3] = {-1, -1, -1}; // the state after the block for each state before
    };
    CommentState after_block(const ColourScheme& s, const core::TextBlock& b,
                             const core::LineEnd& le, CommentState in);
    void prune(const core::Document& doc);

    std::uint64_t scheme_ = 0;
    std::uint8_t line_end_ = 0;
    std::unordered_map<const core::TextBlock*, Summary> blocks_;
    std::size_t prune_at_ = 64;
    std::uint64_t blocks_read_ = 0;
};

} // namespace vx::colour
