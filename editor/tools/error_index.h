// The accepted error lines of one output file, found once and kept until the file changes,
// so that stepping through N errors reads the output once instead of N times.
#pragma once

#include "editor/tools/error_parsing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx::tools {

class ErrorIndex {
  public:
    // The n-th accepted line (from 1) of the output file, under these settings; names are
    // taken against `tool_dir` unless make named its own directory. The file is read again
    // when its size, time or identity changed since the last look, or the settings or the
    // directory differ. None for n = 0, beyond the last, or a file that cannot be read.
    std::optional<ErrorEntry> find(const std::string& output, std::size_t n,
                                   const ErrorParsingSettings& s, const std::string& tool_dir);

    // How many accepted lines the file holds (read as find does).
    std::size_t count(const std::string& output, const ErrorParsingSettings& s,
                      const std::string& tool_dir);

    // Forgets what was read (a new run begins).
    void clear() { key_ = {}; }

  private:
    struct Key {
        std::string output, format, tool_dir;
        int fields[3] = {0, 0, 0};
        std::string keywords[3];
        std::uint64_t size = 0, inode = 0, device = 0;
        std::int64_t mtime_ns = -1;
        bool operator==(const Key&) const = default;
    };
    // Reads the file when the key changed; false when it cannot be read.
    bool refresh(const std::string& output, const ErrorParsingSettings& s,
                 const std::string& tool_dir);

    Key key_;
    bool readable_ = false;
    std::vector<ErrorEntry> entries_;
};

// Every accepted line of an output text (lines split at LF, a CR before it dropped).
std::vector<ErrorEntry> index_errors(std::string_view text, const ErrorParsingSettings& s,
                                     const std::string& tool_dir);

} // namespace vx::tools
