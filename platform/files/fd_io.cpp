/*
 * Loops over read and write until the requested work is done, the input ends or an error stops it.
 * A call interrupted by a signal is repeated without losing the count so far, and errno is left
 * for the caller to read.
 */
#include "platform/files/fd_io.h"

#include <cerrno>
#include <unistd.h>

namespace vx::files {

ssize_t read_some(int fd, void* buf, std::size_t n) {
    for (;;) {
        ssize_t r = ::read(fd, buf, n);
        if (r < 0 && errno == EINTR) continue;
        return r;
    }
}

ssize_t read_full(int fd, void* buf, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        // A short read is not the end: with 10 wanted and 4 read, the next call asks for 6 at
        // offset 4. Only a read of 0 ends early.
        ssize_t r = read_some(fd, static_cast<char*>(buf) + got, n - got);
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

bool read_to_end(int fd, std::string& out) {
    char buf[65536];
    for (;;) {
        ssize_t r = read_some(fd, buf, sizeof buf);
        if (r < 0) return false;
        if (r == 0) return true;
        out.append(buf, static_cast<std::size_t>(r));
    }
}

bool write_all(int fd, const void* data, std::size_t n) {
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool write_all(int fd, struct iovec* iov, int count) {
    int first = 0;
    // Leading empty entries are skipped, since a writev of nothing returns 0 and would be taken
    // for a full disk.
    while (first < count && iov[first].iov_len == 0)
        ++first;
    while (first < count) {
        ssize_t w = ::writev(fd, iov + first, count - first);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        // Step over what was written, part of an entry included.
        auto left = static_cast<std::size_t>(w);
        // With entries of 4 and 6 bytes and 7 written, the first is passed and the second advances
        // by 3, leaving 3. Empty entries are passed here too.
        while (first < count && left >= iov[first].iov_len)
            left -= iov[first++].iov_len;
        if (first < count) {
            iov[first].iov_base = static_cast<char*>(iov[first].iov_base) + left;
            iov[first].iov_len -= left;
        }
    }
    return true;
}

} // namespace vx::files
