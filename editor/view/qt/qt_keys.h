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
