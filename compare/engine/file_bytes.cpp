// Byte comparison of two files.
#include "compare/engine/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vx::compare {

bool looks_binary(const char* data, std::size_t size) {
    return std::memchr(data, 0, size < kBinaryProbe ? size : kBinaryProbe) != nullptr;
}

bool is_empty_device(const struct stat& st) {
    static const dev_t null_device = [] {
        struct stat n {};
        return ::stat("/dev/null", &n) == 0 && S_ISCHR(n.st_mode) ? n.st_rdev
                                                                  : makedev(1, 3);
    }();
    return S_ISCHR(st.st_mode) && st.st_rdev == null_device;
}

namespace {

struct Input {
    int fd = -1;
    bool empty = false; // the empty device: nothing to read
    ~Input() {
        if (fd >= 0) ::close(fd);
    }
    int open(const std::string& path) {
        // Without blocking, then a type check: a FIFO is never waited on.
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return errno ? errno : EIO;
        struct stat st {};
        if (::fstat(fd, &st) != 0) return errno ? errno : EIO;
        if (is_empty_device(st)) {
            empty = true;
            return 0;
        }
        if (!S_ISREG(st.st_mode)) return S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        return 0;
    }
    // Fills buf with up to n bytes (fewer only at the end); -1 on an error.
    long fill(char* buf, std::size_t n) {
        if (empty) return 0;
        std::size_t got = 0;
        while (got < n) {
            ssize_t r = ::read(fd, buf + got, n - got);
            if (r < 0) {
                if (errno == EINTR) continue;
                return -1;
            }
            if (r == 0) break;
            got += static_cast<std::size_t>(r);
        }
        return static_cast<long>(got);
    }
};

} // namespace

BytesCheck compare_file_bytes(const std::string& a, const std::string& b) {
    constexpr std::size_t kChunk = 1 << 17;
    // One pair of buffers for the whole program: a directory comparison reads thousands of
    // files and should not allocate for each.
    static std::unique_ptr<char[]> buffers(new char[2 * kChunk]);
    char* ba = buffers.get();
    char* bb = ba + kChunk;
    BytesCheck c;
    Input ia, ib;
    if (int e = ia.open(a)) {
        c.verdict = BytesCheck::Unreadable, c.error = e, c.failed = a;
        return c;
    }
    if (int e = ib.open(b)) {
        c.verdict = BytesCheck::Unreadable, c.error = e, c.failed = b;
        return c;
    }
    for (bool first = true;; first = false) {
        long na = ia.fill(ba, kChunk);
        if (na < 0) {
            c.verdict = BytesCheck::Unreadable, c.error = errno ? errno : EIO, c.failed = a;
            return c;
        }
        long nb = ib.fill(bb, kChunk);
        if (nb < 0) {
            c.verdict = BytesCheck::Unreadable, c.error = errno ? errno : EIO, c.failed = b;
            return c;
        }
        if (first)
            c.binary = looks_binary(ba, static_cast<std::size_t>(na)) ||
                       looks_binary(bb, static_cast<std::size_t>(nb));
        if (na != nb || std::memcmp(ba, bb, static_cast<std::size_t>(na)) != 0) {
            c.verdict = BytesCheck::Differ;
            return c;
        }
        if (na == 0) return c;
    }
}

} // namespace vx::compare
