// The desktop commands the menus do not list: the screen font one point larger or smaller (a
// key, or Control and the mouse wheel), or back to its size at start-up. The size is kept in
// SCREENSIZE at once, so the next start opens with it.
#pragma once

#include <functional>
#include <string>

namespace vx {
struct Settings;
}

namespace vx::app {

class CommandRouter;
class DocumentHost;

// Installs the font-size commands on `router`; `apply_font` configures the screen font from
// the settings (every window is then measured again).
void install_font_size_commands(CommandRouter& router, Settings& settings, const std::string& ini,
                                DocumentHost& documents, std::function<void()> apply_font);

// The screen font's size bounds, in points.
inline constexpr int kSmallestFontSize = 4;
inline constexpr int kLargestFontSize = 72;

} // namespace vx::app
