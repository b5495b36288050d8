// Allocation, growth and byte moves of TextBlocks.
#include "editor/core/text_block.h"

#include "editor/core/block_memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vx::core {

namespace {
std::uint64_t last_stamp = 0;
constexpr std::size_t kRecentStamps = 256;
const TextBlock* recent[kRecentStamps] = {}; // the block given stamp s at s % kRecentStamps
} // namespace

// Stamps start at 1, and each overwrites the slot of the one 256 before it: stamp 257 takes slot 1
// from stamp 1.
void touch_block(TextBlock& b) {
    b.stamp = ++last_stamp;
    recent[last_stamp % kRecentStamps] = &b;
}

std::uint64_t last_block_stamp() {
    return last_stamp;
}

bool blocks_touched_since(std::uint64_t since, std::vector<const TextBlock*>& out) {
    // A gap of exactly 256 still works, as those stamps fill every slot once; at 257 the oldest
    // has been overwritten.
    if (since > last_stamp || last_stamp - since > kRecentStamps) return false;
    for (std::uint64_t s = since + 1; s <= last_stamp; ++s)
        out.push_back(recent[s % kRecentStamps]);
    return true;
}

std::uint32_t block_size_for(std::uint32_t need) {
    if (need < kMinBlockSize) return kMinBlockSize;
    // Rounds up: 16385 gives 16400, while 16384 stays as it is.
    return (need + kBlockRounding - 1) / kBlockRounding * kBlockRounding;
}

TextBlock* new_block(std::uint32_t need) {
    // Bounding `need` here also keeps the rounding in block_size_for from wrapping around 32 bits.
    if (need > kMaxLongBlockText + kBlockSpare + kGrowSlack) return nullptr;
    auto* b = new (std::nothrow) TextBlock;
    if (!b) return nullptr;
    std::uint32_t size = block_size_for(need);
    b->memory = alloc_block_memory(size);
    if (!b->memory) {
        delete b;
        return nullptr;
    }
    b->memory[0] = 0;
    b->size = size;
    b->flags = kBlockPresent;
    touch_block(*b);
    return b;
}

TextBlock* new_block_with(std::string_view text, std::uint32_t size_hint) {
    if (text.size() > kMaxLongBlockText) return nullptr;
    auto len = static_cast<std::uint32_t>(text.size());
    TextBlock* b = nullptr;
    // The hint must exceed the length, not just equal it, to leave a byte for the closing NUL. It
    // is used exactly, without the minimum or the rounding.
    if (size_hint > len) {
        b = new (std::nothrow) TextBlock;
        if (!b) return nullptr;
        b->memory = alloc_block_memory(size_hint);
        if (!b->memory) {
            delete b;
            return nullptr;
        }
        b->size = size_hint;
        b->flags = kBlockPresent;
        touch_block(*b);
    } else {
        b = new_block(len + 3);
        if (!b) return nullptr;
    }
    if (len) std::memcpy(b->memory, text.data(), len);
    b->memory[len] = 0;
    b->used = len;
    return b;
}

// The block's pointer may stay in `recent` after this, which is why callers there may only compare
// pointers.
void free_block(TextBlock* b) {
    if (!b) return;
    free_block_memory(b->memory, b->size);
    delete b;
}

bool grow_block(TextBlock& b, std::uint32_t need) {
    if (need > kMaxLongBlockText) return false;
    if (b.size >= need + kBlockSpare) return true;
    // For need 20000 and used 19990 the request is max(20000, 20022) + 512 = 20534, rounded to
    // 20544. The text is unchanged by growing, so no new stamp is given.
    const std::uint32_t spare = need < kMaxBlockText ? kBlockSpare : need / 4;
    std::uint32_t size = block_size_for(std::max(need, b.used + kGrowSlack) + spare);
    char* m = regrow_block_memory(b.memory, b.size, size, b.used + 1);
    if (!m) return false;
    b.memory = m;
    b.size = size;
    return true;
}

