// The frame's address on the bus: its window class in the process's bus, served to other
// processes of the same user, with the socket and the posted-message queue watched by Qt.
#pragma once

#include "platform/bus/local_bus.h"
#include "platform/bus/server.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace vx::app {

class BusPort : public QObject {
    Q_OBJECT
  public:
    BusPort(bus::LocalBus& bus, std::string class_name, bus::Handler handler,
            QObject* parent = nullptr);
    ~BusPort() override;

    // Starts serving other processes. False when the bus directory or the socket could not
    // be made; the class still answers inside this process then.
    bool listen();
    // Stops answering other processes (the frame is going).
    void close();

    bool registered() const { return registered_; }

    // Runs every request sent by another process (see bus::Server::set_request_runner).
    void set_request_runner(bus::Server::RequestRunner runner);

    // Posted messages wait in the queue, in order, while `busy` says so (a dialog waits for
    // the user), and run once it no longer does.
    void hold_posts_while(std::function<bool()> busy) { busy_ = std::move(busy); }

  private:
    void dispatch_posts();

    bus::LocalBus& bus_;
    std::string class_name_;
    bool registered_ = false;
    std::unique_ptr<bus::Server> server_;
    QSocketNotifier* server_notifier_ = nullptr;
    QSocketNotifier* queue_notifier_ = nullptr;
    std::function<bool()> busy_;
    bus::Server::RequestRunner runner_;
    bool retry_pending_ = false; // a later look at the held queue is scheduled
};

} // namespace vx::app
