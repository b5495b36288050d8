// Writing a document to its file in the safe form, with the backup of the old file.
#pragma once

#include "editor/core/document.h"
#include "editor/core/file_options.h"
#include "platform/files/replace_file.h"

#include <string>

namespace vx::core {

// The backup's name for `file`, or "" when BKDRIVE, BKDIR and BKEXT are all empty. The
// directory becomes BKDIR when that is set, with a non-empty BKDRIVE put in front of it. The
// file's whole name stays and BKEXT is added ("foo.c.BAK"), except that ".%e" (or an empty
// BKEXT) keeps the name as it is, and a BKEXT holding "%n" is a pattern of the base name (%n)
// and the file's own extension (%e), as in "%n%e.BAK".
std::string backup_name(const std::string& file, const FileOptions& options);

enum class WriteStatus {
    Ok,
    CannotCreate, // no temporary file could be made beside the target
    WriteFailed,  // a write, the sync, the close or the rename failed
};

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    int error = 0;               // errno of the failure
    bool backup_failed = false;  // the backup could not be made (the save went on)
    files::FileIdentity written; // the saved file, for telling later changes apart
};

// Writes every block, first to last, exactly as stored, through files::replace_file (a new
// inode renamed over the old file, or a rewrite in place for hard-linked and foreign-owned
// files), with the backup of the existing file. A target that is a symbolic link is written
// through to the file it names. On failure the old file is left whole (except after a failed
// write in place, which the backup covers).
WriteResult write_document(const Document& doc, const std::string& path,
                           const FileOptions& options);

} // namespace vx::core
