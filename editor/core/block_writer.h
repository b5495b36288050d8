// Writing a document's text to an open file, block by block, exactly as stored.
#pragma once

#include "editor/core/document.h"

namespace vx::core {

// Writes every block's text, first to last, many blocks to a call; false on any short or
// failed write (errno set; a write that makes no progress counts as ENOSPC).
bool write_text(int fd, const Document& doc);

// As write_text, but the document's final line end is written as its final_tail when it has
// one (a file without a last line end is saved without one).
bool write_saved_text(int fd, const Document& doc);

} // namespace vx::core
