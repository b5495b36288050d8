// The scan-format language of the error patterns: a formatted-scanning pattern applied to one
// output line, filling up to five numbered text fields.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace vx::tools {

inline constexpr std::size_t kScanFields = 5;
using ScanFields = std::array<std::string, kScanFields>;

// Applies `format` to `line` from its first character. Every field is emptied first; the
// assigning conversions fill fields 1 to 5 (index 0 to 4) in order, and scanning stops at
// the first failure, the fields assigned until then keeping their text.
//   blank         any amount of white space, also none
//   other         the same character, else stop
//   %s            skips white space, then a non-empty run of non-white-space characters
//   %[set] %[^set] the longest non-empty run inside (outside) the set; ranges such as 0-9;
//                 a ']' first in the set belongs to it
//   %c            one character (a width: that many)
//   %d %i %u      skips white space, then an optional sign and a non-empty run of digits,
//                 assigned as text
//   %Nx           a decimal width N limits the characters taken; %*x scans without assigning
//   %%            one percent sign
// Any other conversion stops scanning. A sixth assigning conversion scans without assigning.
// Returns the number of fields assigned.
std::size_t scan_format(std::string_view format, std::string_view line, ScanFields& fields);

} // namespace vx::tools
