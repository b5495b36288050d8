// TextPos: a place in the text store as a block and a byte offset in it.
#pragma once

#include <cstdint>

namespace vx::core {

struct TextBlock;

// Used inside the editing core and by search; commands, undo records and scripts use line
// number and column instead. `offset` is at most the block's `used`.
struct TextPos {
    TextBlock* block = nullptr;
    std::uint32_t offset = 0;

    bool valid() const { return block != nullptr; }
    friend bool operator==(const TextPos&, const TextPos&) = default;
};

} // namespace vx::core
