/*
 * Connects the bus to the Qt event loop in two directions. Messages posted inside the process
 * reach dispatch_posts through a watched descriptor or a callback, and requests from other
 * processes reach the server through a second notifier that exists only after listen(). Posts can
 * be held while a dialog is up; server requests don't pass through that check.
 */
#include "editor/app/qt/bus_port.h"

#include <QSocketNotifier>
#include <QTimer>

namespace vx::app {
namespace {
constexpr int kHeldPostsRetryMs = 100;
} // namespace

BusPort::BusPort(bus::LocalBus& bus, std::string class_name, bus::Handler handler, QObject* parent)
    : QObject(parent), bus_(bus), class_name_(std::move(class_name)) {
    // The result is kept so that the destructor unregisters the name only if this object
    // registered it.
    registered_ = bus_.register_window(class_name_, std::move(handler));
    if (bus_.notify_fd() >= 0) {
        queue_notifier_ = new QSocketNotifier(bus_.notify_fd(), QSocketNotifier::Read, this);
        connect(queue_notifier_, &QSocketNotifier::activated, this, [this] { dispatch_posts(); });
    } else {
        // Without a descriptor to watch, the callback queues the dispatch, so messages run from
        // the event loop and not inside the call that posted them.
        bus_.set_notify([this] {
            QMetaObject::invokeMethod(
                this, [this] { dispatch_posts(); }, Qt::QueuedConnection);
        });
    }
}

BusPort::~BusPort() {
    // The notifier goes before the server whose descriptor it watches.
    delete server_notifier_;
    server_.reset();
    // The callback holds this object's address, so it must not outlive the object.
    if (!queue_notifier_) bus_.set_notify(nullptr);
    if (registered_) bus_.unregister_window(class_name_);
}

void BusPort::dispatch_posts() {
    if (busy_ && busy_()) {
        // Looked at again shortly; the queue's descriptor stays readable meanwhile, so its
        // notifier rests until then.
        if (queue_notifier_) queue_notifier_->setEnabled(false);
        // One timer at a time: without the flag, each post arriving while busy would start
        // another.
        if (!retry_pending_) {
            retry_pending_ = true;
            QTimer::singleShot(kHeldPostsRetryMs, this, [this] {
                retry_pending_ = false;
                if (queue_notifier_) queue_notifier_->setEnabled(true);
                dispatch_posts();
            });
        }
        return;
    }
    bus_.dispatch_pending();
}

void BusPort::set_request_runner(bus::Server::RequestRunner runner) {
    // Kept as well as passed on, so a runner set before listen() reaches the server once it opens.
    runner_ = std::move(runner);
    if (server_) server_->set_request_runner(runner_);
}

bool BusPort::listen() {
    if (server_) return true;
    server_ = bus::Server::open(bus_, class_name_);
    if (!server_) return false;
    if (runner_) server_->set_request_runner(runner_);
    server_notifier_ = new QSocketNotifier(server_->watch_fd(), QSocketNotifier::Read, this);
    connect(server_notifier_, &QSocketNotifier::activated, this, [this] {
        if (server_) server_->handle_ready();
    });
    return true;
}

void BusPort::close() {
    if (!server_) return;
    // This may run inside one of the server's own handlers (a close sent over the bus), so
    // the server goes once the event loop is back.
    if (server_notifier_) server_notifier_->setEnabled(false);
    // If close() is called twice before the loop runs, the second pass deletes a null pointer and
    // resets an empty one, which does nothing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            delete server_notifier_;
            server_notifier_ = nullptr;
            server_.reset();
        },
        Qt::QueuedConnection);
}

} // namespace vx::app
