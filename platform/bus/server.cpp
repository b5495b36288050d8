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
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/timerfd.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace vx::bus {

namespace {
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr std::size_t kMaxConnections = 64;
constexpr int kListenBacklog = 16;
constexpr std::uint64_t kListenerId = 0; // epoll tags of the server's own descriptors
constexpr std::uint64_t kMoreId = 1;
constexpr std::uint64_t kTimerId = 2;
// What one connection may hold unread: a whole frame of the largest size and one read.
constexpr std::size_t kMaxBuffered = wire::kHeaderSize + wire::kMaxBody + kReadChunk;
// Posted messages waiting in the bus for the class, and of those the ones one connection
// may have put there; more are refused (not queued).
constexpr std::size_t kMaxQueuedPosts = 1024;
constexpr std::size_t kMaxPostsPerConnection = 256;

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

// Fair service: each turn (handle_ready) reads what every connection has sent and then
// handles at most one request per connection, so a client that sends without pause cannot
// starve the others or the screen; when requests are left over, an eventfd in the epoll set
// keeps watch_fd() readable for the next turn. Replies are written without blocking: what
// the socket does not take waits in the connection's output, and the connection's requests
// wait until it is written. A connection whose request runs, whose reply waits, or that
// holds kMaxBuffered bytes is not read (nor watched for input) meanwhile.
struct Server::Impl {
    struct Connection {
        int fd = -1;
        wire::FrameReader reader;
        std::string out;          // reply bytes the socket has not taken yet
        bool running = false;     // its request's handler runs (and may pump)
        bool eof = false;         // the peer closed its side
        std::size_t posts = 0;    // its posts that may still wait in the bus
        std::uint32_t events = 0; // what epoll watches for it now
        io::Clock::time_point last_activity;
    };

    LocalBus* bus = nullptr;
    Instance self;
    int owner_pid = 0; // a forked child never removes its parent's socket
    int listen_fd = -1;
    int epoll_fd = -1;
    int more_fd = -1;  // eventfd: requests are left for the next turn
    int timer_fd = -1; // timerfd: idle connections are looked at
    std::chrono::milliseconds write_timeout{5000};
    std::chrono::milliseconds idle_timeout{30000};
    RequestRunner runner;
    std::uint64_t next_id = 3;
    // Keyed by a tag that is never reused, so a stale epoll event cannot reach a newer
    // connection that happens to get the same descriptor.
    std::map<std::uint64_t, std::shared_ptr<Connection>> connections;

    ~Impl() {
        for (auto& [id, c] : connections)
            ::close(c->fd);
        for (int fd : {epoll_fd, listen_fd, more_fd, timer_fd})
            if (fd >= 0) ::close(fd);
        if (owner_pid == ::getpid() && !self.path.empty()) ::unlink(self.path.c_str());
    }

    bool watch(int fd, std::uint64_t id, std::uint32_t events = EPOLLIN) {
        epoll_event ev{};
        ev.events = events;
        ev.data.u64 = id;
        return ::epoll_ctl(epoll_fd, EPOLL_CTL_ADD, fd, &ev) == 0;
    }

    // Watches for input when the connection may be read, for output while a reply waits,
    // and not at all otherwise (epoll reports a hang-up even for no events, so a connection
    // that is not to be served is taken out of the set).
    void rewatch(std::uint64_t id, Connection& c) {
        std::uint32_t want = 0;
        if (!c.running && c.out.empty() && !c.eof && c.reader.buffered() < kMaxBuffered)
            want |= EPOLLIN;
        if (!c.running && !c.out.empty()) want |= EPOLLOUT;
        if (want == c.events) return;
        epoll_event ev{};
        ev.events = want;
        ev.data.u64 = id;
        int op = want == 0 ? EPOLL_CTL_DEL : c.events == 0 ? EPOLL_CTL_ADD : EPOLL_CTL_MOD;
        ::epoll_ctl(epoll_fd, op, c.fd, &ev);
        c.events = want;
    }

    void drop(std::uint64_t id) {
        auto it = connections.find(id);
        if (it == connections.end()) return;
        if (it->second->events) ::epoll_ctl(epoll_fd, EPOLL_CTL_DEL, it->second->fd, nullptr);
        ::close(it->second->fd);
        it->second->fd = -1;
        connections.erase(it);
    }

    // Room for one more: the connection idle longest gives way, so idle clients can never
    // lock everyone out. False when every connection is busy.
    bool make_room() {
        if (connections.size() < kMaxConnections) return true;
        std::uint64_t oldest = 0;
        io::Clock::time_point when = io::Clock::time_point::max();
        for (auto& [id, c] : connections)
            if (!c->running && c->out.empty() && c->last_activity < when) {
                when = c->last_activity;
                oldest = id;
            }
        if (!oldest) return false;
        drop(oldest);
        return true;
    }

    void accept_waiting() {
        for (;;) {
            int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
            if (fd < 0) {
                if (errno == EINTR) continue;
                return; // EAGAIN, or a transient error: the next round tries again
            }
            uid_t uid = 0;
            if (!io::peer_uid(fd, uid) || uid != ::geteuid() || !make_room()) {
                ::close(fd); // another user's process never gets a byte read or written
                continue;
            }
            auto c = std::make_shared<Connection>();
            c->fd = fd;
            c->events = EPOLLIN;
            c->last_activity = io::Clock::now();
            std::uint64_t id = next_id++;
            if (!watch(fd, id)) {
                ::close(fd);
                continue;
            }
            connections.emplace(id, std::move(c));
            arm_timer();
        }
    }

    // Reads what the socket holds, up to the connection's bound; false when it must close.
    bool read_in(Connection& c) {
        char buf[kReadChunk];
        while (!c.eof && c.reader.buffered() < kMaxBuffered) {
            ssize_t n = ::recv(c.fd, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            if (n < 0) return false;
            if (n == 0) {
                c.eof = true; // requests already in are still answered
                return true;
            }
            c.last_activity = io::Clock::now();
            c.reader.feed(std::string_view(buf, static_cast<std::size_t>(n)));
        }
        return true;
    }

    // Writes what waits without blocking; false when the connection must close.
    bool flush(Connection& c) {
        while (!c.out.empty()) {
            ssize_t n = ::send(c.fd, c.out.data(), c.out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                c.out.erase(0, static_cast<std::size_t>(n));
                c.last_activity = io::Clock::now();
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            return false;
        }
        return true;
    }

    // Handles the connection's next complete request, if any. False when it must close.
    bool serve_one(std::uint64_t id, const std::shared_ptr<Connection>& c, std::size_t& handled) {
        if (c->running || !c->out.empty()) return true;
        wire::Frame frame;
        wire::FrameReader::Status s = c->reader.next(frame);
        if (s == wire::FrameReader::Status::NeedMore) return !c->eof;
        if (s == wire::FrameReader::Status::Bad) return false;
        if (frame.kind != wire::Kind::Send && frame.kind != wire::Kind::Post) return false;
        std::optional<Message> m = wire::decode_message(frame.body);
        if (!m) return false;
        ++handled;
        if (frame.kind == wire::Kind::Post) {
            // The bus does not say whose posts it has run; once none waits, none is anyone's.
            if (bus->pending(self.class_name) == 0)
                for (auto& [other_id, other] : connections)
                    other->posts = 0;
            bool queued = bus->pending(self.class_name) < kMaxQueuedPosts &&
                          c->posts < kMaxPostsPerConnection &&
                          bus->post(self.class_name, std::move(*m));
            if (queued) ++c->posts;
            c->out = wire::encode_queued(frame.sequence, queued);
        } else {
            // Out of the epoll set while the handler runs: a handler that pumps must not read
            // this connection again before its reply is written.
            c->running = true;
            rewatch(id, *c);
            auto run = [&] {
                std::optional<Reply> r = bus->send(self.class_name, *m);
                return r ? std::move(*r) : Reply{};
            };
            Reply reply = runner ? runner(run) : run();
            c->running = false;
            if (c->fd < 0) return true; // dropped meanwhile
            limit_out(reply, m->out_size);
            std::optional<std::string> encoded = wire::encode_reply(frame.sequence, reply);
            if (!encoded) return false;
            c->out = std::move(*encoded);
        }
        return flush(*c);
    }

    // A connection with a request ready to be handled (or, at its end, to be closed).
    static bool has_work(const Connection& c) {
        if (c.running || !c.out.empty()) return false;
        return c.eof || c.reader.buffered() >= wire::kHeaderSize;
    }

    void signal_more(bool more) {
        std::uint64_t v = 0;
        if (more) {
            v = 1;
            (void)!::write(more_fd, &v, sizeof v);
        } else {
            (void)!::read(more_fd, &v, sizeof v); // non-blocking: clears the count
        }
    }

    void arm_timer() {
        itimerspec t{};
        if (!connections.empty()) {
            auto half = std::chrono::duration_cast<std::chrono::nanoseconds>(idle_timeout / 2);
            if (half.count() < 1000000) half = std::chrono::milliseconds(1);
            t.it_value.tv_sec = static_cast<time_t>(half.count() / 1000000000);
            t.it_value.tv_nsec = static_cast<long>(half.count() % 1000000000);
        }
        ::timerfd_settime(timer_fd, 0, &t, nullptr);
    }

    // Closes connections that have done nothing for the idle timeout, and the ones whose
    // reply has waited unread longer than the write timeout.
    void reap_idle() {
        std::uint64_t ticks = 0;
        (void)!::read(timer_fd, &ticks, sizeof ticks);
        auto now = io::Clock::now();
        std::vector<std::uint64_t> idle;
        for (auto& [id, c] : connections) {
            if (c->running) continue;
            auto quiet = now - c->last_activity;
            if ((c->out.empty() && quiet >= idle_timeout) ||
                (!c->out.empty() && quiet >= write_timeout))
                idle.push_back(id);
        }
        for (std::uint64_t id : idle)
            drop(id);
        arm_timer();
    }

    std::size_t turn() {
        std::size_t handled = 0;
        signal_more(false);
        epoll_event events[64];
        int n = ::epoll_wait(epoll_fd, events, 64, 0);
        for (int i = 0; i < n; ++i) {
            std::uint64_t id = events[i].data.u64;
            if (id == kListenerId) {
                accept_waiting();
                continue;
            }
            if (id == kTimerId) {
                reap_idle();
                continue;
            }
            if (id == kMoreId) continue;
            auto it = connections.find(id);
            if (it == connections.end()) continue;
            std::shared_ptr<Connection> c = it->second;
            bool ok = true;
            if (!c->out.empty() && (events[i].events & (EPOLLOUT | EPOLLHUP | EPOLLERR)))
                ok = flush(*c);
            if (ok && (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) && !c->running)
                ok = read_in(*c);
            if (!ok && !c->running) drop(id);
        }
        // One request per connection, in the order they connected.
        std::vector<std::pair<std::uint64_t, std::shared_ptr<Connection>>> list(connections.begin(),
                                                                                connections.end());
        for (auto& [id, c] : list) {
            if (c->fd < 0 || !has_work(*c)) continue;
            if (!serve_one(id, c, handled)) {
                drop(id);
                continue;
            }
            if (c->fd >= 0) rewatch(id, *c);
        }
        bool more = false;
        for (auto& [id, c] : connections) {
            // Input read up to the bound and left there waits for its turn, not for epoll.
            if (!c->running && c->out.empty() && c->reader.buffered() >= kMaxBuffered)
                (void)read_in(*c);
            more |= has_work(*c);
            rewatch(id, *c);
        }
        if (more) signal_more(true);
        return handled;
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
    impl->more_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    impl->timer_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    if (impl->epoll_fd < 0 || impl->more_fd < 0 || impl->timer_fd < 0 ||
        !impl->watch(impl->listen_fd, kListenerId) || !impl->watch(impl->more_fd, kMoreId) ||
        !impl->watch(impl->timer_fd, kTimerId))
        return nullptr;
    return std::unique_ptr<Server>(new Server(std::move(impl)));
}

int Server::watch_fd() const {
    return impl_->epoll_fd;
}

std::size_t Server::handle_ready() {
    return impl_->turn();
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

void Server::set_idle_timeout(std::chrono::milliseconds timeout) {
    impl_->idle_timeout = timeout;
    impl_->arm_timer();
}

void Server::set_request_runner(RequestRunner runner) {
    impl_->runner = std::move(runner);
}

} // namespace vx::bus
