/*
 * Decides where the sockets of bus servers live and turns the names in that directory back into a
 * list of running instances. The usual directory is tried first, then a fallback whose path is
 * kept in a note file; find() and lock_start() both build on that choice. No state is held in
 * memory: programs coordinate through socket names, the note file and flock() locks, so name
 * building and parsing must stay exact inverses.
 */
#include "platform/bus/instances.h"

#include "platform/files/fd_io.h"
#include "platform/paths/paths.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vx::bus {

namespace {
constexpr std::size_t kMaxClassName = 64;

bool parse_number(std::string_view text, std::uint64_t& out) {
    // Twenty digits hold the largest 64-bit value; from_chars still refuses a 20-digit number that
    // overflows. Comparing `end` refuses trailing characters, so "12a" fails.
    if (text.empty() || text.size() > 20) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool process_exists(int pid) {
    // Signal 0 delivers nothing and only tests the pid. EPERM still means that the process exists,
    // so ESRCH alone counts as gone.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}
} // namespace

bool usable_dir(const std::string& dir) {
    // lstat() looks at the name itself, so a symbolic link to a directory fails S_ISDIR.
    struct stat st {};
    return !dir.empty() && ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid();
}

namespace {
// The longest socket name the programs make in the directory, "<class>.<pid>.<started>.new",
// for class names of up to 20 characters (the longest in use, VoDiffViewerClass, has 17).
constexpr std::size_t kLongestSocketName = 20 + 1 + 10 + 1 + 20 + 4;

bool fits_socket_address(const std::string& dir) {
    // With Linux's 108-byte sun_path and 56 bytes for the name, `dir` may have up to 50
    // characters: 50 + 1 + 56 = 107, which leaves one byte for the terminating zero.
    return dir.size() + 1 + kLongestSocketName < sizeof(sockaddr_un::sun_path);
}

// A private directory of ours: not a link, our own, nobody else may enter.
bool private_dir(const std::string& dir) {
    struct stat st {};
    if (!usable_dir(dir) || ::lstat(dir.c_str(), &st) != 0) return false;
    // A mode such as 0755 has bits in common with 0077 and is narrowed to 0700; a directory that
    // cannot be narrowed is refused.
    return (st.st_mode & 0077) == 0 || ::chmod(dir.c_str(), 0700) == 0;
}

// The usual place, or "" with the reason.
std::string usual_bus_dir(std::string* why) {
    std::string base = paths::temp_dir();
    if (base.empty()) {
        if (why) *why = "the per-user temporary directory is missing or not this user's own";
        return {};
    }
    // The result of mkdir() is not needed: the directory usually exists already, and private_dir()
    // judges whatever is there.
    std::string dir = paths::join(base, "bus");
    ::mkdir(dir.c_str(), 0700);
    if (!private_dir(dir)) {
        if (why) *why = dir + " is not a directory of this user's own";
        return {};
    }
    if (!fits_socket_address(dir)) {
        if (why) *why = dir + " is too long for a socket address";
        return {};
    }
    return dir;
}

std::string system_temp() {
    const char* t = std::getenv("TMPDIR");
    std::string tmp = t && *t ? t : "/tmp";
    // mkdtemp() replaces the six X's in place, so the length tested here is that of the final
    // path.
    return fits_socket_address(paths::join(tmp, "vorelix-bus-XXXXXX")) ? tmp : "/tmp";
}

// The fallback directory named in the configuration directory, made on first use. The file
// is read and written under a lock, so programs starting together agree on one directory.
std::string fallback_bus_dir() {
    std::string config = paths::config_dir();
    if (config.empty()) return {};
    std::string note = paths::join(config, "bus-dir");
    int fd = ::open(note.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return {};
    // A signal can interrupt the wait for the lock, so EINTR starts it again.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    char buf[PATH_MAX];
    ssize_t n = files::read_full(fd, buf, sizeof buf - 1);
    std::string dir = n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    while (!dir.empty() && (dir.back() == '\n' || dir.back() == '\r'))
        dir.pop_back();
    // The noted path is checked anew on each call, since the directory may have been removed or
    // changed since it was written. An empty note, as on first use, takes the same branch.
    if (dir.empty() || dir.front() != '/' || !private_dir(dir) || !fits_socket_address(dir)) {
        std::string made = paths::join(system_temp(), "vorelix-bus-XXXXXX");
        dir = ::mkdtemp(made.data()) ? made : std::string();
        // Reading moved the file offset, so the file is emptied and rewound before the new path is
        // written. If that fails, the result is empty: other programs could not learn of this
        // directory.
        if (!dir.empty() && (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0 ||
                             !files::write_all(fd, dir + "\n")))
            dir.clear();
    }
    ::close(fd); // drops the lock
    return dir;
}
} // namespace

std::string bus_dir() {
    std::string dir = usual_bus_dir(nullptr);
    return dir.empty() ? fallback_bus_dir() : dir;
}

std::string bus_dir_problem() {
    std::string why;
    // Asking for the reason also runs the fallback, so this call may create the fallback directory
    // and its note.
    if (!usual_bus_dir(&why).empty()) return {};
    std::string fallback = fallback_bus_dir();
    if (fallback.empty())
        return "no bus directory: " + why + "; other programs cannot reach this one";
    return "bus directory: " + why + "; using " + fallback;
}

int lock_start(std::string_view class_name, std::chrono::milliseconds limit) {
    std::string dir = bus_dir();
    if (dir.empty() || !valid_class_name(class_name)) return -1;
    std::string path = paths::join(dir, std::string(class_name) + ".start");
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    auto until = std::chrono::steady_clock::now() + limit;
    // flock() has no timeout of its own, so a non-blocking attempt is repeated every 20 ms. The
    // deadline is looked at only after a failed attempt, so a free lock is obtained even with a
    // limit of 0.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() > until) {
            ::close(fd);
            return -1;
        }
        ::usleep(20000);
    }
    // The open descriptor is the lock, and the caller owns it.
    return fd;
}

bool valid_class_name(std::string_view class_name) {
    if (class_name.empty() || class_name.size() > kMaxClassName) return false;
    // Leaving out '.' keeps the fields of a socket name separable, and leaving out '/' keeps the
    // file inside the bus directory.
    return std::all_of(class_name.begin(), class_name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

std::string instance_file_name(std::string_view class_name, int pid, std::uint64_t started) {
    return std::string(class_name) + "." + std::to_string(pid) + "." + std::to_string(started);
}

bool parse_instance_file_name(std::string_view file_name, Instance& out) {
    // Fields are split from the right: "Foo.12.99" has its dots at 6 and 3, giving class "Foo",
    // pid 12 and start 99. A server's temporary "Foo.12.99.new" is refused because "new" is no
    // number.
    std::size_t last = file_name.rfind('.');
    if (last == std::string_view::npos || last == 0) return false;
    std::size_t mid = file_name.rfind('.', last - 1);
    if (mid == std::string_view::npos) return false;
    std::string_view class_name = file_name.substr(0, mid);
    std::uint64_t pid = 0, started = 0;
    // Pid 0 is refused because kill() would take it for the caller's process group, and the upper
    // bound keeps the cast to int exact. `out` is written only after all checks pass.
    if (!valid_class_name(class_name) ||
        !parse_number(file_name.substr(mid + 1, last - mid - 1), pid) || pid == 0 ||
        pid > 0x7fffffff || !parse_number(file_name.substr(last + 1), started))
        return false;
    out.class_name = std::string(class_name);
    out.pid = static_cast<int>(pid);
    out.started = started;
    return true;
}

std::vector<Instance> find(std::string_view class_name, const std::string& dir_arg) {
    std::vector<Instance> found;
    if (!valid_class_name(class_name)) return found;
    std::string dir = dir_arg.empty() ? bus_dir() : dir_arg;
    if (!usable_dir(dir)) return found;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return found;
    while (dirent* e = ::readdir(d)) {
        Instance inst;
        if (!parse_instance_file_name(e->d_name, inst) || inst.class_name != class_name) continue;
        inst.path = paths::join(dir, e->d_name);
        struct stat st {};
        // The type and owner are checked before the process test, so a file that merely has a
        // matching name is never unlinked.
        if (::lstat(inst.path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (!process_exists(inst.pid)) {
            ::unlink(inst.path.c_str()); // left by a process that has ended
            continue;
        }
        found.push_back(std::move(inst));
    }
    ::closedir(d);
    // readdir() gives no useful order; equal start times fall back to the pid so that the order is
    // still definite.
    std::sort(found.begin(), found.end(), [](const Instance& a, const Instance& b) {
        return a.started != b.started ? a.started < b.started : a.pid < b.pid;
    });
    return found;
}

} // namespace vx::bus
