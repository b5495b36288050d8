#include "editor/colour/comment_checkpoints.h"

namespace vx::colour {

const StateMap& CommentCheckpoints::map_of(const core::TextBlock& b, const core::LineEnd& le) {
    auto [it, made] = blocks_.try_emplace(&b);
    Summary& sum = it->second;
    if (made || sum.stamp != b.stamp) {
        ++blocks_read_;
        sum.stamp = b.stamp;
        sum.map = finder_->map_of(b.text(), le);
    }
    return sum.map;
}

void CommentCheckpoints::prune(const core::Document& doc) {
    std::unordered_map<const core::TextBlock*, Summary> kept;
    for (const core::TextBlock* b = doc.first_block(); b; b = b->next)
        if (auto it = blocks_.find(b); it != blocks_.end() && it->second.stamp == b->stamp)
            kept.emplace(b, it->second);
    blocks_.swap(kept);
}

bool CommentCheckpoints::prefix_holds(const core::Document& doc,
                                      const core::TextBlock* block) const {
    if (prefix_.doc != &doc || prefix_.block != block ||
        prefix_.structure != doc.structure_revision())
        return false;
    std::vector<const core::TextBlock*> touched;
    if (!core::blocks_touched_since(prefix_.seen, touched)) return false;
    const core::TextBlock* last_below = nullptr; // touched blocks found below so far
    for (const core::TextBlock* t : touched) {
        if (t == block || t == last_below) continue;
        // Below the block (typing under it) leaves the blocks above as they were.
        bool below = false;
        std::size_t steps = 0;
        for (const core::TextBlock* b = block->next; b && steps <= prefix_.depth;
             b = b->next, ++steps)
            if (b == t) {
                below = true;
                break;
            }
        if (!below) return false;
        last_below = t;
    }
    return true;
}

CommentState CommentCheckpoints::state_at(const ColourScheme& s, const core::Document& doc,
                                          const core::TextBlock* block, std::uint32_t offset) {
    if (!has_multi_line_comments(s) || !block) return {};
    const core::LineEnd& le = doc.line_end();
    const auto le_key = static_cast<std::uint8_t>(le.first() * 4 + le.length);
    if (scheme_ != s.serial() || line_end_ != le_key || !finder_) {
        blocks_.clear();
        scheme_ = s.serial();
        finder_ = std::make_unique<MarkerFinder>(s);
        line_end_ = le_key;
        prefix_ = {};
    }
    if (blocks_.size() > prune_at_) {
        prune(doc); // blocks freed by edits leave their entries behind
        prune_at_ = 2 * blocks_.size() + 64;
    }
    // The effect of the lines above the line within its block, then of whole blocks going up.
    const std::string_view text = block->text();
    const StateMap effect =
        finder_->map_of(text.substr(0, std::min<std::size_t>(offset, text.size())), le);
    if (finder_->constant(effect)) return effect.apply({});
    if (prefix_holds(doc, block)) {
        prefix_.seen = core::last_block_stamp();
        return effect.after(prefix_.above).apply({});
    }
    StateMap above; // the effect of the blocks from b down to the line's block
    std::size_t depth = 0;
    const core::TextBlock* b = block->prev;
    for (; b; b = b->prev, ++depth) {
        above = above.after(map_of(*b, le));
        if (finder_->constant(effect.after(above))) break;
    }
    if (!b) // went up to the first block: worth keeping
        prefix_ = {&doc, block, doc.structure_revision(), core::last_block_stamp(), depth, above};
    return effect.after(above).apply({}); // the first line begins outside any comment
}

} // namespace vx::colour
