// A document's whole text taken out and put back: what a reload replaces and what undoing a
// reload brings back, byte for byte.
#pragma once

#include "editor/core/edit_view.h"
#include "editor/core/undo_history.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vx::core {

// A reload is recorded for undo only while the history's texts with its old and new texts
// stay within this many bytes (the record holds both whole); else the history is cleared.
inline constexpr std::uint64_t kReloadUndoBytes = 32u << 20;

struct WholeText {
    std::string bytes; // the blocks' text, every line with its line end
    LineEndKind kind = LineEndKind::Lf;
    std::optional<std::string> final_tail; // Document::final_tail
};

WholeText whole_text(const Document& doc);

// Replaces the text of the view's document by `t`, cut into blocks as loading cuts them;
// every view of the document keeps its top and cursor line numbers (clamped). The modified
// mark is left to the caller. False (the text as it was) when memory runs out or a line is
// too long for the store.
bool put_whole_text(EditView& view, const WholeText& t);

// The undo record of a reload from `before` to `after` (kind Reload).
UndoRecord reload_record(WholeText before, WholeText after);
// The text a Reload record holds on one side: before the reload (undoing) or after it.
WholeText reload_side(const UndoRecord& r, bool before);

} // namespace vx::core
