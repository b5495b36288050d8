// FileText: the lines of one compared file, read on first use and cut by the reader's rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vx::compare {

inline constexpr int kNoLine = -1; // "none" for line indices and section indices

// One line of one file, 16 bytes (a million-line file costs 16 MB beside its text). Its
// number is its index + 1; its bytes lie in the owning FileText's data().
struct CompareLine {
    std::uint64_t span; // offset in the data << 9 | (length - 1); a line is 1 to kReadPiece bytes
    std::uint32_t hash; // valid after FileText::ensure_hashes under the rule in force
    std::int32_t link;  // index of the matched line of the other file, or kNoLine

    std::size_t offset() const { return static_cast<std::size_t>(span >> 9); }
    // Bytes of the line, line-end characters included; NUL bytes count like any other.
    std::uint32_t length() const { return static_cast<std::uint32_t>(span & 511u) + 1; }
    const char* text(const char* data) const { return data + offset(); }
};

// The reader's piece size: a line longer than this is cut into pieces of this size.
inline constexpr std::size_t kReadPiece = 512;

// Phase "read": cuts `size` bytes into lines, appended to `out` (links none, hashes 0). Each
// line runs through the first line feed within the next kReadPiece bytes; when there is none,
// the next kReadPiece bytes (or the rest of the data) form a line of their own. Lines hold
// offsets into `data`. False (and `out` cleared) beyond HashCountTable::kMaxLine lines.
bool split_lines(const char* data, std::size_t size, std::vector<CompareLine>& out);

class FileText {
  public:
    // A file by its full path, opened by exactly this name.
    explicit FileText(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // Reads the file on first use. False when it cannot be read; the failure is kept (with
    // its errno) and not retried until drop_lines().
    bool load();
    bool loaded() const { return loaded_; }
    bool unreadable() const { return read_error_ != 0; }
    // A NUL in the first block: the file is binary and is not cut into lines.
    bool binary() const { return binary_; }
    int read_error() const { return read_error_; }

    // The lines; empty when not loaded.
    std::vector<CompareLine>& lines() { return lines_; }
    const std::vector<CompareLine>& lines() const { return lines_; }
    int line_count() const { return static_cast<int>(lines_.size()); }
    std::string_view text(int index) const {
        const CompareLine& l = lines_[static_cast<std::size_t>(index)];
        return {l.text(data_.get()), l.length()};
    }
    // The bytes the lines lie in (none for a binary or unloaded file).
    const char* data() const { return data_.get(); }

    // Hashes are computed for all lines at once, under one ignore-blanks setting.
    void ensure_hashes(bool ignore_blanks);
    // Clears every link and the hashes (the lines stay).
    void reset_links();
    // Frees the lines and forgets a read failure; the next load() reads the file again.
    void drop_lines();

    // Replaces the file's content by bytes in memory (tests, fuzzing, editor buffers);
    // std::bad_alloc when memory is refused.
    void set_content(std::string bytes);

  private:
    void cut(std::size_t size);

    std::string path_;
    bool loaded_ = false;
    int read_error_ = 0;
    int hashed_under_ = -1; // -1 no valid hashes, else the ignore-blanks setting used
    bool binary_ = false;
    struct Release {
        void operator()(char* p) const;
    };
    using Buffer = std::unique_ptr<char, Release>;
    // The whole file, from system memory (the shortage box asks when it is refused);
    // lines_ point into it.
    Buffer data_;
    std::vector<CompareLine> lines_;
};

} // namespace vx::compare
