// Saving the list of compared files to a text file, and copying one side's files to a
// directory.
#pragma once

#include "compare/engine/compare_list.h"

#include <functional>
#include <string>

namespace vx::compare::ui {

struct ListChoices {
    bool identical = false;
    bool different = true;
    bool left_only = true;
    bool right_only = false;
};

// Writes the header line, the tag of every chosen item in list order and the count line,
// each ending in a line feed. False when the file cannot be created or written.
bool save_file_list(const std::string& path, CompareList& list, const ListChoices& choices);

struct CopyChoices {
    bool identical = false;
    bool different = true;
    bool only_in_source = true;
    bool from_left = true;
};

// True when the item's file on the source side is to be copied.
bool copy_wanted(const CompareItem& item, const CopyChoices& choices);

enum class CopyResult { Copied, Skipped, Failed };

// Copies `source` to the destination directory joined with `relative` ("./sub/x.c" gives
// DEST/sub/x.c), making missing directory levels. The destination must exist. An existing
// target is replaced only when `replace` (asked with the target's path) says so; the copy is
// written beside the target and renamed over it, so a failed copy leaves the old file whole.
// The copy keeps the source's permission bits.
CopyResult copy_file_to(const std::string& source, const std::string& relative,
                        const std::string& dest_dir,
                        const std::function<bool(const std::string&)>& replace);

// The composite of `item` written to a new file of mode 0600 in the per-user temporary
// directory, named "vodiff-composite-*" (never like the editor's own temporary files);
// its path, or empty when it could not be made.
std::string write_composite_file(CompareItem& item, bool blanks);

} // namespace vx::compare::ui
