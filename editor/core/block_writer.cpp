#include "editor/core/block_writer.h"

#include "platform/files/fd_io.h"

#include <sys/uio.h>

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
        if (!files::write_all(fd, iov, n)) return false;
    }
    return true;
}

} // namespace

bool write_text(int fd, const Document& doc) {
    return write_blocks(fd, doc.first_block());
}

} // namespace vx::core
