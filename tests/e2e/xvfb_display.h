// A private X server (Xvfb) for end-to-end tests that need a real window system: modal
// boxes answered with xdotool, window titles, screenshots.
#pragma once

#include <string>
#include <vector>

namespace vx::e2e {

class XvfbDisplay {
  public:
    // Starts Xvfb on a free display number; available() is false when Xvfb is missing or
    // does not start.
    XvfbDisplay();
    ~XvfbDisplay(); // ends the server
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool available() const { return !display_.empty(); }
    const std::string& display() const { return display_; } // ":N"
    // Environment entries that put a Qt program on this display.
    std::vector<std::string> environment() const;
    // Runs xdotool with `args` on this display; its standard output, or none when it failed.
    bool xdotool(const std::vector<std::string>& args, std::string* out = nullptr) const;
    // Waits until a window whose name matches `name` is shown; true when it came.
    bool wait_for_window(const std::string& name, int limit_ms = 15000) const;

    // What another program (xclip) reads from `selection` ("clipboard", "primary") asked as
    // `target` (UTF8_STRING, text/plain ...); false when nothing came.
    bool xclip_out(const std::string& selection, const std::string& target, std::string* out) const;
    // Puts `text` on `selection` as another program would, offered as `target` alone; xclip
    // serves it until a new owner takes the selection or the server ends.
    bool xclip_in(const std::string& selection, const std::string& target,
                  const std::string& text) const;

    // Presses `key` in the shown window named `name` (the pointer is moved into it: without
    // a window manager the keyboard follows the pointer); true when it was there.
    bool answer_window(const std::string& name, const std::string& key) const;

  private:
    int pid_ = -1;
    std::string display_;
};

} // namespace vx::e2e
