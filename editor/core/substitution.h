// Substitution: many ranges of a document's text replaced in one pass over its blocks.
#pragma once

#include "editor/core/document.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace vx::core {

// The byte offset of a position from the start of the text, and back (none past the end).
std::uint64_t offset_of(const Document& doc, TextPos pos);
TextPos pos_of(const Document& doc, std::uint64_t offset);

// Puts put(k) in place of the length(k) bytes at offsets[k] (from the start of the text,
// ascending, the ranges apart) for every k, reading each block once: only the blocks holding a
// range get new text, cut into blocks of whole lines, and each one replaced as its new text is
// made, so the memory used beyond the text is about one block. The views must be rebuilt
// afterwards. Returns how many ranges were replaced: fewer than all when memory ran out (those
// before stay replaced; the caller puts them back).
std::size_t substitute(Document& doc, const std::vector<std::uint64_t>& offsets,
                       const std::function<std::uint32_t(std::size_t)>& length,
                       const std::function<std::string_view(std::size_t)>& put);

} // namespace vx::core
