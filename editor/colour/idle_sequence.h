// The idle steps that colour the active window again after edits that may have moved where
// comments begin and end, and refresh the other views of changed documents. The loop calls
// step() once per pass with an empty queue while a request is pending; every message taken
// from the queue starts the count again, so the repaint waits for about a hundred quiet
// passes.
#pragma once

#include <cstdint>
#include <functional>

namespace vx::colour {

class IdleSequence {
  public:
    struct Actions {
        std::function<void()> load_active_scheme; // the active window's scheme, read again
        std::function<void()> repaint_active;     // the whole active window, painted at once
        std::function<void()> refresh_stale_views;
        std::function<void(bool)> set_busy; // tool runs are refused while busy
    };
    static constexpr std::uint16_t kLoadStep = 99;
    static constexpr std::uint16_t kRepaintStep = 101;
    static constexpr std::uint16_t kLastStep = 102;

    explicit IdleSequence(Actions a) : act_(std::move(a)) {}

    // A message was taken from the queue: the count starts again, unless the sequence is in its
    // last steps (busy).
    void message_taken();
    // Whether a request waits (colour refresh or stale views).
    static bool pending();
    // One step; true while a request still waits.
    bool step();
    std::uint16_t counter() const { return counter_; }

  private:
    Actions act_;
    std::uint16_t counter_ = 0;
    bool busy_ = false;
};

} // namespace vx::colour
