// Cutting text into blocks of whole lines.
#include "editor/core/block_builder.h"

#include "editor/core/block_memory.h"

#include <cstdlib>
#include <cstring>

namespace vx::core {

BlockBuilder::~BlockBuilder() {
    while (first_) {
        TextBlock* n = first_->next;
        free_block(first_);
        first_ = n;
    }
}

TextBlock* BlockBuilder::release() {
    TextBlock* f = first_;
    first_ = last_ = nullptr;
    return f;
}

void BlockBuilder::close_block() {
    if (!last_ || !last_tabbed_) return;
    // A block that held tabs keeps only its text rounded up to 16, plus 32 bytes.
    std::uint32_t want =
        (last_->used + kBlockRounding - 1) / kBlockRounding * kBlockRounding + kTabSlack;
    if (want < last_->size) {
        if (char* m = alloc_block_memory(want)) {
            std::memcpy(m, last_->memory, last_->used + 1);
            free_block_memory(last_->memory, last_->size);
            last_->memory = m;
            last_->size = want;
        }
    }
    last_tabbed_ = false;
}

BlockBuilder::Status BlockBuilder::start_block(std::uint32_t need) {
    close_block();
    TextBlock* b = new_block(need + 3);
    if (!b) return Status::OutOfMemory;
    if (last_)
        link_after(last_, b);
    else
        first_ = b;
    last_ = b;
    return Status::Ok;
}

BlockBuilder::Status BlockBuilder::emit_lines(std::string_view s, bool had_tabs) {
    while (!s.empty()) {
        std::uint32_t room = last_ && last_->used < limit_ ? limit_ - last_->used : 0;
        std::size_t take = room ? last_boundary_within(s.data(), s.size(), room, le_) : 0;
        if (take == 0) {
            // The next line does not fit: it starts a block, alone when it is longer than one.
            std::size_t len = line_length_at(s.data(), s.size(), 0, le_);
            if (visible_length(s.substr(0, len), le_) > kMaxLineLength) return Status::LineTooLong;
            if (len > limit_) {
                if (Status st = start_block(static_cast<std::uint32_t>(len)); st != Status::Ok)
                    return st;
                take = len;
            } else {
                if (Status st = start_block(limit_); st != Status::Ok) return st;
                continue;
            }
        }
        std::memcpy(last_->memory + last_->used, s.data(), take);
        const std::size_t ends =
            tally_lines(std::string_view(last_->memory + last_->used, take), le_).ends;
        lines_ += ends;
        // Whole lines only: the block's count is its line ends, kept for jumps.
        const std::size_t before = last_->used ? block_line_count(*last_, le_) : 0;
        last_->used += static_cast<std::uint32_t>(take);
        last_->memory[last_->used] = 0;
        touch_block(*last_);
        remember_line_count(*last_, le_, static_cast<std::uint32_t>(before + ends));
        last_tabbed_ |= had_tabs;
        s.remove_prefix(take);
    }
    return Status::Ok;
}

bool BlockBuilder::carry_too_long() const {
    // The carried line holds no line end, but for the first byte of one cut at its end: no
    // scan of a line that grows by a chunk at a time.
    const std::size_t n = carry_.size();
    return n - (n > 0 && carry_[n - 1] == le_.first() ? 1 : 0) > kMaxLineLength;
}

BlockBuilder::Status BlockBuilder::append(std::string_view t, bool had_tabs) {
    if (t.empty()) return Status::Ok;
    const char c = le_.first();
    if (!carry_.empty()) {
        // Complete the carried line: its line end may have begun in the last piece.
        std::size_t end;
        std::size_t n = carry_.size();
        if (le_.length == 2 && carry_[n - 1] == c && starts_line_end(carry_.data(), n - 1, c)) {
            end = 1;
        } else {
            const void* hit = std::memchr(t.data(), c, t.size());
            end = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - t.data()) +
                            le_.length
                      : t.size() + 1;
        }
        if (end > t.size()) {
            carry_.append(t);
            carry_tabbed_ |= had_tabs;
            return carry_too_long() ? Status::LineTooLong : Status::Ok;
        }
        carry_.append(t.substr(0, end));
        Status st = emit_lines(carry_, carry_tabbed_ || had_tabs);
        carry_.clear();
        carry_tabbed_ = false;
        if (st != Status::Ok) return st;
        t.remove_prefix(end);
    }
    std::size_t whole = last_boundary_within(t.data(), t.size(), t.size(), le_);
    if (Status st = emit_lines(t.substr(0, whole), had_tabs); st != Status::Ok) return st;
    carry_.assign(t.substr(whole));
    carry_tabbed_ = had_tabs && !carry_.empty();
    return carry_too_long() ? Status::LineTooLong : Status::Ok;
}

BlockBuilder::Status BlockBuilder::finish() {
    if (!carry_.empty()) {
        std::size_t n = carry_.size();
        const char c = le_.first();
        // A line end cut short by the end of the text is completed; a missing one appended.
        if (le_.length == 2 && carry_[n - 1] == c && starts_line_end(carry_.data(), n - 1, c)) {
            carry_ += le_.bytes[1];
            final_tail_ = std::string(1, c);
        } else {
            carry_.append(le_.view());
            final_tail_ = std::string();
        }
        Status st = emit_lines(carry_, carry_tabbed_);
        carry_.clear();
        carry_tabbed_ = false;
        if (st != Status::Ok) return st;
    }
    close_block();
    return Status::Ok;
}

} // namespace vx::core
