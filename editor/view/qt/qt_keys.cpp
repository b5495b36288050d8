// The mapping from Qt keys to virtual-key codes.
#include "editor/view/qt/qt_keys.h"

#include "editor/keys/key_table.h"
#include "editor/keys/virtual_keys.h"

namespace vx::view {

namespace vk = keys::vk;

// Collects the held modifiers into one byte, so several can be set together: Ctrl+Shift gives
// kControl | kShift. Qt's other modifiers, the keypad and Meta ones among them, leave no trace in
// the result, so virtual_key has to test the keypad modifier itself.
std::uint8_t modifier_bits(Qt::KeyboardModifiers m) {
    std::uint8_t bits = 0;
    if (m & Qt::AltModifier) bits |= keys::kAlt;
    if (m & Qt::ShiftModifier) bits |= keys::kShift;
    if (m & Qt::ControlModifier) bits |= keys::kControl;
    return bits;
}

namespace {

// Keys of the numeric pad (Qt marks them with the keypad modifier).
std::optional<std::uint8_t> keypad_code(int key) {
    // Qt gives a digit the same key value on the pad and on the main row, so only the offset from
    // Key_0 matters here: Key_7 becomes Numpad0 + 7.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<std::uint8_t>(vk::Numpad0 + (key - Qt::Key_0));
    switch (key) {
    case Qt::Key_Asterisk:
        return vk::Multiply;
    case Qt::Key_Plus:
        return vk::Add;
    case Qt::Key_Minus:
        return vk::Subtract;
    // Both characters stand for the one separator key, which types a comma in some keyboard
    // layouts.
    case Qt::Key_Period:
    case Qt::Key_Comma:
        return vk::Decimal;
    case Qt::Key_Slash:
        return vk::Divide;
    case Qt::Key_Enter:
        return vk::Return;
    // None is not yet the final answer: virtual_key goes on to plain_code, which gives a pad arrow
    // or Home the code of its ordinary counterpart.
    default:
        return std::nullopt;
    }
}

// Serves the keys outside the pad, and pad keys that keypad_code does not name. A shifted
// character shares the case of its unshifted key, and the Shift is not recorded here: it has to
// arrive through the modifiers.
std::optional<std::uint8_t> plain_code(int key) {
    // Qt's values for letters and digits are their ASCII codes, letters in upper case whether or
    // not Shift is held, so the value serves as the code unchanged: Key_A is 0x41.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint8_t>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::uint8_t>(key);
    // F13 and above are outside this range and have no case below, so they yield none.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<std::uint8_t>(vk::F1 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return vk::Backspace;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Return;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_Space:
        return vk::Space;
    case Qt::Key_PageUp:
        return vk::PageUp;
    case Qt::Key_PageDown:
        return vk::PageDown;
    case Qt::Key_End:
        return vk::End;
    case Qt::Key_Home:
        return vk::Home;
    case Qt::Key_Left:
        return vk::Left;
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Right:
        return vk::Right;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_Insert:
        return vk::Insert;
    case Qt::Key_Delete:
        return vk::Delete;
    // The five punctuation keys the key-name table names carry the codes it gives them.
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return vk::Slash;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return vk::Backslash;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return vk::BracketLeft;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return vk::BracketRight;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return vk::Semicolon;
    // Shifted digits of the US layout.
    case Qt::Key_Exclam:
        return '1';
    case Qt::Key_At:
        return '2';
    case Qt::Key_NumberSign:
        return '3';
    case Qt::Key_Dollar:
        return '4';
    case Qt::Key_Percent:
        return '5';
    case Qt::Key_AsciiCircum:
        return '6';
    case Qt::Key_Ampersand:
        return '7';
    // An asterisk that gets here came without the keypad modifier, so it is Shift+8; keypad_code
    // has already turned the pad's own into Multiply. Plus, minus and slash are told apart in the
    // same way.
    case Qt::Key_Asterisk:
        return '8';
    case Qt::Key_ParenLeft:
        return '9';
    case Qt::Key_ParenRight:
        return '0';
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return vk::Minus;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return vk::Equals;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return vk::Comma;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return vk::Period;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return vk::Grave;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return vk::Apostrophe;
    // A modifier pressed by itself gets a code too, so a caller must not take a value from
    // virtual_key as proof that an ordinary key went down.
    case Qt::Key_Shift:
        return vk::Shift;
    case Qt::Key_Control:
        return vk::Control;
    case Qt::Key_Alt:
        return vk::Menu;
    default:
        return std::nullopt;
    }
}

} // namespace

