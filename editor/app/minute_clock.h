// Timer 1's count: the frame's one-minute clock that drives autosave.
#pragma once

#include <functional>

namespace vx::app {

// The first tick after start is skipped; after that every AUTOTIME ticks (minutes) the
// count starts again and, when autosave is on, the autosave runs.
class MinuteClock {
  public:
    // One tick of the clock; `autosave` runs when the interval is reached and it is on.
    void tick(bool autosave_on, int autotime, const std::function<void()>& autosave) {
        if (skip_) {
            skip_ = false;
            return;
        }
        if (++minutes_ < autotime) return;
        minutes_ = 0;
        if (autosave_on && autosave) autosave();
    }
    int minutes() const { return minutes_; }

  private:
    bool skip_ = true;
    int minutes_ = 0; // ticks since the last interval; below AUTOTIME
};

} // namespace vx::app
