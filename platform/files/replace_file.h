// Replacing a file's contents on disk without losing it: the one way every writer of a user's
// file goes (documents, profile files, the key file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace vx::files {

// What a name led to when it was read or written: enough to tell later that the file was
// changed, replaced, deleted, or swapped for a symbolic link.
struct FileIdentity {
    bool exists = false;
    bool link = false; // the name itself is a symbolic link
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    std::int64_t mtime_ns = 0;

    // Both name one existing file (device and inode).
    bool same_file(const FileIdentity& o) const {
        return exists && o.exists && dev == o.dev && ino == o.ino;
    }
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` leads to (a link followed), with whether the name is a link.
// A name that leads nowhere gives exists == false.
FileIdentity identify(const std::string& path);
// The identity of an open file that was opened by `path`.
FileIdentity identify(int fd, const std::string& path);

// Where a write to `path` goes: the path itself, or for a symbolic link the file it names
// (fully resolved). A link is not followed in a sticky, world-writable directory when
// neither this user nor the directory's owner owns it (the kernel's rule for such
// directories): 0 on success, else an errno (EACCES for that refusal, ELOOP, ...).
int resolve_target(const std::string& path, std::string& target);

// Writes the new contents to `fd` (positioned at 0); false with errno set on failure.
using ContentWriter = std::function<bool(int fd)>;

struct ReplaceOptions {
    // The backup's name for the resolved target; none when unset or it returns "".
    std::function<std::string(const std::string& target)> backup_name;
    // The mode of a file that does not exist yet; unset: 0666 less the umask.
    std::optional<mode_t> new_mode;
    // The expected length: room for it is reserved before a write in place, so a full disk
    // or a file-size limit fails before any old byte is overwritten.
    std::size_t size_hint = 0;
};

enum class ReplaceStatus {
    Ok,
    CannotCreate, // no temporary file could be made, or the file could not be opened
    WriteFailed,  // a write, the sync, the close or the rename failed
    NotRegular,   // the name leads to a directory, pipe or device
    LinkRefused,  // a link the kernel's rule for shared directories does not let us follow
};

struct ReplaceResult {
    ReplaceStatus status = ReplaceStatus::Ok;
    int error = 0;              // errno of the failure
    bool backup_failed = false; // the backup could not be made (the write went on)
    bool in_place = false;      // the old file's inode was rewritten
    std::string target;         // the file written (a link resolved)
    FileIdentity written;       // the identity after the write
};

// Replaces the contents of the file `path` leads to (see resolve_target) with what `write`
// produces. An ordinary file gets a new inode: the text goes to an unnamed temporary file in
// the target's directory (a named one, ".NAME.vxsave-PID-XXXXXX", where the file system has
// no unnamed ones; stale ones of dead processes are removed first), is synced, and is linked
// into place by a rename, then the directory is synced; a crash leaves the old file whole.
// A file with several hard links, one whose owner or group could not be given to a new
// inode, or one in a directory we may not write is rewritten in place instead. Mode, owner
// and group are kept. The backup, when asked for, is made before the file changes: a hard
// link to the old inode on the rename path, a byte copy when writing in place. On failure
// the temporary file is gone and, except after a failed write in place, the old file is
// whole. A file-size limit makes the write fail (SIGXFSZ is ignored from the first call).
ReplaceResult replace_file(const std::string& path, const ContentWriter& write,
                           const ReplaceOptions& options = {});

// Copies the bytes of `from` to a new file `to` of the given mode, synced; false (and no `to`
// left) on failure.
bool copy_file(const std::string& from, const std::string& to, mode_t mode);

} // namespace vx::files