// `bytes` must not point into this block: growing may replace the buffer, and the memmove shifts
// the text. Both lengths are bounded before they are added, so `used + n` cannot wrap.
bool block_insert(TextBlock& b, std::uint32_t offset, std::string_view bytes) {
    if (bytes.empty()) return true;
    if (offset > b.used || bytes.size() > kMaxLongBlockText) return false;
    auto n = static_cast<std::uint32_t>(bytes.size());
    if (!grow_block(b, b.used + n)) return false;
    // The + 1 carries the closing NUL along with the tail.
    std::memmove(b.memory + offset + n, b.memory + offset, b.used - offset + 1);
    std::memcpy(b.memory + offset, bytes.data(), n);
    b.used += n;
    touch_block(b);
    return true;
}

namespace {
// A long line's buffer cut down to much less gives most of its memory back (kept as it is
// when no smaller buffer can be had).
void give_back_room(TextBlock& b) {
    // With size 1000000 and used 1000, 250000 is above 1512, so the buffer shrinks to 16384.
    // Asking for a fourfold excess keeps small edits from reallocating back and forth.
    if (b.size <= kMaxBlockText || b.size / 4 <= b.used + kBlockSpare) return;
    std::uint32_t size = block_size_for(b.used + kBlockSpare);
    char* m = alloc_block_memory(size);
    if (!m) return;
    std::memcpy(m, b.memory, b.used + 1);
    free_block_memory(b.memory, b.size);
    b.memory = m;
    b.size = size;
}
} // namespace

void block_erase(TextBlock& b, std::uint32_t offset, std::uint32_t count) {
    if (offset >= b.used) return;
    count = std::min(count, b.used - offset);
    // `count` is clipped first, so the tail length cannot go below zero; `used` must drop before
    // give_back_room, which copies `used` + 1 bytes.
    std::memmove(b.memory + offset, b.memory + offset + count, b.used - offset - count + 1);
    b.used -= count;
    give_back_room(b);
    touch_block(b);
}

void block_truncate(TextBlock& b, std::uint32_t offset) {
    if (offset >= b.used) return;
    b.used = offset;
    b.memory[offset] = 0;
    give_back_room(b);
    touch_block(b);
}

// `b` must not be in a chain already, as its old links are overwritten. The successor is reached
// through `at->next`, so that link changes last.
void link_after(TextBlock* at, TextBlock* b) {
    b->prev = at;
    b->next = at->next;
    if (at->next) at->next->prev = b;
    at->next = b;
}

void link_before(TextBlock* at, TextBlock* b) {
    b->next = at;
    b->prev = at->prev;
    if (at->prev) at->prev->next = b;
    at->prev = b;
}

void unlink_block(TextBlock* b) {
    if (b->prev) b->prev->next = b->next;
    if (b->next) b->next->prev = b->prev;
    b->prev = b->next = nullptr;
}

namespace {
// Packs the first byte and the length into one key: CR LF gives 13 + 2 * 256 = 525, a lone CR 269.
std::uint16_t end_key(const LineEnd& le) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(le.first()) | le.length << 8);
}
std::size_t tally_block(const TextBlock& b, const LineEnd& le) {
    LineTally t = tally_lines(b.text(), le);
    return t.ends + (t.trailing_piece ? 1 : 0);
}
} // namespace

std::size_t block_line_count(const TextBlock& b, const LineEnd& le) {
    if (b.counted_stamp == b.stamp && b.counted_end == end_key(le)) return b.counted_lines;
    std::size_t n = tally_block(b, le);
    remember_line_count(b, le, static_cast<std::uint32_t>(n));
    return n;
}

// The count is tied to the present stamp, so call this after the last change to the text; the
// fields are mutable, so a const block will do.
void remember_line_count(const TextBlock& b, const LineEnd& le, std::uint32_t lines) {
    b.counted_lines = lines;
    b.counted_end = end_key(le);
    b.counted_stamp = b.stamp;
}

// A stale or missing count passes, since block_line_count would not use it.
bool line_count_holds(const TextBlock& b, const LineEnd& le) {
    return b.counted_stamp != b.stamp || b.counted_end != end_key(le) ||
           b.counted_lines == tally_block(b, le);
}

} // namespace vx::core
