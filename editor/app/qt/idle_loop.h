// The message loop's idle step: runs when the event queue is empty and work is pending —
// the refresh of other views of a changed document, then one step of the colouring
// sequence (a hook the colouring fills).
#pragma once

#include <QObject>
#include <functional>

class QTimer;

namespace vx::app {

class IdleLoop : public QObject {
    Q_OBJECT
  public:
    explicit IdleLoop(QObject* parent = nullptr);

    // Refreshes stale views; run when the text store asks for it.
    void set_refresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }
    // One colouring step; returns true while more steps are pending. None: no colouring.
    void set_step(std::function<bool()> step) { step_ = std::move(step); }

    // Something is pending: the loop runs its steps once the queue is empty.
    void request();
    bool pending() const;

  private:
    void run_once();

    QTimer* timer_ = nullptr; // zero interval: fires when no other event waits
    std::function<void()> refresh_;
    std::function<bool()> step_;
    bool steps_pending_ = false;
};

} // namespace vx::app
