#include "editor/core/block_writer.h"

#include <cerrno>
#include <sys/uio.h>
#include <unistd.h>

namespace vx::core {
namespace {

// Writes every block's text, first to last, many blocks to a call; false on any short or
// failed write (errno set).
bool write_blocks(int fd, TextBlock* b) {
    constexpr int kBatch = 256;
    struct iovec iov[kBatch];
    while (b) {
        int n = 0;
        for (; b && n < kBatch; b = b->next)
            if (b->used) iov[n++] = {b->memory, b->used};
        int first = 0;
        while (first < n) {
            ssize_t w = ::writev(fd, iov + first, n - first);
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
            while (first < n && left >= iov[first].iov_len)
                left -= iov[first++].iov_len;
            if (first < n) {
                iov[first].iov_base = static_cast<char*>(iov[first].iov_base) + left;
                iov[first].iov_len -= left;
            }
        }
    }
    return true;
}

} // namespace

bool write_text(int fd, const Document& doc) {
    return write_blocks(fd, doc.first_block());
}

} // namespace vx::core
