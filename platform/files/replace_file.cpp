// Temporary file and rename, or a rewrite in place where a rename would break links or owners.
#include "platform/files/replace_file.h"

#include "platform/files/fd_io.h"
#include "platform/paths/paths.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::files {
namespace {

// The times are joined into one count of nanoseconds: 2 s and 5 ns give 2000000005. The caller
// passes `link`, because a stat that followed the link can no longer tell.
FileIdentity identity_of(const struct stat& st, bool link) {
    FileIdentity id;
    id.exists = true;
    id.link = link;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.size = st.st_size;
    id.mtime_ns = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}

// The kernel's rule for links in sticky, world-writable directories.
bool may_follow(const std::string& link, const struct stat& lst) {
    // In a directory that is both sticky and world-writable, a link is followed only if it belongs
    // to this user or to the directory's owner. A directory that can't be examined counts as a
    // refusal.
    struct stat dir {};
    if (::stat(paths::dir_of(link).c_str(), &dir) != 0) return false;
    bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    if (!shared) return true;
    return lst.st_uid == ::geteuid() || lst.st_uid == dir.st_uid;
}

// Makes a rename in the directory durable. Failures are ignored, because the rename has already
// taken effect by then.
void sync_dir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string temp_prefix(const std::string& target) {
    return "." + paths::name_of(target) + ".vxsave-";
}

// Named temporaries of `target` left by processes that no longer run (a crash mid-save).
void remove_stale_temps(const std::string& dir, const std::string& target) {
    const std::string prefix = temp_prefix(target);
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        char* end = nullptr;
        // The number after the prefix is the creating process: ".a.txt.vxsave-1234-AbC9x0" gives
        // 1234 when the prefix is ".a.txt.vxsave-". Names without a positive number and a
        // following dash are left alone.
        long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
        if (pid <= 0 || !end || *end != '-' || pid == ::getpid()) continue;
        // Signal 0 only tests for existence. A refusal such as EPERM means the process is there,
        // so only ESRCH lets the removal go on.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::string path = paths::join(dir, name);
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.c_str());
    }
    ::closedir(d);
}

std::string random_suffix() {
    static std::mt19937_64 gen{std::random_device{}()};
    static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string s;
    for (int i = 0; i < 6; ++i)
        s += chars[gen() % (sizeof chars - 1)];
    return s;
}

// The new inode: an unnamed temporary file where the file system has them, else a named one.
struct Temp {
    int fd = -1;
    std::string name; // empty while unnamed
};

bool open_temp(const std::string& dir, const std::string& target, Temp& t) {
#ifdef O_TMPFILE
    // An unnamed file gets its name later through its entry in /proc/self/fd, so without that
    // directory a named file is used from the start.
    if (::access("/proc/self/fd", X_OK) == 0) {
        t.fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (t.fd >= 0) return true;
        // These errors would stop a named file as well. Others, such as a file system without
        // O_TMPFILE, fall through to the named way.
        if (errno == EACCES || errno == EROFS || errno == ENOSPC || errno == EDQUOT) return false;
    }
#endif
    remove_stale_temps(dir, target);
    t.name = paths::join(dir, temp_prefix(target) + std::to_string(::getpid()) + "-XXXXXX");
    t.fd = ::mkostemp(t.name.data(), O_CLOEXEC);
    // The name is cleared on failure so that discard() doesn't unlink a file that was not created
    // here.
    if (t.fd < 0) t.name.clear();
    return t.fd >= 0;
}

// Closes and removes whatever exists so far; the reset makes a second call harmless.
void discard(Temp& t) {
    if (t.fd >= 0) ::close(t.fd);
    if (!t.name.empty()) ::unlink(t.name.c_str());
    t = {};
}

