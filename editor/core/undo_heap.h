// The undo history a document's windows share.
#pragma once

#include "editor/core/undo_history.h"

#include <memory>

namespace vx::core {

class EditView;

struct UndoHeap {
    UndoHistory history;
};

// The history of the view's document: every view of one document shares one, made with
// the first view that asks.
UndoHeap& shared_undo_heap(EditView& view);

} // namespace vx::core
