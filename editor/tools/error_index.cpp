/*
 * Turns a tool's output into a list of the lines accepted as errors, and keeps the list of one
 * output file between calls. A line goes through a Scanner, which first offers it to
 * MakeDirectories as a directory change and only then parses it, so lines must arrive in order.
 * find and count both go through refresh, which compares a key of file identity, size, time and
 * settings with the stored one and scans the file again unless they match. A failed open or read
 * leaves an empty list and an empty key.
 */
#include "editor/tools/error_index.h"

#include "editor/tools/make_directories.h"
#include "platform/files/fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <unordered_map>

namespace vx::tools {
namespace {

// Classifies the lines of one output in order, keeping make's directories.
class Scanner {
  public:
    // resolve_ captures this, so a Scanner must stay where it was built: a copy would call back
    // into the original.
    Scanner(const ErrorParsingSettings& s, const std::string& tool_dir)
        : s_(s), dirs_(tool_dir),
          resolve_([this](const std::string& name) { return resolve(name); }) {}

    void line(std::string_view line) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (dirs_.observe(line)) return;
        if (parse_error_line(s_, line, resolve_, entry_)) entries_.push_back(std::move(entry_));
    }
    std::vector<ErrorEntry> take() { return std::move(entries_); }

  private:
    // Many lines name the same few files: the file system is asked once per name and
    // directory.
    std::string resolve(const std::string& name) {
        // The NUL keeps directory and name apart, so "/a" with "bc" and "/ab" with "c" get
        // different keys.
        key_.assign(dirs_.current()).push_back('\0');
        key_ += name;
        auto it = known_.find(key_);
        // An empty result is stored as well, so a name that is not a file is also looked up only
        // once per directory.
        if (it == known_.end())
            it = known_.emplace(key_, existing_file(name, dirs_.current())).first;
        return it->second;
    }

    const ErrorParsingSettings& s_;
    MakeDirectories dirs_;
    FileResolver resolve_;
    std::unordered_map<std::string, std::string> known_;
    std::string key_;
    ErrorEntry entry_;
    std::vector<ErrorEntry> entries_;
};

// Feeds every line of the text; the last one may lack its line feed.
template <class F> void for_each_line(std::string_view text, F&& f) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        // The end of the text stands in for the missing line feed; pos then passes the size and
        // the loop ends. A text ending in a line feed gives no extra empty line.
        if (nl == std::string_view::npos) nl = text.size();
        f(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
}

} // namespace

std::vector<ErrorEntry> index_errors(std::string_view text, const ErrorParsingSettings& s,
                                     const std::string& tool_dir) {
    Scanner scan(s, tool_dir);
    for_each_line(text, [&](std::string_view l) { scan.line(l); });
    return scan.take();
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
    // Asks the open descriptor, not the path, so the key describes the very file being read. It is
    // taken before reading, so output appended meanwhile changes the size and causes a new read
    // next time.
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
    // Read in pieces, so a large output never sits in memory whole.
    Scanner scan(s, tool_dir);
    std::string buf;
    std::size_t done = 0; // bytes of buf already scanned
    bool ok = true;
    constexpr std::size_t kPiece = 1 << 20;
    for (;;) {
        // Drops the lines already scanned and keeps the unfinished one at the front, where the
        // next piece is joined to it.
        buf.erase(0, done);
        done = 0;
        const std::size_t have = buf.size();
        buf.resize(have + kPiece);
        const ssize_t got = files::read_some(fd, buf.data() + have, kPiece);
        if (got < 0) {
            ok = false;
            break;
        }
        buf.resize(have + static_cast<std::size_t>(got));
        if (got == 0) {
            if (!buf.empty()) scan.line(buf);
            break;
        }
        const std::size_t last_nl = buf.rfind('\n');
        // No line is complete yet: done stays 0 and the buffer grows until a line feed or the end
        // of the file comes.
        if (last_nl == std::string::npos) continue;
        for_each_line(std::string_view(buf).substr(0, last_nl + 1),
                      [&](std::string_view l) { scan.line(l); });
        done = last_nl + 1;
    }
    ::close(fd);
    readable_ = ok;
    // Lines found before a read error are discarded, and the empty key makes the next call try
    // again.
    key_ = ok ? k : Key{};
    entries_ = ok ? scan.take() : std::vector<ErrorEntry>{};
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
