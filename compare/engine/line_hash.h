// Phase "hash": the line hash, line equality and blank lines, with and without Blanks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx::compare {

// True when, after a run of spaces and tabs at its start, the text ends or continues with a
// carriage return or a line feed.
bool is_blank(const char* text, std::size_t length);

// sum of byte × multiplier × position over the text (32-bit, wrapping; bytes signed 8-bit),
// the multiplier starting at 6293815 and multiplied by it after each byte, the position
// starting at 1. With ignore_blanks, spaces and tabs neither contribute nor count.
std::uint32_t line_hash(const char* text, std::size_t length, bool ignore_blanks);

// Byte-for-byte equality of two texts; with ignore_blanks, spaces and tabs are skipped on
// both sides first. Lengths are part of the texts: a NUL byte is an ordinary byte.
bool texts_equal(const char* a, std::size_t la, const char* b, std::size_t lb, bool ignore_blanks);

inline constexpr std::uint32_t kHashMultiplier = 6293815u;

} // namespace vx::compare
