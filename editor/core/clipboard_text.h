// Outside text coming into a document: its line ends and tabs made the document's own.
#pragma once

#include "platform/host/codepage.h"

#include <cstddef>
#include <functional>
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
// The same from UTF-8 clipboard text into a document's character set, in a string of exactly
// its size.
std::string paste_form(codepage::Page page, std::string_view clipboard, std::string_view line_end);
// The size of that text, without making it.
std::size_t paste_size(codepage::Page page, std::string_view clipboard, std::string_view line_end);
// That text handed to `put` in pieces of at most about 64 KB, each ending between characters
// and never inside a line end, so a large paste can go into the blocks without a whole copy
// on the way. Stops, false, when put returns false.
bool paste_pieces(codepage::Page page, std::string_view clipboard, std::string_view line_end,
                  const std::function<bool(std::string_view piece)>& put);

} // namespace vx::core
