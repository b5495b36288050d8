// Talking to a bus server of another process: connect, send, post.
#pragma once

#include "platform/bus/instances.h"
#include "platform/bus/message.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace vx::bus {

inline constexpr std::chrono::milliseconds kDefaultTimeout{60000};

// One connection to one server. Needs no event loop: every call blocks until its answer,
// the timeout, or the server's end. After a failure on the connection (timeout, a vanished
// server, an answer that does not decode) it is closed and every later call fails at once,
// since a late answer could otherwise be taken for the next one's. A message too large to
// encode fails alone and leaves the connection as it was.
class Client {
  public:
    // Connects to the socket at `path`, waiting at most `timeout`. Refuses (nullopt) a
    // server that runs as another user (SO_PEERCRED). A socket that nobody listens on any
    // more is removed when it is ours.
    static std::optional<Client> connect(const std::string& path,
                                         std::chrono::milliseconds timeout = kDefaultTimeout);
    static std::optional<Client> connect(const Instance& instance,
                                         std::chrono::milliseconds timeout = kDefaultTimeout);
    // The oldest running instance of `class_name` in `dir` (bus_dir() when empty) that
    // accepts the connection; nullopt when none does.
    static std::optional<Client>
    connect_oldest(std::string_view class_name, const std::string& dir = {},
                   std::chrono::milliseconds timeout = kDefaultTimeout);

    Client(Client&& other) noexcept;
    Client& operator=(Client&& other) noexcept;
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;
    ~Client();

    // The limit for each later call, from the first byte written to the answer read.
    void set_timeout(std::chrono::milliseconds timeout) { timeout_ = timeout; }

    // Sends the message and waits for the handler's reply (out-texts at most out_size bytes
    // each). nullopt on failure: a message too large for a frame, the timeout, the server
    // gone.
    std::optional<Reply> send(const Message& message);

    // Posts the message: true when the server queued it for its window, false when the
    // window is not there or on any failure above.
    bool post(const Message& message);

    bool connected() const { return fd_ >= 0; }
    int server_pid() const { return server_pid_; }

  private:
    Client(int fd, int server_pid, std::chrono::milliseconds timeout)
        : fd_(fd), server_pid_(server_pid), timeout_(timeout) {}
    // Writes one request and reads the frame that answers it; false closes the connection.
    bool exchange(const std::string& request, std::uint32_t sequence, int expected_kind,
                  std::string& body);
    void close();

    int fd_ = -1;
    int server_pid_ = 0;
    std::chrono::milliseconds timeout_;
    std::uint32_t sequence_ = 0;
};

} // namespace vx::bus
