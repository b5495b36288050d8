#include "platform/bus/server.h"

#include "platform/bus/frame.h"
#include "platform/bus/socket_io.h"
#include "platform/paths/paths.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vx::bus {

namespace {
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kMaxConnections = 64;
constexpr int kListenBacklog = 16;
constexpr std::uint64_t kListenerId = 0; // epoll tag of the listening socket

// Nanoseconds since the epoch, strictly increasing within this process, so two servers of
// one process still sort in the order they were opened.
std::uint64_t start_stamp() {
    static std::uint64_t last = 0;
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    std::uint64_t now = static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u +
                        static_cast<std::uint64_t>(ts.tv_nsec);
    last = now > last ? now : last + 1;
    return last;
}
} // namespace

struct Server::Impl {
    struct Connection {
        int fd = -1;
        wire::FrameReader reader;
    };

    LocalBus* bus = nullptr;
    Instance self;
    int owner_pid = 0; // a forked child never removes its parent's socket
    int listen_fd = -1;
    int epoll_fd = -1;
    std::chrono::milliseconds write_timeout{5000};
    std::uint64_t next_id = 1;
    // Keyed by a tag that is never reused, so a stale epoll event cannot reach a newer
    // connection that happens to get the same descriptor.
    std::map<std::uint64_t, std::shared_ptr<Connection>> connections;

    ~Impl() {
        for (auto& [id, c] : connections)
            ::close(c->fd);
        if (epoll_fd >= 0) ::close(epoll_fd);
        if (listen_fd >= 0) ::close(listen_fd);
        if (owner_pid == ::getpid() && !self.path.empty()) ::unlink(self.path.c_str());
    }

    bool watch(int fd, std::uint64_t id) {
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = id;
        return ::epoll_ctl(epoll_fd, EPOLL_CTL_ADD, fd, &ev) == 0;
    }

    void unwatch(int fd) { ::epoll_ctl(epoll_fd, EPOLL_CTL_DEL, fd, nullptr); }

    void drop(std::uint64_t id) {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        unwatch(it->second->fd);
        ::close(it->second->fd);
        it->second->fd = -1;
        connections.erase(it);
    }

    void accept_waiting() {
        for (;;) {
            int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR) continue;
                return; // EAGAIN, or a transient error: the next round tries again
            }
            uid_t uid = 0;
            if (!io::peer_uid(fd, uid) || uid != ::geteuid() ||
                connections.size() >= kMaxConnections) {
                ::close(fd); // another user's process never gets a byte read or written
                continue;
            }
            auto c = std::make_shared<Connection>();
            c->fd = fd;
            std::uint64_t id = next_id++;
            if (!watch(fd, id)) {
                ::close(fd);
                continue;
            }
            connections.emplace(id, std::move(c));
        }
    }

    // Handles one frame; false when the connection must close.
    bool handle_frame(std::uint64_t id, Connection& c, wire::Frame& frame, std::size_t& handled) {
        if (frame.kind != wire::Kind::Send && frame.kind != wire::Kind::Post) return false;
        std::optional<Message> m = wire::decode_message(frame.body);
        if (!m) return false;
        std::string answer;
        ++handled;
        if (frame.kind == wire::Kind::Post) {
            answer = wire::encode_queued(frame.sequence, bus->post(self.class_name, std::move(*m)));
        } else {
            // Out of the epoll set while the handler runs: a handler that pumps must not read
            // this connection again before its reply is written.
            unwatch(c.fd);
            std::optional<Reply> r = bus->send(self.class_name, *m);
            Reply reply = r ? std::move(*r) : Reply{};
            limit_out(reply, m->out_size);
            std::optional<std::string> encoded = wire::encode_reply(frame.sequence, reply);
            if (!encoded || !watch(c.fd, id)) return false;
            answer = std::move(*encoded);
        }
        return io::write_all(c.fd, answer, io::Clock::now() + write_timeout);
    }

    // Reads what the connection has sent and answers every complete request.
    void serve(std::uint64_t id, std::size_t& handled) {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        std::shared_ptr<Connection> c = it->second;
        char buf[kReadChunk];
        for (;;) {
            ssize_t n = ::recv(c->fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) {
                drop(id); // the peer closed, or an error
                return;
            }
            c->reader.feed(std::string_view(buf, static_cast<std::size_t>(n)));
            for (;;) {
                wire::Frame frame;
                wire::FrameReader::Status s = c->reader.next(frame);
                if (s == wire::FrameReader::Status::NeedMore) break;
                if (s == wire::FrameReader::Status::Bad || !handle_frame(id, *c, frame, handled)) {
                    drop(id);
                    return;
                }
            }
        }
    }
};

