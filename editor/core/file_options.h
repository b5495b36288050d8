// The settings the document files use, filled by the frame from the settings store.
#pragma once

#include "editor/core/file_filters.h"
#include "editor/core/line_end.h"
#include "editor/core/tab_expander.h"
#include "platform/host/codepage.h"

#include <string>
#include <utility>
#include <vector>

namespace vx::core {

struct FileOptions {
    int tab_size = kDefaultTabSize;                    // TABSIZE; outside 1-12 taken as 8
    codepage::Page page = codepage::Page::Windows1252; // CHARSET: the set documents opened take
    LineEndKind new_line_end = LineEndKind::CrLf;      // LINEEND: the kind of new documents
    bool lock_files = false; // LOCKFILES: hold a flock while a file is open
    // The backup specification. BKDRIVE names no drive here: a non-empty value is a directory
    // put in front of the backup's directory.
    std::string bk_drive;
    std::string bk_dir;
    std::string bk_ext = ".BAK";
    bool insert_mode = true; // INSERT: the mode of new views
    // PROFILTERS as description/pattern pairs for the open and save dialogs.
    std::vector<std::pair<std::string, std::string>> filters = dialog_filters(default_filters());
};

} // namespace vx::core
