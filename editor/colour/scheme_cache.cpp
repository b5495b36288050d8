/*
 * Answers which scheme a title and first line call for, checking the files' stamps at each
 * request. scheme_for gets a syntax name from the extension map, and scheme_named loads that
 * syntax's file; both locate their file through find and reload it when its stamp differs from the
 * one kept. The shared pointers let a caller go on using a scheme that the cache has since
 * replaced.
 */
#include "editor/colour/scheme_cache.h"

#include "platform/paths/paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::colour {
namespace {

// A syntax file or a map is read up to this size; the rest is ignored.
constexpr std::size_t kMaxDataFile = 4u << 20;

std::string read_file(const std::string& path) {
    std::string out;
    // O_NONBLOCK keeps the open from waiting on a FIFO of this name; the S_ISREG test then turns
    // away whatever is not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return out;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char buf[65536];
        while (out.size() < kMaxDataFile) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        // The last read may run past the limit, since the size is tested only before each read.
        if (out.size() > kMaxDataFile) out.resize(kMaxDataFile);
    }
    ::close(fd);
    return out;
}

} // namespace

SchemeCache::SchemeCache(std::vector<std::string> dirs) : dirs_(std::move(dirs)) {}

SchemeCache::FileStamp SchemeCache::stamp_of(const std::string& path) {
    FileStamp f;
    f.path = path;
    struct stat st {};
    // A path that is empty or cannot be read by stat keeps the -1 values, so a file that appears
    // or vanishes changes the stamp.
    if (!path.empty() && ::stat(path.c_str(), &st) == 0) {
        f.mtime_ns = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        f.size = static_cast<long long>(st.st_size);
        f.inode = static_cast<long long>(st.st_ino);
    }
    return f;
}

std::string SchemeCache::find(const std::string& name) {
    std::vector<FileStamp> dirs;
    dirs.reserve(dirs_.size());
    for (const std::string& d : dirs_)
        dirs.push_back(stamp_of(d));
    auto it = found_.find(name);
    // Adding, removing or renaming an entry changes its directory's mtime, so equal stamps mean
    // the search would end the same way. Writing into a file need not show here; callers stamp the
    // file itself.
    if (it != found_.end() && it->second.dirs == dirs) return it->second.path;
    if (found_.size() > 256) found_.clear();
    Found f{std::move(dirs), paths::find_file_in(dirs_, name, true)};
    return found_.insert_or_assign(name, std::move(f)).first->second.path;
}

const ExtensionMap& SchemeCache::map() {
    FileStamp now = stamp_of(find(kExtensionMapName));
    // The initial stamp equals that of an empty path, so with no map file the empty map stands and
    // nothing is read.
    if (!(now == map_stamp_)) {
        map_ = now.path.empty() ? ExtensionMap() : ExtensionMap(read_file(now.path));
        map_stamp_ = std::move(now);
    }
    return map_;
}

std::string SchemeCache::syntax_for(std::string_view title, std::string_view first_line) {
    return map().syntax_for(title, first_line);
}

std::shared_ptr<const ColourScheme> SchemeCache::scheme_named(const std::string& syntax) {
    if (syntax.empty() || syntax.find('/') != std::string::npos) return nullptr;
    // Stamped before reading, so that a file altered during the read differs from the kept stamp
    // next time.
    FileStamp now = stamp_of(find(syntax + ".INI"));
    Entry& e = schemes_[syntax];
    if (!(now == e.file)) {
        e.file = now;
        e.scheme.reset();
        if (!now.path.empty()) {
            auto s = std::make_shared<ColourScheme>(
                ColourScheme::from_text(syntax, read_file(now.path)));
            // A scheme that is not enabled leaves the entry empty but stamped, so its file is not
            // parsed again until it changes.
            if (s->enabled()) e.scheme = std::move(s);
        }
    }
    return e.scheme;
}

std::shared_ptr<const ColourScheme> SchemeCache::scheme_for(std::string_view title,
                                                            std::string_view first_line) {
    return scheme_named(syntax_for(title, first_line));
}

SchemeCache& schemes() {
    static SchemeCache cache(paths::data_search_dirs());
    return cache;
}

} // namespace vx::colour