Server::Server(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Server::~Server() = default;

std::unique_ptr<Server> Server::open(LocalBus& bus, const std::string& class_name,
                                     const std::string& dir_arg) {
    if (!valid_class_name(class_name)) return nullptr;
    std::string dir = dir_arg.empty() ? bus_dir() : dir_arg;
    if (!usable_dir(dir)) return nullptr;
    find(class_name, dir); // removes the sockets of ended processes

    auto impl = std::make_unique<Impl>();
    impl->bus = &bus;
    impl->self.class_name = class_name;
    impl->self.pid = ::getpid();
    impl->self.started = start_stamp();
    std::string path =
        paths::join(dir, instance_file_name(class_name, impl->self.pid, impl->self.started));
    // Bound and made listening under a name no client looks for, then renamed into place:
    // a client never meets a live server's socket that refuses, which it would take for a
    // stale one and remove.
    std::string pending = path + ".new";
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (pending.size() >= sizeof addr.sun_path) return nullptr;
    std::memcpy(addr.sun_path, pending.c_str(), pending.size() + 1);

    impl->listen_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (impl->listen_fd < 0) return nullptr;
    ::unlink(pending.c_str()); // only a dead process of this pid can have left this name
    if (::bind(impl->listen_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return nullptr;
    if (::chmod(pending.c_str(), 0600) != 0 || ::listen(impl->listen_fd, kListenBacklog) != 0 ||
        ::rename(pending.c_str(), path.c_str()) != 0) {
        ::unlink(pending.c_str());
        return nullptr;
    }
    impl->self.path = path;
    impl->owner_pid = ::getpid();
    impl->epoll_fd = ::epoll_create1(EPOLL_CLOEXEC);
    if (impl->epoll_fd < 0 || !impl->watch(impl->listen_fd, kListenerId)) return nullptr;
    return std::unique_ptr<Server>(new Server(std::move(impl)));
}

int Server::watch_fd() const {
    return impl_->epoll_fd;
}

std::size_t Server::handle_ready() {
    std::size_t handled = 0;
    epoll_event events[32];
    int n = ::epoll_wait(impl_->epoll_fd, events, 32, 0);
    for (int i = 0; i < n; ++i) {
        if (events[i].data.u64 == kListenerId)
            impl_->accept_waiting();
        else
            impl_->serve(events[i].data.u64, handled);
    }
    return handled;
}

std::size_t Server::serve_for(std::chrono::milliseconds time, const std::function<bool()>& done) {
    std::size_t handled = 0;
    const io::Clock::time_point deadline = io::Clock::now() + time;
    const int notify = impl_->bus->notify_fd();
    for (;;) {
        handled += handle_ready();
        impl_->bus->dispatch_pending(impl_->self.class_name);
        if (done && done()) break;
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - io::Clock::now());
        if (left.count() <= 0) break;
        // Short rounds, so `done` is looked at often even when nothing arrives.
        int wait_ms = left.count() < 20 ? static_cast<int>(left.count()) : 20;
        pollfd p[2] = {{impl_->epoll_fd, POLLIN, 0}, {notify, POLLIN, 0}};
        ::poll(p, notify >= 0 ? 2 : 1, wait_ms);
    }
    return handled;
}

const Instance& Server::instance() const {
    return impl_->self;
}

std::size_t Server::connections() const {
    return impl_->connections.size();
}

void Server::set_write_timeout(std::chrono::milliseconds timeout) {
    impl_->write_timeout = timeout;
}

} // namespace vx::bus
