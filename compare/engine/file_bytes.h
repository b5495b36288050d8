// Looking at files as bytes: the byte comparison of two equal-sized files, the binary test,
// and the empty device that counts as an empty file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace vx::compare {

// A file holding a NUL within its first kBinaryProbe bytes is binary (the test diff makes).
inline constexpr std::size_t kBinaryProbe = 32768;
bool looks_binary(const char* data, std::size_t size);

// True for /dev/null (and any other node of that device): it compares as an empty file.
bool is_empty_device(const struct stat& st);

struct BytesCheck {
    enum Verdict { Equal, Differ, Unreadable } verdict = Equal;
    bool binary = false; // a NUL in the first block of either file
    int error = 0;       // errno when Unreadable
    int failed = -1;     // which file (0 or 1) could not be read
};

// A file by a name relative to an open directory (AT_FDCWD: the working directory).
struct FileAt {
    int dir;
    const char* name;
};

// Compares the first `size` bytes of two files (their size as the scan found it) with large
// sequential reads, stopping at the first difference; a file that has fewer differs. Files
// are opened without blocking, so a FIFO put in a file's place is never waited on; the type
// itself is the scan's business.
BytesCheck compare_file_bytes(FileAt a, FileAt b, std::uint64_t size);

} // namespace vx::compare
