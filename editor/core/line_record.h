// LineRecord: one cached line of a view, a private copy of the line with its place in a block.
// An edit brings the copy up to date from the first changed byte on, in place.
#pragma once

#include "editor/core/line_end.h"

#include <cstdint>
#include <string_view>

namespace vx::core {

struct TextBlock;

// A fresh copy's allocation: (length + 16) rounded down to a multiple of 16, so at least one
// spare byte for the NUL.
inline std::uint32_t line_copy_capacity(std::uint32_t length) {
    return (length + 16) / 16 * 16;
}

// A copy that an edit lengthens past its allocation gets this, so that typing on a long line
// reallocates (and copies) it only now and then: a quarter spare from 64 KiB on.
inline std::uint32_t line_copy_growth(std::uint32_t length) {
    return length < (1u << 16) ? line_copy_capacity(length) : length + length / 4 + 16;
}

struct LineRecord {
    LineRecord* next = nullptr; // following cached line, or none
    LineRecord* prev = nullptr; // preceding cached line, or none
    TextBlock* block = nullptr; // the block holding this line
    // Copy of the line with its line end, NUL-terminated; none only for the single empty line
    // of an empty document. Equal to the block's bytes at `offset` (views not marked stale).
    char* text = nullptr;
    std::uint32_t length = 0; // bytes of the copy (strlen(text))
    // Bytes allocated for the copy when text is set, more than `length`: the edits change the
    // copy in place, so it may keep spare room.
    std::uint32_t capacity = 0;
    // The line's first byte in its block. Within one block the records are in text order and
    // each offset equals the previous record's offset plus the previous copy's length.
    std::uint32_t offset = 0;

    std::string_view line() const { return {text ? text : "", length}; }
    // The line's bytes without its line end.
    std::string_view visible(const LineEnd& le) const {
        return line().substr(0, visible_length(le));
    }
    std::uint32_t visible_length(const LineEnd& le) const {
        // A copy holds exactly one line: a line end it has is its last bytes (found in O(1), so
        // a key on a long line costs no scan of it).
        if (length >= le.length && text[length - le.length] == le.first())
            return length - le.length;
        return static_cast<std::uint32_t>(vx::core::visible_length(line(), le));
    }
};

} // namespace vx::core
