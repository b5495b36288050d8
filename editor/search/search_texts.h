// Numbers of the texts the search commands show (the texts themselves are numbered resources).
#pragma once

#include "editor/resources/text_numbers.h"
#include "editor/resources/texts.h"

#include <string>

namespace vx::search {

namespace txt {
using ::vx::txt::OutOfMemory;
using ::vx::txt::ReadOnly;
inline constexpr int NotFound = 2051;             // "'%s' not found."
inline constexpr int FindCaption = 2052;          // "Find"
inline constexpr int RepeatCaption = 2053;        // "Repeat Last Find"
inline constexpr int CannotCompile = 2055;        // "Cannot make regular expression template."
inline constexpr int ReplaceCaption = 2062;       // "Replace"
inline constexpr int ConfirmEmpty = 2063;         // "Please confirm empty replace string."
inline constexpr int ConfirmCaption = 2064;       // "Confirm Replace"
inline constexpr int ConfirmDialogCaption = 2581; // "Confirm Replace" (the dialog's title)
inline constexpr int ConfirmQuestion = 2582;      // "Replace this occurrence?"
inline constexpr int NotOnBrace = 2614;           // "Cursor must be on a brace for Brace Matching"
inline constexpr int BraceCaption = 2615;         // "Brace Matching"
inline constexpr int NoMatchingBrace = 2616;      // "No matching brace found."
} // namespace txt

inline std::string search_text(int number) {
    return vx::text(number);
}

} // namespace vx::search
