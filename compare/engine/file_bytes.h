// Looking at files as bytes: the byte comparison of two equal-sized files, the binary test,
// and the empty device that counts as an empty file.
#pragma once

#include <cstddef>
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
    bool binary = false;    // a NUL in the first block of either file
    int error = 0;          // errno when Unreadable
    std::string failed;     // the path that could not be read
};

// Compares two files byte by byte with large sequential reads, stopping at the first
// difference. Only regular files (and the empty device) are read; anything else, or a file
// that changes its size while read, is Unreadable.
BytesCheck compare_file_bytes(const std::string& a, const std::string& b);

} // namespace vx::compare
