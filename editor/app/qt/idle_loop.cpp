/*
 * Runs deferred work on a zero-interval timer: request() starts it, and each tick refreshes stale
 * views before taking one step, until neither kind of work remains.
 */
#include "editor/app/qt/idle_loop.h"

#include "editor/core/document.h"

#include <QTimer>

namespace vx::app {

IdleLoop::IdleLoop(QObject* parent) : QObject(parent), timer_(new QTimer(this)) {
    timer_->setInterval(0);
    connect(timer_, &QTimer::timeout, this, [this] { run_once(); });
}

void IdleLoop::request() {
    steps_pending_ = true;
    if (!timer_->isActive()) timer_->start();
}

bool IdleLoop::pending() const {
    return timer_->isActive();
}

void IdleLoop::run_once() {
    if (core::views_refresh_requested()) {
        if (refresh_) refresh_();
        core::clear_views_refresh_request();
    }
    // Without a step hook this turns false, so the timer can stop.
    if (steps_pending_) steps_pending_ = step_ && step_();
    if (!steps_pending_ && !core::views_refresh_requested()) timer_->stop();
}

} // namespace vx::app