// Gives the finished unnamed file a name beside the target, for the rename.
bool name_temp(const std::string& dir, const std::string& target, Temp& t) {
    if (!t.name.empty()) return true;
    std::string proc = "/proc/self/fd/" + std::to_string(t.fd);
    for (int tries = 0; tries < 100; ++tries) {
        std::string name = paths::join(dir, temp_prefix(target) + std::to_string(::getpid()) + "-" +
                                                random_suffix());
        // AT_SYMLINK_FOLLOW links the open file itself and not the /proc entry. linkat never
        // overwrites, so a name already taken gives EEXIST and another suffix is tried, up to 100
        // times.
        if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            t.name = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

// By default SIGXFSZ ends the process when a file passes its size limit. Ignored, it lets the
// write fail with EFBIG, which is reported as an ordinary error. The setting holds for the whole
// process.
void ignore_file_size_signal() {
    static std::once_flag once;
    std::call_once(once, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

// With `copy` false a hard link is enough, because the coming rename leaves the old inode to the
// backup. Before a rewrite in place `copy` must be true, as a link would share the overwritten
// contents. No backup name counts as success.
bool make_backup(const std::string& target, const std::string& backup, mode_t mode, bool copy) {
    if (backup.empty() || backup == target) return true;
    // The old backup has to go first: both link() and the O_EXCL open in copy_file() fail on an
    // existing name.
    if (::unlink(backup.c_str()) != 0 && errno != ENOENT) return false;
    if (!copy && ::link(target.c_str(), backup.c_str()) == 0) return true;
    return copy_file(target, backup, mode);
}

// Rewrites the old inode: the caller has made the backup.
ReplaceResult write_in_place(const std::string& target, const struct stat& st,
                             const ContentWriter& write, const ReplaceOptions& o,
                             ReplaceResult res) {
    res.in_place = true;
    int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    auto fail = [&](ReplaceStatus s, int err) {
        if (fd >= 0) ::close(fd);
        res.status = s;
        res.error = err;
        return res;
    };
    if (fd < 0) return fail(ReplaceStatus::CannotCreate, errno);
    struct stat now {};
    if (::fstat(fd, &now) != 0) return fail(ReplaceStatus::CannotCreate, errno);
    if (now.st_dev != st.st_dev || now.st_ino != st.st_ino)
        return fail(ReplaceStatus::CannotCreate, ESTALE); // swapped while we looked
    // Space is reserved before the first old byte is overwritten, so a full disk shows while the
    // old contents still stand. File systems that can't reserve go on without it.
    if (o.size_hint > static_cast<std::size_t>(now.st_size) &&
        ::fallocate(fd, 0, 0, static_cast<off_t>(o.size_hint)) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS)
        return fail(ReplaceStatus::WriteFailed, errno);
    if (!write(fd)) return fail(ReplaceStatus::WriteFailed, errno);
    // The file offset marks the new end, so `write` must leave it after its last byte. If 60 bytes
    // replace 100, the other 40 are cut here, as is any reserved space left over.
    off_t end = ::lseek(fd, 0, SEEK_CUR);
    if (end < 0 || ::ftruncate(fd, end) != 0) return fail(ReplaceStatus::WriteFailed, errno);
    if (::fsync(fd) != 0) return fail(ReplaceStatus::WriteFailed, errno);
    if (::fstat(fd, &now) == 0) res.written = identity_of(now, false);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) return fail(ReplaceStatus::WriteFailed, errno);
    return res;
}

} // namespace

FileIdentity identify(const std::string& path) {
    struct stat lst {
    }, st{};
    if (::lstat(path.c_str(), &lst) != 0) return {};
    bool link = S_ISLNK(lst.st_mode);
    if (!link) return identity_of(lst, false);
    // A link whose target can't be reached is reported with `link` set and `exists` left unset.
    if (::stat(path.c_str(), &st) != 0) {
        FileIdentity id;
        id.link = true;
        return id;
    }
    return identity_of(st, true);
}

FileIdentity identify(int fd, const std::string& path) {
    struct stat st {
    }, lst{};
    if (::fstat(fd, &st) != 0) return {};
    return identity_of(st, ::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode));
}

int resolve_target(const std::string& path, std::string& target) {
    target = path;
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return 0;
    if (!may_follow(path, lst)) return EACCES;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real) {
        // ENOENT is the one failure of realpath that is accepted; others, such as a loop of links,
        // go back as the error.
        if (errno != ENOENT) return errno;
        // A dangling link: the file it names is created.
        char buf[PATH_MAX];
        ssize_t n = ::readlink(path.c_str(), buf, sizeof buf - 1);
        if (n <= 0) return errno ? errno : EINVAL;
        std::string to(buf, static_cast<std::size_t>(n));
        // A relative link counts from the directory holding the link: "/a/l" pointing to "b/c"
        // names "/a/b/c".
        target = to.front() == '/' ? to : paths::join(paths::dir_of(path), to);
        return 0;
    }
    target = real;
    std::free(real);
    return 0;
}

