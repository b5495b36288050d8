// Reading a compared file into lines.
#include "compare/engine/file_text.h"

#include "compare/engine/file_bytes.h"
#include "compare/engine/hash_count_table.h"
#include "compare/engine/line_hash.h"
#include "compare/engine/memory_pool.h"
#include "platform/files/fd_io.h"

#include <cerrno>
#include <climits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::compare {
namespace {

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

} // namespace

void FileText::Release::operator()(char* p) const {
    release_global_memory(p);
}

bool FileText::load() {
    if (loaded_) return true;
    if (read_error_) return false;
    // Non-blocking open, then a type check: a FIFO or device put in the file's place after
    // the scan is never read (nor waited on).
    Fd f{::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (f.fd < 0) {
        read_error_ = errno ? errno : EIO;
        return false;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        read_error_ = errno ? errno : EIO;
        return false;
    }
    if (is_empty_device(st)) { // /dev/null: an empty file
        drop_lines();
        loaded_ = true;
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        read_error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return false;
    }
    std::size_t capacity = static_cast<std::size_t>(st.st_size) + 1, size = 0;
    Buffer data(static_cast<char*>(get_global_memory(capacity)));
    if (!data) {
        read_error_ = ENOMEM;
        return false;
    }
    for (;;) {
        if (size == capacity) { // the file grew while being read
            std::size_t bigger = capacity * 2;
            Buffer grown(static_cast<char*>(get_global_memory(bigger)));
            if (!grown) {
                read_error_ = ENOMEM;
                return false;
            }
            std::memcpy(grown.get(), data.get(), size);
            data = std::move(grown);
            capacity = bigger;
        }
        ssize_t n = files::read_some(f.fd, data.get() + size, capacity - size);
        if (n < 0) {
            read_error_ = errno ? errno : EIO;
            return false;
        }
        if (n == 0) break;
        size += static_cast<std::size_t>(n);
    }
    data_ = std::move(data);
    if (looks_binary(data_.get(), size)) {
        // Kept as bytes only: a binary file is never shown line by line.
        binary_ = true;
        data_.reset();
        lines_.clear();
        loaded_ = true;
        hashed_under_ = -1;
        return true;
    }
    cut(size);
    if (read_error_) return false;
    return true;
}

void FileText::set_content(std::string bytes) {
    drop_lines();
    data_.reset(static_cast<char*>(get_global_memory(bytes.size() + 1)));
    if (!data_) throw std::bad_alloc();
    std::memcpy(data_.get(), bytes.data(), bytes.size());
    cut(bytes.size());
}

namespace {

// Offsets of line feeds in data[from, to), in order, 16 bytes at a time where the machine can.
template <class OnFeed>
void find_line_feeds(const char* data, std::size_t from, std::size_t to, OnFeed&& on_feed) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    for (; i + 16 <= to; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, lf)));
        while (mask) {
            on_feed(i + static_cast<std::size_t>(__builtin_ctz(mask)));
            mask &= mask - 1;
        }
    }
#endif
    for (; i < to; ++i)
        if (data[i] == '\n') on_feed(i);
}

} // namespace

bool split_lines(const char* data, std::size_t size, std::vector<CompareLine>& out) {
    out.clear();
    // Room for every line at once (a growing vector would hold up to three times that for a
    // moment): the line feeds, and at most one more line per piece.
    std::size_t feeds = 0;
    find_line_feeds(data, 0, size, [&](std::size_t) { ++feeds; });
    if (feeds + size / kReadPiece + 1 > HashCountTable::kMaxLine) return false;
    out.reserve(feeds + size / kReadPiece + 1);
    std::size_t start = 0;
    auto emit = [&](std::size_t end) { // the line [start, end)
        out.push_back({(static_cast<std::uint64_t>(start) << 9) | (end - start - 1), 0, kNoLine});
        start = end;
    };
    find_line_feeds(data, 0, size, [&](std::size_t feed) {
        while (feed - start >= kReadPiece)
            emit(start + kReadPiece); // no feed in the piece
        emit(feed + 1);
    });
    while (start < size)
        emit(size - start > kReadPiece ? start + kReadPiece : size);
    return true;
}

void FileText::cut(std::size_t size) {
    if (!split_lines(data_.get(), size, lines_)) {
        read_error_ = EFBIG;
        data_.reset();
        lines_.shrink_to_fit();
        return;
    }
    loaded_ = true;
    hashed_under_ = -1;
}

void FileText::ensure_hashes(bool ignore_blanks) {
    const int mode = ignore_blanks ? 1 : 0;
    if (hashed_under_ == mode) return;
    for (CompareLine& l : lines_)
        l.hash = line_hash(l.text(data_.get()), l.length(), ignore_blanks);
    hashed_under_ = mode;
}

void FileText::reset_links() {
    for (CompareLine& l : lines_)
        l.link = kNoLine;
    hashed_under_ = -1;
}

void FileText::drop_lines() {
    lines_.clear();
    lines_.shrink_to_fit();
    data_.reset();
    loaded_ = false;
    read_error_ = 0;
    hashed_under_ = -1;
    binary_ = false;
}

} // namespace vx::compare
