// Qt key events to the virtual-key codes and modifier bits the key table stores.
#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <optional>

namespace vx::view {

struct VirtualKey {
    std::uint8_t code = 0;      // virtual-key code
    std::uint8_t modifiers = 0; // keys::kAlt | kShift | kControl as held
};

// Extra virtual-key codes for keys that have no row in the key-name table.
namespace vkx {
inline constexpr std::uint8_t Divide = 111;     // numeric-pad "/"
inline constexpr std::uint8_t Equals = 187;     // "=" and "+"
inline constexpr std::uint8_t Comma = 188;      // "," and "<"
inline constexpr std::uint8_t Minus = 189;      // "-" and "_"
inline constexpr std::uint8_t Period = 190;     // "." and ">"
inline constexpr std::uint8_t Grave = 192;      // "`" and "~": not the numeric-pad 0 (96)
inline constexpr std::uint8_t Apostrophe = 222; // "'" and '"'
} // namespace vkx

// The key's code and modifiers, or none for a key the editor does not name (modifier keys
// alone, media keys, characters outside the US layout). A shifted character maps back to its
// unshifted key ("?" is "/" with Shift); numeric-pad keys carry their numeric-pad codes.
std::optional<VirtualKey> virtual_key(int qt_key, Qt::KeyboardModifiers modifiers);
std::optional<VirtualKey> virtual_key(const QKeyEvent& event);

// The key table's modifier bits for Qt's modifiers.
std::uint8_t modifier_bits(Qt::KeyboardModifiers modifiers);

// A Qt key and modifiers that produce the virtual-key code (for tests and scripted input);
// Qt::Key_unknown when none.
std::pair<int, Qt::KeyboardModifiers> qt_key_for(std::uint8_t code);

} // namespace vx::view
