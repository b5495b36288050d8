// Desktop habits beside the menus: the screen font one point larger or smaller (a key, or
// Control and the mouse wheel), or back to its size at start-up, kept in SCREENSIZE at once so
// the next start opens with it; and a column block on the clipboard as plain lines for other
// programs.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx {
struct Settings;
class QtHost;
} // namespace vx

namespace vx::app {

class CommandRouter;
class DocumentArea;

// Installs the font-size commands on `router`; `apply_font` configures the screen font from
// the settings (every window is then measured again).
void install_font_size_commands(CommandRouter& router, Settings& settings, const std::string& ini,
                                DocumentArea& documents, std::function<void()> apply_font);

// The private clipboard type that carries a column block's shape back into the editor.
inline const QString kColumnBlockMime = QStringLiteral("application/x-vorelix-column-block");

// What other programs see of a column block's clipboard form: its rows joined by the line
// end it was made with, no marker line. None for any other text.
std::optional<std::string> column_block_plain_text(std::string_view clipboard);

// Puts column blocks on the clipboard as plain lines plus the private type; every selection
// made in a document window becomes the primary selection, and a middle click pastes it; text
// dropped on a window is pasted at the drop point.
void install_column_clipboard(QtHost& host);

// The screen font's size bounds, in points.
inline constexpr int kSmallestFontSize = 4;
inline constexpr int kLargestFontSize = 72;

} // namespace vx::app
