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
    }
    if (blocks_.size() > prune_at_) {
        prune(doc); // blocks freed by edits leave their entries behind
        prune_at_ = 2 * blocks_.size() + 64;
    }
    // The effect of the lines above the line within its block, then of whole blocks going up.
    const std::string_view text = block->text();
    StateMap effect =
        finder_->map_of(text.substr(0, std::min<std::size_t>(offset, text.size())), le);
    for (const core::TextBlock* b = block->prev; b && !finder_->constant(effect); b = b->prev)
        effect = effect.after(map_of(*b, le));
    return effect.apply({}); // the first line begins outside any comment
}

} // namespace vx::colour
