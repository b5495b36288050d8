// Outside text coming into a document: its line ends and tabs made the document's own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vx::core {

// Length of the line end that starts at `i` of outside text (0 when text[i] is neither CR
// nor LF). CR LF is always one line end; LF CR is one when the text's first line end is
// LF CR (`lf_cr`); every other CR or LF ends a line by itself, also a final lone CR.
std::size_t outside_line_end_at(std::string_view text, std::size_t i, bool lf_cr);

// True when the first CR or LF of `text` is LF followed by CR.
bool starts_lf_cr(std::string_view text);

// Every line end of `text` replaced by `line_end`; text without CR or LF stays as it is.
std::string convert_line_ends(std::string_view text, std::string_view line_end);

// The clipboard's text as a document takes it: cut at a NUL (where clipboard text
// ends), line ends converted to `line_end`; tabs stay tabs.
std::string paste_form(std::string_view clipboard, std::string_view line_end);

} // namespace vx::core
