// The safe save: temporary file, sync, backup, rename.
#include "editor/core/document_save.h"

#include "editor/core/block_writer.h"

#include "platform/paths/paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::core {
namespace {

bool write_all(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// The name's extension: from its last '.', unless that dot opens the name.
std::size_t extension_at(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos || dot == 0 ? name.size() : dot;
}

// Copies the old file's bytes to `to` (created afresh with the old file's mode).
bool copy_file(const std::string& from, const std::string& to, mode_t mode) {
    int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    if (out < 0) {
        ::close(in);
        return false;
    }
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t r = ::read(in, buf, sizeof buf);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) {
            ok = false;
            break;
        }
        if (r == 0) break;
        if (!write_all(out, buf, static_cast<std::size_t>(r))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    if (::fsync(out) != 0) ok = false;
    if (::close(out) != 0) ok = false;
    if (!ok) ::unlink(to.c_str());
    return ok;
}

// Makes the backup of `file` (which exists); false when it could not be made.
bool make_backup(const std::string& file, mode_t mode, const FileOptions& options) {
    std::string b = backup_name(file, options);
    if (b.empty() || b == file) return true;
    if (::unlink(b.c_str()) != 0 && errno != ENOENT) return false;
    if (::link(file.c_str(), b.c_str()) == 0) return true;
    return copy_file(file, b, mode);
}

void sync_dir(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

std::string backup_name(const std::string& file, const FileOptions& o) {
    if (o.bk_drive.empty() && o.bk_dir.empty() && o.bk_ext.empty()) return {};
    std::string dir = paths::dir_of(file);
    std::string name = paths::name_of(file);
    std::size_t ext_at = extension_at(name);
    std::string base = name.substr(0, ext_at), ext = name.substr(ext_at);
    if (!o.bk_dir.empty()) dir = o.bk_dir;
    if (!o.bk_ext.empty() && o.bk_ext != ".%e") ext = o.bk_ext;
    if (!o.bk_drive.empty()) dir = paths::join(o.bk_drive, dir);
    return paths::join(dir, base + ext);
}

WriteResult write_document(const Document& doc, const std::string& path,
                           const FileOptions& options) {
    WriteResult res;
    // A link is written through: the file it names is replaced, the link stays.
    std::string target = path;
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    struct stat st {};
    bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A pipe, device or directory is no document file: renaming over it would replace
        // the node itself.
        res.status = WriteStatus::CannotCreate;
        res.error = EINVAL;
        return res;
    }
    mode_t mode;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::string dir = paths::dir_of(target);
    std::string tmp = paths::join(dir, "." + paths::name_of(target) + ".vxsave-XXXXXX");
    int fd = ::mkstemp(tmp.data());
    if (fd < 0) {
        res.status = WriteStatus::CannotCreate;
        res.error = errno;
        return res;
    }
    auto fail = [&](int err) {
        ::close(fd);
        ::unlink(tmp.c_str());
        res.status = WriteStatus::WriteFailed;
        res.error = err;
        return res;
    };
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    if (::fchmod(fd, mode) != 0) return fail(errno);
    if (exists && (st.st_uid != ::geteuid() || st.st_gid != ::getegid()))
        (void)!::fchown(fd, st.st_uid, st.st_gid); // keeps the owner where we may
    if (!write_text(fd, doc)) return fail(errno);
    if (::fsync(fd) != 0) return fail(errno);
    int closed = ::close(fd);
    if (closed != 0) {
        int err = errno;
        ::unlink(tmp.c_str());
        res.status = WriteStatus::WriteFailed;
        res.error = err;
        return res;
    }
    if (exists && !make_backup(target, st.st_mode, options)) res.backup_failed = true;
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        res.status = WriteStatus::WriteFailed;
        res.error = errno;
        ::unlink(tmp.c_str());
        return res;
    }
    sync_dir(dir);
    return res;
}

} // namespace vx::core