// The normal path fills a new inode, syncs it, names it, makes the backup and renames last, so a
// failure before the rename leaves the target with its old contents. The in-place path is taken
// when a new inode would lose hard links or the owner, or can't be made in the directory.
ReplaceResult replace_file(const std::string& path, const ContentWriter& write,
                           const ReplaceOptions& o) {
    ignore_file_size_signal();
    ReplaceResult res;
    if (int err = resolve_target(path, res.target)) {
        res.status = err == EACCES ? ReplaceStatus::LinkRefused : ReplaceStatus::CannotCreate;
        res.error = err;
        return res;
    }
    const std::string& target = res.target;
    struct stat st {};
    bool exists = ::lstat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // Renaming over a pipe, device or directory would replace the node itself.
        res.status = ReplaceStatus::NotRegular;
        res.error = EINVAL;
        return res;
    }
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else if (o.new_mode) {
        mode = *o.new_mode;
    } else {
        // The umask can only be read by setting it, so it is put back at once. A mask of 022 gives
        // a new file mode 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    const std::string dir = paths::dir_of(target);
    const std::string backup = o.backup_name && exists ? o.backup_name(target) : std::string();
    auto backup_then_in_place = [&] {
        if (!make_backup(target, backup, st.st_mode, true)) res.backup_failed = true;
        return write_in_place(target, st, write, o, res);
    };

    // A rename would leave the other hard links on the old contents, and a directory without write
    // permission can't take a temporary file.
    if (exists && (st.st_nlink > 1 || ::access(dir.c_str(), W_OK) != 0))
        return backup_then_in_place();
    Temp t;
    if (!open_temp(dir, target, t)) {
        res.status = ReplaceStatus::CannotCreate;
        res.error = errno;
        return res;
    }
    auto fail = [&](int err) {
        discard(t);
        res.status = ReplaceStatus::WriteFailed;
        res.error = err;
        return res;
    };
    if (::fchmod(t.fd, mode) != 0) return fail(errno);
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()) &&
        ::fchown(t.fd, st.st_uid, st.st_gid) != 0) {
        // A new inode could not be given the file's owner: keep the inode instead.
        discard(t);
        return backup_then_in_place();
    }
    if (!write(t.fd)) return fail(errno);
    // The data must reach the disk before the rename, or a crash could leave the target's name on
    // an incomplete file.
    if (::fsync(t.fd) != 0) return fail(errno);
    if (!name_temp(dir, target, t)) return fail(errno);
    struct stat now {};
    if (::fstat(t.fd, &now) == 0) res.written = identity_of(now, false);
    int closed = ::close(t.fd);
    // Marks the descriptor as closed so that discard() doesn't close it again, even when close
    // reported an error.
    t.fd = -1;
    if (closed != 0) return fail(errno);
    // Made only once the new contents are complete, so a failed write leaves the previous backup
    // in place. A failed backup is recorded but doesn't stop the replacement.
    if (exists && !make_backup(target, backup, st.st_mode, false)) res.backup_failed = true;
    if (::rename(t.name.c_str(), target.c_str()) != 0) return fail(errno);
    sync_dir(dir);
    return res;
}

bool copy_file(const std::string& from, const std::string& to, mode_t mode) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    // O_EXCL refuses an existing destination, so the unlink after a failure removes only a file
    // created here.
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t r = read_some(in, buf, sizeof buf);
        if (r <= 0) {
            ok = r == 0;
            break;
        }
        if (!write_all(out, buf, static_cast<std::size_t>(r))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // Delayed write errors may show only at fsync or close, so both count towards success and a
    // doubtful copy is removed.
    if (::fsync(out) != 0) ok = false;
    if (::close(out) != 0) ok = false;
    if (!ok) ::unlink(to.c_str());
    return ok;
}

} // namespace vx::files