// Tries the pad's table first when Qt marks the key as a pad key, then the general one. For the
// pad's 5 that gives Numpad0 + 5; for the pad's Left, which the first table lacks, it gives Left.
std::optional<VirtualKey> virtual_key(int qt_key, Qt::KeyboardModifiers modifiers) {
    std::optional<std::uint8_t> code;
    if (modifiers & Qt::KeypadModifier) code = keypad_code(qt_key);
    if (!code) code = plain_code(qt_key);
    if (!code) return std::nullopt;
    std::uint8_t bits = modifier_bits(modifiers);
    // Setting the bit with OR does no harm when the modifiers already contain Shift.
    if (qt_key == Qt::Key_Backtab) bits |= keys::kShift; // Qt reports Shift+Tab as its own key
    return VirtualKey{*code, bits};
}

std::optional<VirtualKey> virtual_key(const QKeyEvent& event) {
    return virtual_key(event.key(), event.modifiers());
}

// The inverse of virtual_key: passing the returned pair to it gives `code` back for the codes
// handled here. Where several Qt keys share a code, one is picked, as with Return, which the Enter
// keys also produce.
std::pair<int, Qt::KeyboardModifiers> qt_key_for(std::uint8_t code) {
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return {code, Qt::NoModifier};
    if (code >= vk::F1 && code <= vk::F12) return {Qt::Key_F1 + (code - vk::F1), Qt::NoModifier};
    if (code >= vk::Numpad0 && code <= vk::Numpad0 + 9)
        return {Qt::Key_0 + (code - vk::Numpad0), Qt::KeypadModifier};
    switch (code) {
    case vk::Backspace:
        return {Qt::Key_Backspace, Qt::NoModifier};
    case vk::Tab:
        return {Qt::Key_Tab, Qt::NoModifier};
    case vk::Return:
        return {Qt::Key_Return, Qt::NoModifier};
    case vk::Escape:
        return {Qt::Key_Escape, Qt::NoModifier};
    case vk::Space:
        return {Qt::Key_Space, Qt::NoModifier};
    case vk::PageUp:
        return {Qt::Key_PageUp, Qt::NoModifier};
    case vk::PageDown:
        return {Qt::Key_PageDown, Qt::NoModifier};
    case vk::End:
        return {Qt::Key_End, Qt::NoModifier};
    case vk::Home:
        return {Qt::Key_Home, Qt::NoModifier};
    case vk::Left:
        return {Qt::Key_Left, Qt::NoModifier};
    case vk::Up:
        return {Qt::Key_Up, Qt::NoModifier};
    case vk::Right:
        return {Qt::Key_Right, Qt::NoModifier};
    case vk::Down:
        return {Qt::Key_Down, Qt::NoModifier};
    case vk::Insert:
        return {Qt::Key_Insert, Qt::NoModifier};
    case vk::Delete:
        return {Qt::Key_Delete, Qt::NoModifier};
    // The keypad modifier is essential in these pairs: without it virtual_key would read the
    // asterisk as '8' and the plus as Equals.
    case vk::Multiply:
        return {Qt::Key_Asterisk, Qt::KeypadModifier};
    case vk::Add:
        return {Qt::Key_Plus, Qt::KeypadModifier};
    case vk::Subtract:
        return {Qt::Key_Minus, Qt::KeypadModifier};
    case vk::Decimal:
        return {Qt::Key_Period, Qt::KeypadModifier};
    case vk::Slash:
        return {Qt::Key_Slash, Qt::NoModifier};
    case vk::Backslash:
        return {Qt::Key_Backslash, Qt::NoModifier};
    case vk::BracketLeft:
        return {Qt::Key_BracketLeft, Qt::NoModifier};
    case vk::BracketRight:
        return {Qt::Key_BracketRight, Qt::NoModifier};
    case vk::Semicolon:
        return {Qt::Key_Semicolon, Qt::NoModifier};
    case vk::Grave:
        return {Qt::Key_QuoteLeft, Qt::NoModifier};
    default:
        return {Qt::Key_unknown, Qt::NoModifier};
    }
}

} // namespace vx::view
