#include "editor/colour/comment_checkpoints.h"

namespace vx::colour {

CommentState CommentCheckpoints::after_block(const ColourScheme& s, const core::TextBlock& b,
                                             const core::LineEnd& le, CommentState in) {
    Summary& sum = blocks_[&b];
    if (sum.stamp != b.stamp) {
        sum = Summary{};
        sum.stamp = b.stamp;
    }
    std::int8_t& out = sum.exit[in.index()];
    if (out < 0) {
        ++blocks_read_;
        out = static_cast<std::int8_t>(text_state(s, b.text(), le, in).index());
    }
    return CommentState::from_index(out);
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
    const std::uint8_t le_key = static_cast<std::uint8_t>(le.first() * 4 + le.length);
    if (scheme_ != s.serial() || line_end_ != le_key) {
        blocks_.clear();
        scheme_ = s.serial();
        line_end_ = le_key;
    }
    CommentState st;
    const core::TextBlock* b = doc.first_block();
    for (; b && b != block; b = b->next)
        st = after_block(s, *b, le, st);
    if (!b) return {}; // not a block of this document
    if (blocks_.size() > prune_at_) {
        prune(doc); // blocks freed by edits leave their entries behind
        prune_at_ = 2 * blocks_.size() + 64;
    }
    const std::string_view text = block->text();
    return text_state(s, text.substr(0, std::min<std::size_t>(offset, text.size())), le, st);
}

} // namespace vx::colour
