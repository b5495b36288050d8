// Serving one window class of a LocalBus to other processes of the same user.
#pragma once

#include "platform/bus/instances.h"
#include "platform/bus/local_bus.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace vx::bus {

// A listening Unix-domain socket "<class>.<pid>.<started>" in the bus directory. It runs
// nothing on threads of its own: the owner watches watch_fd() (a socket notifier in the
// user interface) and calls handle_ready(), which runs handlers on the caller's thread.
//
// A sent message runs the class's handler in the bus at once and its reply goes back; a
// posted message is queued in the bus (it runs at the bus's next dispatch_pending()) and the
// client hears whether it was queued. A send to a class no longer registered replies 0.
//
// Connections from another user are closed unread (SO_PEERCRED). A frame with a bad magic,
// version or kind, a length over the limit, or a body that does not decode closes that
// connection; the server goes on serving the others.
//
// Handlers may pump (call handle_ready() again): the connection whose request is running is
// left out until its reply is written. The server must not be destroyed from inside one of
// its own handlers.
//
// No client can stall the others: each handle_ready() handles at most one request per
// connection (watch_fd() stays readable while requests are left), replies are written
// without blocking (a connection's next request waits until its reply is taken), each
// connection holds at most one frame of the largest size unread, posted messages waiting in
// the bus are bounded (in all, and per connection), idle connections are closed, and a new
// connection beyond the limit closes the one idle longest instead of being refused.
class Server {
  public:
    // Listens for `class_name` of `bus` in `dir` (bus_dir() when empty). The directory must
    // pass usable_dir(); the socket is made mode 0600. Stale sockets of the class are removed
    // first. nullptr on failure (bad class name, unusable directory, a path too long for a
    // socket address, a socket error).
    static std::unique_ptr<Server> open(LocalBus& bus, const std::string& class_name,
                                        const std::string& dir = {});
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    // One descriptor (an epoll set) that is readable whenever a client connects or writes.
    int watch_fd() const;

    // Accepts waiting connections and handles every complete request that has arrived,
    // without blocking for more. Returns how many requests were handled.
    std::size_t handle_ready();

    // A loop for programs without an event loop of their own, and for tests: handles
    // requests and dispatches the class's posted messages until `time` has passed or
    // `done` (when given) returns true. Returns how many requests were handled.
    std::size_t serve_for(std::chrono::milliseconds time, const std::function<bool()>& done = {});

    const Instance& instance() const;
    // Open client connections (for tests).
    std::size_t connections() const;

    // How long a reply may wait unread by its client; then the connection is dropped.
    // Default 5 s.
    void set_write_timeout(std::chrono::milliseconds timeout);
    // How long a connection may stay silent with nothing to answer; then it is closed.
    // Default 30 s.
    void set_idle_timeout(std::chrono::milliseconds timeout);

    // Runs every sent request from another process: `run` runs the handler and gives its
    // reply. The owner may answer itself instead, or run it inside a scope of its own.
    using RequestRunner = std::function<Reply(const std::function<Reply()>& run)>;
    void set_request_runner(RequestRunner runner);

  private:
    struct Impl;
    explicit Server(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace vx::bus
