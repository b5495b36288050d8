// Writing and reading bus sockets against a deadline, shared by server and client.
#pragma once

#include <chrono>
#include <string_view>
#include <sys/types.h>

namespace vx::bus::io {

using Clock = std::chrono::steady_clock;

// Writes all of `data` to a non-blocking socket, waiting for room until `deadline`. False
// on any error, a closed peer (no SIGPIPE is raised) or the deadline.
bool write_all(int fd, std::string_view data, Clock::time_point deadline);

// Waits until `fd` is readable or the deadline passes; false on the deadline or an error.
bool wait_readable(int fd, Clock::time_point deadline);

// The effective uid of the socket's peer (SO_PEERCRED); false when it cannot be learnt.
bool peer_uid(int fd, uid_t& uid);
// The peer's process id; 0 when it cannot be learnt.
int peer_pid(int fd);

} // namespace vx::bus::io
