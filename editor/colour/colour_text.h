// Colours as syntax files write them: three decimal numbers, red, green and blue.
#pragma once

#include <cstdint>
#include <string_view>

namespace vx::colour {

// 0xRRGGBB.
using Rgb = std::uint32_t;

// Splits at the first two commas; each field is read as a decimal number (missing or empty:
// 0) of which only the low 8 bits count. "300,0,0" is red 44, "255" pure red, "" black.
Rgb parse_colour(std::string_view text);

} // namespace vx::colour
