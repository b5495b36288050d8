#include "editor/core/autosave.h"

#include "editor/core/block_writer.h"
#include "platform/files/fd_io.h"
#include "platform/paths/paths.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::core {
namespace {

constexpr const char* kPrefix = "~VOR";
constexpr const char* kLockPrefix = ".lock-";

// Twelve hex digits from the kernel's random source: never the same after a reboot, as a
// plain process id would be.
std::string fresh_run_id() {
    unsigned char bytes[6] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        // No random source: the process id and the clock still make a run id of this boot.
        struct timespec ts {};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        unsigned long long v = (static_cast<unsigned long long>(::getpid()) << 32) ^
                               static_cast<unsigned long long>(ts.tv_nsec) ^
                               static_cast<unsigned long long>(ts.tv_sec);
        for (auto& b : bytes) {
            b = static_cast<unsigned char>(v);
            v >>= 8;
        }
    }
    char out[13];
    for (int i = 0; i < 6; ++i)
        std::snprintf(out + 2 * i, 3, "%02x", bytes[i]);
    return out;
}

// The extension of the original file with its dot ("" when none), so the autosave file of a
// C file still ends in ".c"; untitled documents get ".txt".
std::string extension_of(const std::string& path) {
    if (path.empty()) return ".txt";
    std::string name = paths::name_of(path);
    std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return ".txt";
    std::string ext = name.substr(dot);
    for (char c : ext)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20) return ".txt";
    return ext;
}

// The run id in an autosave name "~VOR<id>-<n>.<ext>"; "" for names of another form (those
// of the old single-copy form belong to no running copy).
std::string run_id_of(const std::string& name) {
    std::size_t start = std::char_traits<char>::length(kPrefix);
    std::size_t dash = name.find('-', start);
    if (dash == std::string::npos) return {};
    return name.substr(start, dash - start);
}

std::string side_name(const std::string& file) {
    return paths::join(paths::dir_of(file), "." + paths::name_of(file));
}

