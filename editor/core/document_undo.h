// The undo history a document's windows share.
#pragma once

#include "editor/core/undo_history.h"

#include <memory>

namespace vx::core {

class Document;
class EditView;

struct DocumentUndo {
    UndoHistory history;
};

// The history of the view's document: every view of one document shares one, made with
// the first view that asks.
DocumentUndo& shared_undo(EditView& view);

// The document's shared undo history (the first view that has one); none before an editor
// asked for it.
UndoHistory* history_of(Document& doc);

// The document's file now holds its text (loaded or saved): undoing or redoing back to this
// point clears the modified mark again. forget_saved: a change no record carries (a merge).
void mark_saved(Document& doc);
void forget_saved(Document& doc);

} // namespace vx::core
