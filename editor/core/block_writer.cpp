#include "editor/core/block_writer.h"

#include "platform/files/fd_io.h"

#include <cstring>
#include <sys/uio.h>

namespace vx::core {
namespace {

// Writes every block's text, first to last, many blocks to a call, less `drop_at_end` bytes
// of the last block; false on any short or failed write (errno set).
bool write_blocks(int fd, TextBlock* b, std::size_t drop_at_end) {
    constexpr int kBatch = 256;
    struct iovec iov[kBatch];
    while (b) {
        int n = 0;
        for (; b && n < kBatch; b = b->next) {
            std::size_t len = b->next ? b->used : b->used - drop_at_end;
            if (len) iov[n++] = {b->memory, len};
        }
        if (!files::write_all(fd, iov, n)) return false;
    }
    return true;
}

} // namespace

bool write_text(int fd, const Document& doc) {
    return write_blocks(fd, doc.first_block(), 0);
}

bool write_saved_text(int fd, const Document& doc) {
    if (!doc.final_tail) return write_text(fd, doc);
    const LineEnd& le = doc.line_end();
    TextBlock* last = doc.last_block();
    std::size_t n = le.length;
    if (!last || last->used < n || std::memcmp(last->memory + last->used - n, le.bytes, n) != 0)
        return write_text(fd, doc);
    return write_blocks(fd, doc.first_block(), n) && files::write_all(fd, *doc.final_tail);
}

} // namespace vx::core
