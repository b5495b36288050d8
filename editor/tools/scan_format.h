// The scan-format language of the error patterns: a formatted-scanning pattern applied to one
// output line, filling up to five numbered text fields.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// A format read once, for scanning many lines.
class ScanPattern {
  public:
    explicit ScanPattern(std::string_view format = {});
    std::size_t scan(std::string_view line, ScanFields& fields) const;
    // The same, the fields as pieces of the line.
    std::size_t scan(std::string_view line,
                     std::array<std::string_view, kScanFields>& fields) const;

  private:
    enum class Kind : std::uint8_t { Blank, Literal, Word, Set, Chars, Number, Stop };
    struct Op {
        Kind kind;
        bool suppress = false;
        unsigned char literal = 0;
        std::size_t width = 0; // 0: none given
        std::size_t set = 0;   // index into sets_
        int only_outside = -1; // a set of every byte but this one: searched with memchr
    };
    std::vector<Op> ops_;
    std::vector<std::array<bool, 256>> sets_;
};

} // namespace vx::tools
