// Loading a file into a document, merging one at the cursor, and the questions they ask.
#pragma once

#include "editor/core/edit_view.h"
#include "editor/core/file_options.h"
#include "editor/core/text_reader.h"

#include <string>
#include <string_view>

namespace vx::core {

enum class LoadStatus {
    Ok,
    CannotOpen,  // not reported: the caller destroys the new window
    ReadError,   // reported with text 202
    OutOfMemory, // reported with text 211
    Declined,    // the user answered No to the NUL question
    LineTooLong, // reported with text 2069
    ReadOnly,    // merge into a read-only document: text 227 on the status line and a beep
};

// Fills the view's empty document from the file: the file's line-end kind, NULs replaced on
// the user's Yes to text 2068, a final Ctrl+Z dropped, tabs expanded at TABSIZE. With
// LOCKFILES the file stays open under a shared flock as the document's lock handle; a file
// another program holds locked for writing counts as one that cannot be opened. On failure
// the document is left as it was (empty) and the reason reported as noted above.
// Makefile, makefile, GNUmakefile and *.mk: names whose Tab key inserts a tab.
bool is_makefile_name(std::string_view path);
// More of the lines that start with a blank start with a tab than with a space.
bool indents_with_tabs(const Document& doc);

LoadStatus load_file(EditView& view, const std::string& path, const FileOptions& options);

// Replaces the text of the view's document by the file's, as load_file reads it (the NUL
// question and the reports included); every view of the document keeps its line numbers
// (clamped) and the document becomes unmodified. On failure the text stays as it was.
// Where the document has an undo history, the reload is one step of it when the history
// with both texts fits kReloadUndoBytes (`undoable` then true); else the history is cleared.
LoadStatus reload_file(EditView& view, const std::string& path, const FileOptions& options,
                       bool* undoable = nullptr);

// Inserts a file's lines after the current line (before it when the cursor stands at column
// 1 of its block's first line), converting its line ends to the document's and treating NUL
// bytes, Ctrl+Z and tabs as loading does. Not recorded for undo. An empty file inserts
// nothing. On failure nothing is inserted.
LoadStatus merge_file(EditView& view, const std::string& path, const FileOptions& options);

// Opens a file for reading; with `lock`, under a shared flock that fails when another holds
// it exclusively. -1 when it cannot be opened (or is not a regular file).
int open_for_reading(const std::string& path, bool lock);

// The file exists and may not be written: no write permission bit is set, or this user may
// not write it.
bool file_is_read_only(const std::string& path);

} // namespace vx::core
