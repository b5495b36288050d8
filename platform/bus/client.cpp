/*
 * Carries messages to a bus server in another process over a Unix stream socket, one request at a
 * time. connect yields a Client only for a peer with the same user id and makes its socket
 * non-blocking; send and post then encode a message under a fresh sequence number and pass it to
 * exchange, which writes it and waits for the one matching frame. All waiting within a call counts
 * against one deadline. When exchange fails or an answer does not decode, the descriptor is closed
 * and becomes -1, which later calls test first.
 */
#include "platform/bus/client.h"

#include "platform/bus/frame.h"
#include "platform/bus/socket_io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace vx::bus {

std::optional<Client> Client::connect(const std::string& path, std::chrono::milliseconds timeout) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, which the copy below includes; a longer
    // one is refused rather than cut, as a cut path would name another socket.
    if (path.empty() || path.size() >= sizeof addr.sun_path) return std::nullopt;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;
    // A blocking connect waits for room in a full backlog at most this long.
    timeval tv{};
    // 1500 ms becomes 1 s and 500000 µs. For this socket option a zero time means no limit at all.
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
    int rc;
    do {
        rc = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // close may overwrite errno, so the reason is saved first.
        int err = errno;
        ::close(fd);
        // Only a refused connection shows that the listener is gone; a timeout may just mean a
        // busy server, whose socket must stay. lstat does not follow a symbolic link, so a link at
        // this path is left alone.
        struct stat st {};
        if (err == ECONNREFUSED && ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
            st.st_uid == ::geteuid())
            ::unlink(path.c_str()); // nobody listens there any more
        return std::nullopt;
    }
    uid_t uid = 0;
    if (!io::peer_uid(fd, uid) || uid != ::geteuid() ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    return Client(fd, io::peer_pid(fd), timeout);
}

std::optional<Client> Client::connect(const Instance& instance, std::chrono::milliseconds timeout) {
    return connect(instance.path, timeout);
}

std::optional<Client> Client::connect_oldest(std::string_view class_name, const std::string& dir,
                                             std::chrono::milliseconds timeout) {
    // Takes the first instance that connects, so the order in which find lists them decides which
    // one counts as oldest.
    for (const Instance& inst : find(class_name, dir))
        if (std::optional<Client> c = connect(inst, timeout)) return c;
    return std::nullopt;
}

Client::Client(Client&& other) noexcept
    : fd_(other.fd_), server_pid_(other.server_pid_), timeout_(other.timeout_),
      sequence_(other.sequence_) {
    // Leaves the source without a descriptor, or its destructor would close the one now used here.
    other.fd_ = -1;
}

Client& Client::operator=(Client&& other) noexcept {
    // Without this test a self-move would close its own descriptor.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        server_pid_ = other.server_pid_;
        timeout_ = other.timeout_;
        sequence_ = other.sequence_;
        other.fd_ = -1;
    }
    return *this;
}

Client::~Client() {
    close();
}

void Client::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

bool Client::exchange(const std::string& request, std::uint32_t sequence, int expected_kind,
                      std::string& body) {
    // Fixed once, so an answer that trickles in piece by piece cannot extend the wait.
    const io::Clock::time_point deadline = io::Clock::now() + timeout_;
    if (!io::write_all(fd_, request, deadline)) {
        close();
        return false;
    }
    wire::FrameReader reader;
    char buf[64 * 1024];
    for (;;) {
        wire::Frame frame;
        wire::FrameReader::Status s = reader.next(frame);
        if (s == wire::FrameReader::Status::Frame) {
            // One request has one answer, so another kind, another number or any bytes left over
            // mean the stream is out of step, and the connection is given up.
            if (static_cast<int>(frame.kind) != expected_kind || frame.sequence != sequence ||
                reader.buffered() != 0)
                break;
            body = std::move(frame.body);
            return true;
        }
        if (s == wire::FrameReader::Status::Bad || !io::wait_readable(fd_, deadline)) break;
        ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
        // Nothing was read; the next round waits again under the same deadline.
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) break; // the server ended or failed
        reader.feed(std::string_view(buf, static_cast<std::size_t>(n)));
    }
    close();
    return false;
}

std::optional<Reply> Client::send(const Message& message) {
    if (fd_ < 0) return std::nullopt;
    std::uint32_t seq = ++sequence_;
    std::optional<std::string> request = wire::encode_message(wire::Kind::Send, seq, message);
    std::string body;
    // A message that cannot be encoded stops here before exchange runs, so the connection stays
    // open.
    if (!request || !exchange(*request, seq, static_cast<int>(wire::Kind::Reply), body))
        return std::nullopt;
    std::optional<Reply> reply = wire::decode_reply(body);
    if (!reply) {
        close();
        return std::nullopt;
    }
    limit_out(*reply, message.out_size); // whatever the server did, never more than offered
    return reply;
}

bool Client::post(const Message& message) {
    if (fd_ < 0) return false;
    std::uint32_t seq = ++sequence_;
    std::optional<std::string> request = wire::encode_message(wire::Kind::Post, seq, message);
    std::string body;
    if (!request || !exchange(*request, seq, static_cast<int>(wire::Kind::Queued), body))
        return false;
    std::optional<bool> queued = wire::decode_queued(body);
    if (!queued) close();
    return queued.value_or(false);
}

} // namespace vx::bus
