// TextBlock: one separately allocated buffer of a document's text, holding whole lines.
#pragma once

#include "editor/core/line_end.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vx::core {

// Sizes of the block buffers.
inline constexpr std::uint32_t kMinBlockSize = 16384; // no buffer is allocated smaller
inline constexpr std::uint32_t kBlockRounding =
    16; // requests of kMinBlockSize or more round up to this
inline constexpr std::uint32_t kBlockSpare =
    512; // a block that must hold `need` keeps this much spare
inline constexpr std::uint32_t kGrowSlack = 32; // a regrown buffer also covers used + this
inline constexpr std::uint32_t kLoadBlockText =
    16128; // loading puts at most this much file text in a block
inline constexpr std::uint32_t kSplitAfterNewLine =
    18384; // a block above this after a new line is split
inline constexpr std::uint32_t kSplitAfterPaste =
    17385; // a block at or above this after a paste is split
// A block's text stays below kMaxBlockText bytes unless the block holds one line only: a long
// line has a block to itself, up to kMaxLongBlockText bytes. So every block but a long line's
// keeps the small sizes above, and a long line is never copied with its neighbours.
inline constexpr std::uint32_t kMaxBlockText = 65534;
// The longest line, in bytes without its line end (text 2069 refuses a file with a longer one).
inline constexpr std::uint32_t kMaxLineLength = 16u << 20;
// Such a line with its line end, and the line end of a line being joined to it.
inline constexpr std::uint32_t kMaxLongBlockText = kMaxLineLength + 4;
inline constexpr std::uint32_t kTabSlack = 32; // a block that held tabs is sized to its text + this

inline constexpr std::uint8_t kBlockPresent = 8; // flags: the buffer exists (set at creation)

struct TextBlock {
    TextBlock* next = nullptr; // following block, or none for the last
    TextBlock* prev = nullptr; // preceding block, or none for the first
    char* memory = nullptr;    // `size` bytes; memory[used] == 0 and no NUL before it
    std::uint32_t used = 0;    // bytes of text; see kMaxBlockText
    std::uint32_t size = 0;    // allocated bytes; above `used`
    std::uint8_t flags = 0;
    // Changes whenever the text changes and never repeats within a run, so data derived from a
    // block's text (colouring's comment states) can tell when it is out of date.
    std::uint64_t stamp = 0;
    // The block's line count as block_line_count last made it: it holds while `stamp` is
    // still `counted_stamp` and the line end is the one counted with (`counted_end`). So a
    // jump to a far line or offset sums these instead of scanning the text before it.
    mutable std::uint32_t counted_lines = 0;
    mutable std::uint16_t counted_end = 0;
    mutable std::uint64_t counted_stamp = UINT64_MAX; // no stamp is ever this

    std::string_view text() const { return {memory, used}; }
};

// Gives the block a new stamp; every write to a block's text outside the functions below calls
// it.
void touch_block(TextBlock& b);

// The stamp given last (0 before any).
std::uint64_t last_block_stamp();
// The blocks given a stamp after `since`, oldest first (the same block may come several
// times; a block may have been freed since: compare the pointers, never follow them). False
// when more were stamped than the record of recent stamps holds: take every block as changed.
bool blocks_touched_since(std::uint64_t since, std::vector<const TextBlock*>& out);

// The buffer size a request for `need` bytes gets: never below kMinBlockSize; from
// kMinBlockSize on, rounded up to a multiple of kBlockRounding.
std::uint32_t block_size_for(std::uint32_t need);

// A new block whose buffer holds `need` bytes (size rule above), text empty; none when memory
// runs out or `need` exceeds the largest block (kMaxLongBlockText and its spare).
TextBlock* new_block(std::uint32_t need);

// A new block holding a copy of `text`, with a buffer of `size_hint` bytes when that is
// enough, else by the size rule for text + 3.
TextBlock* new_block_with(std::string_view text, std::uint32_t size_hint = 0);

// Frees a block's buffer and record (not its neighbours; unlink it first).
void free_block(TextBlock* b);

// Makes the block able to hold `need` bytes of text: when `size` is less than need + 512, the
// buffer is replaced by one of max(need, used + 32) + 512 bytes (rounded by the size rule);
// from kMaxBlockText on (a long line's block) the spare is a quarter of `need` instead, so
// typing on a long line regrows its buffer only now and then. False, and nothing changed,
// when memory runs out or `need` passes kMaxLongBlockText. The rule of kMaxBlockText is the
// callers' to keep.
bool grow_block(TextBlock& b, std::uint32_t need);

// Inserts bytes at `offset` (<= used), growing the block; false, unchanged, when it cannot.
bool block_insert(TextBlock& b, std::uint32_t offset, std::string_view bytes);

// Removes `count` bytes at `offset` (both clipped to the text).
void block_erase(TextBlock& b, std::uint32_t offset, std::uint32_t count);

// Cuts the text at `offset` (<= used).
void block_truncate(TextBlock& b, std::uint32_t offset);

// Links `b` after `at` (which may have a successor) / before `at`.
void link_after(TextBlock* at, TextBlock* b);
void link_before(TextBlock* at, TextBlock* b);
// Takes `b` out of its chain, joining its neighbours.
void unlink_block(TextBlock* b);

// The number of lines in a block's text: each line end, plus a final piece without one.
// Counted once per state of the text (the stamp) and kept in the block.
std::size_t block_line_count(const TextBlock& b, const LineEnd& le);
// Stores a count made elsewhere for the block's present text (as a loader cuts it).
void remember_line_count(const TextBlock& b, const LineEnd& le, std::uint32_t lines);
// False when the block keeps a count for its present text that a fresh count contradicts.
bool line_count_holds(const TextBlock& b, const LineEnd& le);

// Whether `used` bytes holding `lines` lines may stand in one block (the rule of kMaxBlockText).
inline bool block_text_fits(std::size_t used, std::size_t lines) {
    return used < kMaxBlockText || (lines <= 1 && used <= kMaxLongBlockText);
}

} // namespace vx::core
