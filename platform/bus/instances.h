// Where bus servers listen, and finding the running instances of a window class.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::bus {

// One listening server: a socket "<class>.<pid>.<started>" in the bus directory.
struct Instance {
    std::string class_name;
    int pid = 0;
    std::uint64_t started =
        0;            // nanoseconds since the epoch when the server began; orders instances
    std::string path; // the socket's full path
};

// "<paths::temp_dir()>/bus", created with mode 0700 when missing and put back to 0700 when
// it is wider. When that cannot be used (no safe per-user temporary directory: a link, not a
// directory, or another user's; or a path too long for a socket address) the bus goes to a
// directory of our own made under the system temporary directory, named in the file
// "bus-dir" of the configuration directory so that every program of this user meets there.
// Empty only when neither can be had.
std::string bus_dir();

// Why bus_dir() is not the usual place (for a line on stderr at start); "" when it is.
std::string bus_dir_problem();

// True when `dir` is a directory (not a link to one) owned by this process's user.
bool usable_dir(const std::string& dir);

// Serialises the starts of one class's programs: taken before looking for a running
// instance and given up (close the descriptor) once this one listens, so of two programs
// started together exactly one becomes the server and the other finds it. Waits at most
// `limit`; -1 when the lock could not be had (the caller goes on without it).
int lock_start(std::string_view class_name, std::chrono::milliseconds limit);

// Window class names are 1 to 64 letters, digits, '_' or '-' (they become file names).
bool valid_class_name(std::string_view class_name);

// The socket file name for an instance, and its inverse (false for any other name).
std::string instance_file_name(std::string_view class_name, int pid, std::uint64_t started);
bool parse_instance_file_name(std::string_view file_name, Instance& out);

// The running instances of `class_name` in `dir` (bus_dir() when empty), oldest first.
// Only sockets owned by this user count. A socket left by a process that no longer exists
// is removed on the way. Empty when there is none or the directory is unusable.
std::vector<Instance> find(std::string_view class_name, const std::string& dir = {});

} // namespace vx::bus
