// Byte comparison of two files.
#include "compare/engine/file_bytes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vx::compare {

// Judges files by their raw bytes: whether data looks binary, whether a node is the null device,
// and whether two files of a known size are equal. The comparison opens both files, reads them in
// step through one shared pair of buffers, and reports the first failure or difference it meets.
// Because those buffers are static, two comparisons must not run at the same time.
bool looks_binary(const char* data, std::size_t size) {
    return std::memchr(data, 0, size < kBinaryProbe ? size : kBinaryProbe) != nullptr;
}

bool is_empty_device(const struct stat& st) {
    // Looked up once, on the first call; the fallback is Linux's number for the null device.
    static const dev_t null_device = [] {
        struct stat n {};
        return ::stat("/dev/null", &n) == 0 && S_ISCHR(n.st_mode) ? n.st_rdev : makedev(1, 3);
    }();
    return S_ISCHR(st.st_mode) && st.st_rdev == null_device;
}

namespace {

struct Input {
    int fd = -1;
    ~Input() {
        if (fd >= 0) ::close(fd);
    }
    int open(FileAt at, std::uint64_t size) {
        fd = ::openat(at.dir, at.name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) return errno ? errno : EIO;
        if (size > (1u << 20)) ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        return 0;
    }
    // Fills buf with up to n bytes (fewer only at the end); -1 on an error.
    long fill(char* buf, std::size_t n) {
        // A single read may return fewer bytes than asked for, so reading goes on until n bytes or
        // the end of the file.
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

BytesCheck compare_file_bytes(FileAt a, FileAt b, std::uint64_t size) {
    constexpr std::size_t kChunk = 1 << 17;
    BytesCheck c;
    if (size == 0) return c; // nothing to read (the empty device too)
    // One pair of buffers for the whole program: a directory comparison reads thousands of
    // files and should not allocate for each.
    static std::unique_ptr<char[]> buffers(new char[2 * kChunk]);
    char* ba = buffers.get();
    char* bb = ba + kChunk;
    Input ia, ib;
    if (int e = ia.open(a, size)) {
        c.verdict = BytesCheck::Unreadable, c.error = e, c.failed = 0;
        return c;
    }
    if (int e = ib.open(b, size)) {
        c.verdict = BytesCheck::Unreadable, c.error = e, c.failed = 1;
        return c;
    }
    // For 300000 bytes the blocks are 131072, 131072 and 37856; done serves only to recognize the
    // first one.
    for (std::uint64_t left = size, done = 0; left > 0; done += kChunk) {
        const std::size_t want = left < kChunk ? static_cast<std::size_t>(left) : kChunk;
        long na = ia.fill(ba, want);
        if (na < 0) {
            c.verdict = BytesCheck::Unreadable, c.error = errno ? errno : EIO, c.failed = 0;
            return c;
        }
        long nb = ib.fill(bb, want);
        if (nb < 0) {
            c.verdict = BytesCheck::Unreadable, c.error = errno ? errno : EIO, c.failed = 1;
            return c;
        }
        // Tested before the comparison, so that a difference in the first block still reports
        // whether the pair is binary.
        if (done == 0)
            c.binary = looks_binary(ba, static_cast<std::size_t>(na)) ||
                       looks_binary(bb, static_cast<std::size_t>(nb));
        // The lengths are checked before memcmp, which would otherwise read bytes left in the
        // buffers by earlier blocks. Two files cut short equally also count as Differ.
        if (na != nb || static_cast<std::size_t>(na) != want || std::memcmp(ba, bb, want) != 0) {
            c.verdict = BytesCheck::Differ;
            return c;
        }
        left -= want;
    }
    return c;
}

} // namespace vx::compare
