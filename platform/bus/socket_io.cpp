/*
 * Moves bytes over a socket and reads its peer's credentials. The waits take one absolute deadline
 * and recompute the time left before every poll, so signals and partial sends can't stretch the
 * total. Sending is tried first and polls only when the socket has no room.
 */
#include "platform/bus/socket_io.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>

namespace vx::bus::io {

namespace {
int remaining_ms(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // A negative timeout would make poll wait forever, so a passed deadline becomes 0, which still
    // checks the descriptor once. Fractions are cut: 0.4 ms left also gives 0.
    if (left.count() <= 0) return 0;
    return left.count() > 0x7fffffff ? 0x7fffffff : static_cast<int>(left.count());
}

bool wait_for(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        pollfd p{fd, events, 0};
        int n = ::poll(&p, 1, remaining_ms(deadline));
        if (n > 0) return true; // errors and hang-ups show in the next read or write
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}
} // namespace

bool write_all(int fd, std::string_view data, Clock::time_point deadline) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n > 0) {
            // A send may take only part: 10 bytes with 4 accepted leaves 6 for the next round.
            data.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_for(fd, POLLOUT, deadline)) return false;
            continue;
        }
        return false;
    }
    return true;
}

bool wait_readable(int fd, Clock::time_point deadline) {
    return wait_for(fd, POLLIN, deadline);
}

bool peer_uid(int fd, uid_t& uid) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred)
        return false;
    uid = cred.uid;
    return true;
}

int peer_pid(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof cred) return 0;
    return cred.pid;
}

} // namespace vx::bus::io
