// The toolbar as start-up and the frame's requests reach it.
#pragma once

#include <cstdint>

namespace vx::app {

class Toolbar {
  public:
    virtual ~Toolbar() = default;
    // False for the stand-in: there is no toolbar; set_shown does nothing and the requests
    // answer 0.
    virtual bool available() const = 0;
    // Makes the toolbar (CONTROLBAR) and shows or hides it.
    virtual void set_shown(bool shown) = 0;
    // Requests 1261 and 1262 as sent; the reply goes back to the sender.
    virtual std::uint32_t add_button(std::uint32_t wparam, std::int64_t lparam) = 0;
    virtual std::uint32_t remove_button(std::uint32_t wparam, std::int64_t lparam) = 0;
};

// The stand-in while the toolbar is not there.
Toolbar& no_toolbar();

} // namespace vx::app
