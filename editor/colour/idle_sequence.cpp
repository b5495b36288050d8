/*
 * Counts calls of step and acts at three fixed counts: load the scheme, repaint with it, then
 * refresh the other views and drop both requests.
 */
#include "editor/colour/idle_sequence.h"

#include "editor/core/colour_request.h"
#include "editor/core/document.h"

namespace vx::colour {

void IdleSequence::message_taken() {
    if (!busy_) counter_ = 0;
}

bool IdleSequence::pending() {
    return core::colour_refresh_requested() || core::views_refresh_requested();
}

bool IdleSequence::step() {
    // The first step after a restart sees 0, so kLoadStep is met on the hundredth.
    const std::uint16_t value = counter_++;
    switch (value) {
    case kLoadStep:
        if (core::colour_refresh_requested() && act_.load_active_scheme) act_.load_active_scheme();
        break;
    case kRepaintStep:
        // From here message_taken no longer restarts the count, so a paint caused by the repaint
        // cannot keep kLastStep from being reached and busy from ending.
        busy_ = true;
        if (act_.set_busy) act_.set_busy(true);
        if (core::colour_refresh_requested() && act_.repaint_active) act_.repaint_active();
        break;
    case kLastStep:
        if (core::views_refresh_requested() && act_.refresh_stale_views) act_.refresh_stale_views();
        core::clear_colour_refresh_request();
        core::clear_views_refresh_request();
        busy_ = false;
        if (act_.set_busy) act_.set_busy(false);
        counter_ = 0;
        break;
    default:
        break;
    }
    return pending();
}

} // namespace vx::colour
