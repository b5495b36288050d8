// Window messages inside one process: a registry of window classes, send and post.
#pragma once

#include "platform/bus/message.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vx::bus {

// What a window class does with a message. The value it returns is the reply to a send;
// for a posted message the reply is dropped.
using Handler = std::function<Reply(const Message&)>;

// The windows of one process and their queue of posted messages. Single-threaded: every
// call comes from the thread that runs the user interface, and handlers run on it.
//
// Handlers may be re-entered: a handler may send (its own class included), post, register
// or unregister windows, and run dispatch_pending() itself (a wait that keeps the user
// interface working does). A handler that is unregistered while it runs finishes its call.
class LocalBus {
  public:
    LocalBus();
    ~LocalBus();
    LocalBus(const LocalBus&) = delete;
    LocalBus& operator=(const LocalBus&) = delete;

    // Registers the window of `class_name`. False (and nothing changes) when the class is
    // already registered or the name is empty.
    bool register_window(const std::string& class_name, Handler handler);

    // Removes the window and every message still queued for it. False when it was unknown.
    bool unregister_window(const std::string& class_name);

    bool has_window(std::string_view class_name) const;

    // Runs the window's handler now and returns its reply, with the out-texts limited to
    // the message's out_size (see limit_out). nullopt when no such window is registered.
    std::optional<Reply> send(std::string_view class_name, const Message& message);

    // Queues the message for the window; it runs at the next dispatch. False (nothing
    // queued) when no such window is registered.
    bool post(std::string_view class_name, Message message);

    // Runs queued messages in the order they were posted, until none is waiting, including
    // those posted meanwhile. With a class name, only that window's messages run and the
    // others keep their places. Returns how many ran. Safe to call from inside a handler:
    // the inner call goes on where the outer one stood, so no message runs twice.
    std::size_t dispatch_pending(std::string_view class_name = {});

    // Messages waiting (for one window, or for all).
    std::size_t pending(std::string_view class_name = {}) const;

    // An eventfd that is readable exactly while messages wait: the user interface watches it
    // (a socket notifier) and calls dispatch_pending() when it fires. -1 when the system
    // gave no eventfd; the callback below still works then.
    int notify_fd() const { return event_fd_; }

    // Called whenever a post makes the queue go from empty to waiting (nullptr: none). It
    // must not dispatch from inside the call; it should schedule a dispatch.
    void set_notify(std::function<void()> callback) { notify_ = std::move(callback); }

  private:
    struct Queued {
        std::string class_name;
        Message message;
    };
    void signal_waiting();
    void clear_waiting();

    std::map<std::string, std::shared_ptr<Handler>, std::less<>> windows_;
    std::deque<Queued> queue_; // in posting order
    int event_fd_ = -1;
    bool signalled_ = false; // invariant: true exactly when event_fd_ holds a count
    std::function<void()> notify_;
};

// The process's own bus, shared by the user interface and everything loaded into it.
LocalBus& local_bus();

} // namespace vx::bus
