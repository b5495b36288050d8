/*
 * Delivers messages to handlers registered by class name, either at once through send() or later
 * through one queue shared by all windows. post() appends and raises the eventfd;
 * dispatch_pending() takes messages off and runs them. Code that empties the queue must also call
 * clear_waiting(), or the descriptor would stay readable with nothing to run.
 */
#include "platform/bus/local_bus.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace vx::bus {

LocalBus::LocalBus() {
    event_fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

LocalBus::~LocalBus() {
    if (event_fd_ >= 0) ::close(event_fd_);
}

bool LocalBus::register_window(const std::string& class_name, Handler handler) {
    if (class_name.empty() || !handler || windows_.count(class_name)) return false;
    windows_.emplace(class_name, std::make_shared<Handler>(std::move(handler)));
    return true;
}

bool LocalBus::unregister_window(const std::string& class_name) {
    auto it = windows_.find(class_name);
    if (it == windows_.end()) return false;
    windows_.erase(it);
    // Without this, a window registered later under the same name would receive messages meant for
    // the old one.
    std::erase_if(queue_, [&](const Queued& q) { return q.class_name == class_name; });
    if (queue_.empty()) clear_waiting();
    return true;
}

bool LocalBus::has_window(std::string_view class_name) const {
    return windows_.find(class_name) != windows_.end();
}

std::optional<Reply> LocalBus::send(std::string_view class_name, const Message& message) {
    auto it = windows_.find(class_name);
    if (it == windows_.end()) return std::nullopt;
    // A copy of the pointer keeps the handler alive if it unregisters its own window.
    std::shared_ptr<Handler> handler = it->second;
    Reply reply = (*handler)(message);
    limit_out(reply, message.out_size);
    return reply;
}

bool LocalBus::post(std::string_view class_name, Message message) {
    if (!has_window(class_name)) return false;
    queue_.push_back(Queued{std::string(class_name), std::move(message)});
    signal_waiting();
    // A size of 1 means the queue was empty before this post. The message is already in place when
    // the callback runs, so pending() counts it.
    if (queue_.size() == 1 && notify_) notify_();
    return true;
}

std::size_t LocalBus::dispatch_pending(std::string_view class_name) {
    std::size_t ran = 0;
    for (;;) {
        // The search restarts from the front each round because a handler may have changed the
        // queue and invalidated iterators.
        auto it = queue_.begin();
        if (!class_name.empty())
            while (it != queue_.end() && it->class_name != class_name)
                ++it;
        if (it == queue_.end()) break;
        // Taken off the queue before it runs, so a nested dispatch starts after it.
        Queued q = std::move(*it);
        queue_.erase(it);
        // Cleared before the handler runs, so a post made by that handler raises the event again.
        if (queue_.empty()) clear_waiting();
        auto w = windows_.find(q.class_name);
        if (w == windows_.end()) continue;
        std::shared_ptr<Handler> handler = w->second;
        (*handler)(q.message);
        // Messages run by a nested dispatch are counted by that inner call, not here.
        ++ran;
    }
    return ran;
}

std::size_t LocalBus::pending(std::string_view class_name) const {
    if (class_name.empty()) return queue_.size();
    std::size_t n = 0;
    for (const Queued& q : queue_)
        if (q.class_name == class_name) ++n;
    return n;
}

void LocalBus::signal_waiting() {
    // One write covers a whole waiting period, however many messages are posted during it.
    if (signalled_ || event_fd_ < 0) return;
    std::uint64_t one = 1;
    if (::write(event_fd_, &one, sizeof one) == sizeof one) signalled_ = true;
}

void LocalBus::clear_waiting() {
    if (!signalled_) return;
    std::uint64_t count = 0;
    // Reading an eventfd in its default mode returns the count and resets it to zero, so one read
    // is enough.
    if (::read(event_fd_, &count, sizeof count) == sizeof count) signalled_ = false;
}

LocalBus& local_bus() {
    static LocalBus bus;
    return bus;
}

} // namespace vx::bus
