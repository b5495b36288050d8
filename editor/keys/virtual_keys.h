// The virtual-key codes: what the key table and the key file store for a key, and what the
// Qt key mapping turns key events into. Defined here once.
#pragma once

#include <cstdint>

namespace vx::keys::vk {

// Keys the key-name table names.
inline constexpr std::uint8_t Backspace = 8;
inline constexpr std::uint8_t Tab = 9;
inline constexpr std::uint8_t Return = 13;
inline constexpr std::uint8_t Shift = 16;
inline constexpr std::uint8_t Control = 17;
inline constexpr std::uint8_t Menu = 18; // Alt
inline constexpr std::uint8_t Escape = 27;
inline constexpr std::uint8_t Space = 32;
inline constexpr std::uint8_t PageUp = 33;
inline constexpr std::uint8_t PageDown = 34;
inline constexpr std::uint8_t End = 35;
inline constexpr std::uint8_t Home = 36;
inline constexpr std::uint8_t Left = 37;
inline constexpr std::uint8_t Up = 38;
inline constexpr std::uint8_t Right = 39;
inline constexpr std::uint8_t Down = 40;
inline constexpr std::uint8_t Insert = 45;
inline constexpr std::uint8_t Delete = 46;
inline constexpr std::uint8_t Slash = 47;     // the "/" row carries the character's own code
inline constexpr std::uint8_t Digit0 = 48;    // "0" … "9" are 48 … 57
inline constexpr std::uint8_t Semicolon = 59; // ";"
inline constexpr std::uint8_t LetterA = 65;   // "A" … "Z" are 65 … 90
inline constexpr std::uint8_t BracketLeft = 91;
inline constexpr std::uint8_t Backslash = 92;
inline constexpr std::uint8_t BracketRight = 93;
inline constexpr std::uint8_t Numpad0 = 96; // also the grave accent's row
inline constexpr std::uint8_t Multiply = 106;
inline constexpr std::uint8_t Add = 107;
inline constexpr std::uint8_t Subtract = 109;
inline constexpr std::uint8_t Decimal = 110;
inline constexpr std::uint8_t F1 = 112; // "F1" … "F12" are 112 … 123
inline constexpr std::uint8_t F12 = 123;

// Keys without a row in the key-name table; the Qt key mapping produces them.
inline constexpr std::uint8_t Divide = 111;     // numeric-pad "/"
inline constexpr std::uint8_t Equals = 187;     // "=" and "+"
inline constexpr std::uint8_t Comma = 188;      // "," and "<"
inline constexpr std::uint8_t Minus = 189;      // "-" and "_"
inline constexpr std::uint8_t Period = 190;     // "." and ">"
inline constexpr std::uint8_t Grave = 192;      // "`" and "~": not the numeric-pad 0 (96)
inline constexpr std::uint8_t Apostrophe = 222; // "'" and '"'

} // namespace vx::keys::vk
