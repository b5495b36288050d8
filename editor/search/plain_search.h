// Plain-text search of a byte string inside one buffer, forward and backward.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace vx::search {

// The first position p >= from with needle at p and p + size <= length. The scan looks for
// the needle's rarest byte (by the usual frequency in source text) with memchr and compares
// the rest only there.
std::optional<std::size_t> find_plain_forward(const unsigned char* text, std::size_t length,
                                              std::size_t from, std::string_view needle);

// The last position p with needle at p and p + size <= end (end <= length).
std::optional<std::size_t> find_plain_backward(const unsigned char* text, std::size_t end,
                                               std::string_view needle);

// Case-blind forms for a folded needle: its rarest byte (a letter in either case) is looked
// for in the unfolded text and the rest compared folded, so no folded copy is made.
std::optional<std::size_t> find_folded_forward(const unsigned char* text, std::size_t length,
                                               std::size_t from, std::string_view folded_needle);
std::optional<std::size_t> find_folded_backward(const unsigned char* text, std::size_t end,
                                                std::string_view folded_needle);

} // namespace vx::search
