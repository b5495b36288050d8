// The comment state at any line of a document, the one painting from the first line would
// give, however far up a comment began. Each text block's effect on the state is kept (worked
// out when first needed, again only after its text changed); the state at a line is found by
// going up from it, block by block, until the effect so far no longer depends on the state
// above, which a comment's end marker usually settles within the first block.
#pragma once

#include "editor/colour/state_map.h"
#include "editor/core/document.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace vx::colour {

class CommentCheckpoints {
  public:
    // The state in which the line at `offset` of `block` begins.
    CommentState state_at(const ColourScheme& s, const core::Document& doc,
                          const core::TextBlock* block, std::uint32_t offset);

    // The number of blocks whose text was read since the store was made (tests).
    std::uint64_t blocks_read() const { return blocks_read_; }

  private:
    struct Summary {
        std::uint64_t stamp = 0;
        StateMap map;
    };
    const StateMap& map_of(const core::TextBlock& b, const core::LineEnd& le);
    void prune(const core::Document& doc);
    bool prefix_holds(const core::Document& doc, const core::TextBlock* block) const;

    // The effect of every block above one block, kept while no block above it changes (typing
    // at the end of a document without block comments would otherwise go up to its start at
    // every paint).
    struct Prefix {
        const core::Document* doc = nullptr;
        const core::TextBlock* block = nullptr;
        std::uint64_t structure = 0; // the document's chain as it was
        std::uint64_t seen = 0;      // the last block stamp when it was made
        std::size_t depth = 0;       // blocks above
        StateMap above;
    };
    Prefix prefix_;

    std::uint64_t scheme_ = 0;
    std::unique_ptr<MarkerFinder> finder_;
    std::uint8_t line_end_ = 0;
    std::unordered_map<const core::TextBlock*, Summary> blocks_;
    std::size_t prune_at_ = 64;
    std::uint64_t blocks_read_ = 0;
};

} // namespace vx::colour
