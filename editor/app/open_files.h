// The files open at the last exit (REOPENALL): kept in the section [Open Files] of the
// settings file as FILE1, LINE1, FILE2, LINE2 ... in tab order, and ACTIVE, the number of the
// window that was active. An empty or missing FILEn ends the list.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace vx::app {

struct OpenFile {
    std::string path; // full path
    long line = 1;    // the caret's line, from 1
    bool operator==(const OpenFile&) const = default;
};

struct OpenFiles {
    std::vector<OpenFile> files;
    std::size_t active = 0; // index into files
    bool operator==(const OpenFiles&) const = default;
};

inline constexpr const char* kOpenFilesSection = "Open Files";

// The list as the last exit wrote it; empty when there is none. Entries that are no full
// path are dropped; an ACTIVE out of range names the first file.
OpenFiles read_open_files(const std::string& ini_path);

// Replaces the list: FILE1 ... FILEn and their lines, ACTIVE, and empties the entries an
// earlier, longer list left. A path that cannot stand on one line is left out. False when a
// write failed.
bool write_open_files(const std::string& ini_path, const OpenFiles& open);

} // namespace vx::app
