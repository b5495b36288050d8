// Temporary copies of a document or of a selection, for printing.
#pragma once

#include "editor/core/document.h"

#include <optional>
#include <string>
#include <string_view>

namespace vx::core {

// A new file (mode 0600) in the per-user temporary directory holding the document's text
// exactly as a save would write it; its full name, or none when it cannot be made or written
// (nothing is left behind). The name does not match the autosave pattern, so autosave's
// cleanup and recovery never take it.
std::optional<std::string> write_temp_copy(const Document& doc);

// The same for a text (the selected text); none for an empty text. The clipboard is not
// touched.
std::optional<std::string> write_temp_text(std::string_view text);

} // namespace vx::core
