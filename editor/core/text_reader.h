// Reading a file's bytes into a new block chain: line-end detection, NUL bytes, the final
// Ctrl+Z, tab expansion and the line-length limit.
#pragma once

#include "editor/core/block_builder.h"
#include "editor/core/line_end.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace vx::core {

inline constexpr std::size_t kLoadChunk = 32767; // loading reads this much at a time
inline constexpr std::size_t kMergeChunk = 8192; // merging likewise
inline constexpr char kCtrlZ = 26;
inline constexpr char kNulReplacement = static_cast<char>(255);

enum class ReadStatus { Ok, ReadError, OutOfMemory, Declined, LineTooLong };

// Fills up to n bytes; returns the count, 0 at the end, -1 on an error (errno set).
using ByteSource = std::function<ssize_t(char* buf, std::size_t n)>;

struct ReadRequest {
    std::size_t chunk = kLoadChunk;
    // Merging: the document's kind; the file's own line ends (judged as loading judges them)
    // become this kind's. Loading: none, the file's kind is kept.
    std::optional<LineEndKind> convert_to;
    // Asked once, at the first NUL byte: true replaces every NUL by the byte 255.
    std::function<bool()> replace_nuls;
};

struct ReadResult {
    ReadStatus status = ReadStatus::Ok;
    TextBlock* first = nullptr;           // the chain (caller owns it); none for an empty file
    LineEndKind kind = LineEndKind::CrLf; // the text's kind (the file's, or convert_to)
    bool empty = true;                    // the file held no bytes
    std::uint64_t lines = 0;              // lines in the chain
    int error = 0;                        // errno of a read error
    // The file's last line had no whole line end: what stood in its place (see BlockBuilder).
    std::optional<std::string> final_tail;
};

// Reads everything from `source`. The kind is judged from the file's first CR or LF.
// A line longer than kMaxLineLength (line end not counted) is refused as LineTooLong, as soon
// as the text read shows it. A Ctrl+Z is dropped only as
// the file's very last byte. On any failure nothing is returned (the partial chain is freed).
ReadResult read_text(const ByteSource& source, const ReadRequest& request);

// A byte source over an open descriptor (reads retried on EINTR).
ByteSource fd_source(int fd);

} // namespace vx::core
