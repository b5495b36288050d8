// The chunked reader behind loading and merging.
#include "editor/core/text_reader.h"

#include "platform/files/fd_io.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace vx::core {
namespace {

// Turns one convention's line ends into another's. A line end is found by its first byte;
// its second byte goes only when it is the sequence's own second byte, so no text byte is
// ever lost.
class LineEndConverter {
  public:
    LineEndConverter(const LineEnd& from, const LineEnd& to) : from_(from), to_(to) {}
    void convert(std::string_view in, std::string& out) {
        std::size_t i = 0, n = in.size();
        if (pending_second_ && n > 0) {
            pending_second_ = false;
            if (in[0] == from_.bytes[1]) i = 1;
        }
        while (i < n) {
            const void* hit = std::memchr(in.data() + i, from_.first(), n - i);
            std::size_t p =
                hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - in.data()) : n;
            out.append(in.data() + i, p - i);
            if (p == n) break;
            out.append(to_.view());
            i = p + 1;
            if (from_.length == 2) {
                if (i == n)
                    pending_second_ = true;
                else if (in[i] == from_.bytes[1])
                    ++i;
            }
        }
    }

  private:
    LineEnd from_, to_;
    bool pending_second_ = false;
};

ssize_t read_full(const ByteSource& src, char* buf, std::size_t n) {
    std::size_t got = 0;
    while (got < n) {
        ssize_t r = src(buf + got, n - got);
        if (r < 0) return -1;
        if (r == 0) break;
        got += static_cast<std::size_t>(r);
    }
    return static_cast<ssize_t>(got);
}

ReadStatus from_builder(BlockBuilder::Status s) {
    switch (s) {
    case BlockBuilder::Status::Ok:
        return ReadStatus::Ok;
    case BlockBuilder::Status::OutOfMemory:
        return ReadStatus::OutOfMemory;
    case BlockBuilder::Status::LineTooLong:
        return ReadStatus::LineTooLong;
    }
    return ReadStatus::OutOfMemory;
}

} // namespace

ByteSource fd_source(int fd) {
    return [fd](char* buf, std::size_t n) -> ssize_t { return files::read_some(fd, buf, n); };
}

ReadResult read_text(const ByteSource& source, const ReadRequest& req) {
    ReadResult res;
    std::unique_ptr<char[]> buf(new (std::nothrow) char[req.chunk + 1]);
    if (!buf) {
        res.status = ReadStatus::OutOfMemory;
        return res;
    }
    std::optional<BlockBuilder> builder;
    std::optional<LineEndConverter> converter;
    std::string converted;
    bool nul_answered = false, held_ctrl_z = false;

    auto fail = [&](ReadStatus s) {
        res.status = s;
        res.first = nullptr;
        return res; // the builder frees its chain
    };
    // The file's kind is judged from its first CR or LF, however far in that lies (a minified
    // file's first line may be megabytes long): the text before it waits in `head`.
    std::string head;
    auto start = [&](std::string_view text) {
        LineEndKind file_kind = classify_line_ends(text);
        res.kind = req.convert_to ? *req.convert_to : file_kind;
        LineEnd le = line_end_of(res.kind);
        if (req.convert_to && file_kind != *req.convert_to)
            converter.emplace(line_end_of(file_kind), le);
        builder.emplace(le);
    };
    // Converts and cuts one piece of file text; tabs and every other byte stay as read.
    auto cut = [&](std::string_view piece) -> ReadStatus {
        if (converter) {
            converted.clear();
            converter->convert(piece, converted);
            piece = converted;
        }
        return from_builder(builder->append(piece));
    };
    auto take = [&](std::string_view piece) -> ReadStatus {
        if (builder) return cut(piece);
        // Only the new piece is searched: the head before it holds no CR or LF but perhaps
        // its last byte.
        const std::size_t from = head.empty() ? 0 : head.size() - 1;
        head.append(piece);
        std::size_t eol = head.find_first_of("\r\n", from);
        // The byte after the first CR or LF decides; a head past the longest line is refused
        // whatever its kind.
        if ((eol == std::string::npos || eol + 1 == head.size()) &&
            head.size() <= std::size_t{kMaxLineLength} + 2)
            return ReadStatus::Ok;
        start(head);
        std::string text = std::move(head);
        head = std::string();
        return cut(text);
    };

    for (;;) {
        ssize_t n = read_full(source, buf.get(), req.chunk);
        if (n < 0) {
            res.error = errno;
            return fail(ReadStatus::ReadError);
        }
        if (n == 0) break;
        auto len = static_cast<std::size_t>(n);
        char* p = buf.get();
        res.empty = false;
        if (std::memchr(p, 0, len)) {
            if (!nul_answered) {
                if (!req.replace_nuls || !req.replace_nuls()) return fail(ReadStatus::Declined);
                nul_answered = true;
            }
            std::replace(p, p + len, '\0', kNulReplacement);
        }
        if (held_ctrl_z) {
            held_ctrl_z = false;
            const char z = kCtrlZ;
            if (ReadStatus s = take({&z, 1}); s != ReadStatus::Ok) return fail(s);
        }
        // A Ctrl+Z ends the file only when nothing follows it: hold it until that is known.
        if (p[len - 1] == kCtrlZ) {
            held_ctrl_z = true;
            --len;
        }
        if (ReadStatus s = take({p, len}); s != ReadStatus::Ok) return fail(s);
    }
    if (!builder) {
        if (res.empty) return res; // an empty file
        start(head);               // all of it before any line end (or a lone Ctrl+Z)
        if (ReadStatus s = cut(head); s != ReadStatus::Ok) return fail(s);
    }
    if (ReadStatus s = from_builder(builder->finish()); s != ReadStatus::Ok) return fail(s);
    res.final_tail = builder->final_tail();
    res.lines = builder->lines();
    res.first = builder->release();
    return res;
}

} // namespace vx::core
