// Whole reads and writes on a descriptor, retried when a signal interrupts them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <sys/uio.h>

namespace vx::files {

// One read(2), repeated while it fails with EINTR; otherwise as read(2).
ssize_t read_some(int fd, void* buf, std::size_t n);

// Reads until `n` bytes are in or the file ends: the count read, or -1 (errno set).
ssize_t read_full(int fd, void* buf, std::size_t n);

// Appends the rest of the file to `out`; false on a read error (errno set; what was read
// stays appended).
bool read_to_end(int fd, std::string& out);

// Writes all `n` bytes. False on a failed write (errno set); a write that makes no progress
// counts as a full disk (ENOSPC).
bool write_all(int fd, const void* data, std::size_t n);
inline bool write_all(int fd, std::string_view data) {
    return write_all(fd, data.data(), data.size());
}

// Writes every entry of `iov` in order; the entries are advanced past what was written.
// Failures as write_all.
bool write_all(int fd, struct iovec* iov, int count);

} // namespace vx::files