bool write_side_file(const std::string& file, const std::string& original, std::time_t when) {
    std::string side = side_name(file);
    int fd = ::open(side.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    std::string body = "ORIGINAL=" + original + "\nWRITTEN=" + std::to_string(when) + "\n";
    bool ok = files::write_all(fd, body);
    ok = ::close(fd) == 0 && ok;
    return ok;
}

void read_side_file(const std::string& file, AutosaveStore::Recovered& r) {
    std::string side = side_name(file);
    int fd = ::open(side.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0) r.written = st.st_mtime;
    if (fd < 0) return;
    std::string body(8192, '\0');
    ssize_t n = ::read(fd, body.data(), body.size());
    ::close(fd);
    body.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    std::size_t pos = 0;
    while (pos < body.size()) {
        std::size_t nl = body.find('\n', pos);
        if (nl == std::string::npos) nl = body.size();
        std::string line = body.substr(pos, nl - pos);
        if (line.rfind("ORIGINAL=", 0) == 0) r.original = line.substr(9);
        if (line.rfind("WRITTEN=", 0) == 0) r.written = std::strtoll(line.c_str() + 8, nullptr, 10);
        pos = nl + 1;
    }
}

// The regular autosave files in `dir`, in name order.
std::vector<std::string> autosave_files(const std::string& dir) {
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (!is_autosave_name(name)) continue;
        struct stat st {};
        std::string full = paths::join(dir, name);
        if (::lstat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(name);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

bool is_autosave_name(const std::string& name) {
    if (name.rfind(kPrefix, 0) != 0) return false;
    std::size_t dot = name.rfind('.');
    return dot != std::string::npos && dot >= std::char_traits<char>::length(kPrefix);
}

std::unique_ptr<AutosaveStore> AutosaveStore::open(const std::string& dir) {
    if (!paths::ensure_dir(dir, 0700)) return nullptr;
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return nullptr;
    if ((st.st_mode & 0077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return nullptr;
    for (int attempt = 0; attempt < 4; ++attempt) {
        std::string id = fresh_run_id();
        std::string lock = paths::join(dir, kLockPrefix + id);
        int fd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            ::unlink(lock.c_str());
            return nullptr;
        }
        return std::unique_ptr<AutosaveStore>(new AutosaveStore(dir, id, fd));
    }
    return nullptr;
}

AutosaveStore::AutosaveStore(std::string dir, std::string run_id, int lock_fd)
    : dir_(std::move(dir)), run_id_(std::move(run_id)), lock_fd_(lock_fd) {
    syncer_ = std::thread([this] { sync_loop(); });
}

AutosaveStore::~AutosaveStore() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    syncer_.join();
    // The lock file goes with a normal end; a crash leaves it, unlocked, for the next start.
    if (copies_.empty()) ::unlink(paths::join(dir_, kLockPrefix + run_id_).c_str());
    ::close(lock_fd_);
}

std::string AutosaveStore::new_name(const std::string& ext) {
    for (;;) {
        std::string name = kPrefix + run_id_ + "-" + std::to_string(next_number_++) + ext;
        std::string full = paths::join(dir_, name);
        if (::access(full.c_str(), F_OK) != 0) return full;
    }
}

std::optional<AutosaveStore::Written> AutosaveStore::write_copy(const Entry& e) {
    std::string file = new_name(extension_of(e.path));
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return std::nullopt;
    if (!write_saved_text(fd, *e.document) || !write_side_file(file, e.path, std::time(nullptr))) {
        ::close(fd);
        delete_file(file);
        return std::nullopt;
    }
    return Written{file, fd};
}

int AutosaveStore::autosave(const std::vector<Entry>& documents) {
    int failed = 0;
    std::set<const Document*> listed;
    for (const Entry& e : documents) {
        if (!e.document) continue;
        const Document* d = e.document.get();
        if (!listed.insert(d).second) continue; // a second window on the same document
        if (!d->modified()) continue;
        auto it = copies_.find(d);
        if (it != copies_.end() && it->second.document.expired()) {
            // A new document at a closed one's address: the old file still goes.
            queue_sync(SyncJob{-1, it->second.file});
            copies_.erase(it);
            it = copies_.end();
        }
        if (it != copies_.end() && it->second.change_count == d->change_count())
            continue; // unchanged since its last autosave
        std::optional<Written> w = write_copy(e);
        if (!w) {
            ++failed;
            continue;
        }
        Copy& c = copies_[d];
        std::string previous = c.file;
        c.document = e.document;
        c.file = w->file;
        c.change_count = d->change_count();
        // The previous copy is deleted only after the new one is synced.
        queue_sync(SyncJob{w->fd, previous});
    }
    // Files of documents that are closed, saved or no longer modified go; a recovered
    // document keeps its file while its window is open.
    for (auto it = copies_.begin(); it != copies_.end();) {
        const Copy& c = it->second;
        bool keep = false;
        if (auto doc = c.document.lock())
            keep = listed.count(doc.get()) && (doc->modified() || c.recovered);
        if (keep) {
            ++it;
            continue;
        }
        queue_sync(SyncJob{-1, c.file});
        it = copies_.erase(it);
    }
    return failed;
}

void AutosaveStore::remove_all() {
    flush();
    for (auto& [doc, c] : copies_)
        if (!c.file.empty()) delete_file(c.file);
    copies_.clear();
    // Files of this run that no record names (a failed write's leftovers) go as well.
    std::string mine = kPrefix + run_id_ + "-";
    for (const std::string& name : autosave_files(dir_))
        if (name.rfind(mine, 0) == 0) delete_file(paths::join(dir_, name));
}

std::vector<AutosaveStore::Recovered> AutosaveStore::take_over_orphans() {
    std::vector<Recovered> out;
    std::map<std::string, int> dead_locks; // run id -> our flock on its lock file (-1: none)
    auto is_dead = [&](const std::string& id) {
        if (id == run_id_) return false;
        auto it = dead_locks.find(id);
        if (it != dead_locks.end()) return it->second != -2;
        int result = -1;
        if (!id.empty()) {
            std::string lock = paths::join(dir_, kLockPrefix + id);
            int fd = ::open(lock.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
            if (fd >= 0) {
                // Holding the dead copy's lock while taking its files over keeps a second
                // copy starting at the same moment from taking them too.
                if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                    result = fd;
                } else {
                    ::close(fd);
                    result = -2; // that copy runs
                }
            }
        }
        dead_locks[id] = result;
        return result != -2;
    };
    for (const std::string& name : autosave_files(dir_)) {
        std::string id = run_id_of(name);
        if (!is_dead(id)) continue;
        std::string from = paths::join(dir_, name);
        std::size_t dot = name.rfind('.');
        std::string to = new_name(name.substr(dot));
        Recovered r;
        read_side_file(from, r);
        if (::rename(from.c_str(), to.c_str()) != 0) continue; // another copy took it
        std::string from_side = side_name(from);
        if (::rename(from_side.c_str(), side_name(to).c_str()) != 0)
            write_side_file(to, r.original, r.written);
        r.file = to;
        out.push_back(std::move(r));
    }
    for (auto& [id, fd] : dead_locks) {
        if (fd < 0) continue;
        ::unlink(paths::join(dir_, kLockPrefix + id).c_str());
        ::close(fd);
    }
    return out;
}

void AutosaveStore::adopt(const std::shared_ptr<Document>& doc, const std::string& file) {
    Copy& c = copies_[doc.get()];
    if (!c.file.empty() && c.file != file) queue_sync(SyncJob{-1, c.file});
    c.document = doc;
    c.file = file;
    c.change_count = doc->change_count();
    c.recovered = true;
}

std::string AutosaveStore::file_of(const Document& doc) const {
    auto it = copies_.find(&doc);
    return it == copies_.end() || it->second.document.expired() ? std::string() : it->second.file;
}

void AutosaveStore::delete_file(const std::string& file) {
    ::unlink(file.c_str());
    ::unlink(side_name(file).c_str());
}

void AutosaveStore::queue_sync(SyncJob job) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void AutosaveStore::flush() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void AutosaveStore::sync_loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            if (stopping_) return;
            continue;
        }
        SyncJob job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        bool synced = true;
        if (job.fd >= 0) {
            synced = ::fsync(job.fd) == 0;
            synced = ::close(job.fd) == 0 && synced;
        }
        // An older copy is deleted only once the newer one is safely on disk.
        if (synced && !job.replaces.empty()) delete_file(job.replaces);
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

} // namespace vx::core
