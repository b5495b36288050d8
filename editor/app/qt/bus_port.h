// The frame's address on the bus: its window class in the process's bus, served to other
// processes of the same user, with the socket and the posted-message queue watched by Qt.
#pragma once

#include "platform/bus/local_bus.h"
#include "platform/bus/server.h"

#include <QObject>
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

  private:
    bus::LocalBus& bus_;
    std::string class_name_;
    bool registered_ = false;
    std::unique_ptr<bus::Server> server_;
    QSocketNotifier* server_notifier_ = nullptr;
    QSocketNotifier* queue_notifier_ = nullptr;
};

} // namespace vx::app
