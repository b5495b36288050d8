#include "editor/tools/error_index.h"

#include "editor/tools/make_directories.h"
#include "platform/files/fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_map>

namespace vx::tools {
std::vector<ErrorEntry> index_errors(std::string_view text, const ErrorParsingSettings& s,
                                     const std::string& tool_dir) {
    std::vector<ErrorEntry> entries;
    MakeDirectories dirs(tool_dir);
    // Many lines name the same few files: ask the file system once per name and directory.
    std::unordered_map<std::string, std::string> known;
    std::string key;
    FileResolver resolve = [&](const std::string& name) -> std::string {
        key.assign(dirs.current()).push_back('\0');
        key += name;
        auto it = known.find(key);
        if (it == known.end()) it = known.emplace(key, existing_file(name, dirs.current())).first;
        return it->second;
    };
    ErrorEntry entry;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::string_view line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = nl == std::string_view::npos ? text.size() : nl + 1;
        if (dirs.observe(line)) continue;
        if (parse_error_line(s, line, resolve, entry)) entries.push_back(std::move(entry));
    }
    return entries;
}

bool ErrorIndex::refresh(const std::string& output, const ErrorParsingSettings& s,
                         const std::string& tool_dir) {
    Key k;
    k.output = output;
    k.format = s.format;
    k.tool_dir = tool_dir;
    k.fields[0] = s.file_field;
    k.fields[1] = s.line_field;
    k.fields[2] = s.message_field;
    for (std::size_t i = 0; i < 3; ++i)
        k.keywords[i] = s.keywords[i];
    int fd = ::open(output.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        key_ = {};
        readable_ = false;
        entries_.clear();
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        k.size = static_cast<std::uint64_t>(st.st_size);
        k.inode = st.st_ino;
        k.device = st.st_dev;
        k.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    }
    if (readable_ && k == key_) {
        ::close(fd);
        return true;
    }
    std::string text;
    const bool ok = files::read_to_end(fd, text);
    ::close(fd);
    readable_ = ok;
    key_ = ok ? k : Key{};
    entries_ = ok ? index_errors(text, s, tool_dir) : std::vector<ErrorEntry>{};
    return ok;
}

std::optional<ErrorEntry> ErrorIndex::find(const std::string& output, std::size_t n,
                                           const ErrorParsingSettings& s,
                                           const std::string& tool_dir) {
    if (n == 0) return std::nullopt;
    if (!refresh(output, s, tool_dir) || n > entries_.size()) return std::nullopt;
    return entries_[n - 1];
}

std::size_t ErrorIndex::count(const std::string& output, const ErrorParsingSettings& s,
                              const std::string& tool_dir) {
    return refresh(output, s, tool_dir) ? entries_.size() : 0;
}

} // namespace vx::tools
