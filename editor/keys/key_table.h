// The key table: 256 assignments of a key with modifiers to a command, first match wins.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vx::keys {

// Modifier bits of a record; added together, 0 for none. Other bits are 0.
inline constexpr std::uint8_t kAlt = 2;
inline constexpr std::uint8_t kShift = 4;
inline constexpr std::uint8_t kControl = 8;
inline constexpr std::uint8_t kModifierMask = kAlt | kShift | kControl;

// One record, 4 bytes in the key file: modifiers, key code, command (16 bits little-endian).
struct KeyAssignment {
    std::uint8_t modifiers = 0;
    std::uint8_t key = 0;      // virtual-key code; 0 marks a free record
    std::uint16_t command = 0; // CommandId; 0 means no command

    bool free() const { return key == 0; }
    friend bool operator==(const KeyAssignment&, const KeyAssignment&) = default;
};

class KeyTable {
  public:
    static constexpr std::size_t kRecords = 256;
    static constexpr std::size_t kBytes = kRecords * 4;
    static constexpr int kNone = -1;

    KeyTable() = default;

    // The table from its 1024 stored bytes; a shorter input leaves the remaining records zero.
    static KeyTable from_bytes(std::span<const std::uint8_t> bytes);
    // The 1024 bytes as stored.
    std::array<std::uint8_t, kBytes> to_bytes() const;

    const KeyAssignment& operator[](std::size_t i) const { return records_[i]; }
    KeyAssignment& operator[](std::size_t i) { return records_[i]; }
    const std::array<KeyAssignment, kRecords>& records() const { return records_; }

    // The first record with this key and exactly these modifiers whose command is not 0, or
    // kNone: what a key press runs.
    int find_press(std::uint8_t key, std::uint8_t modifiers) const;
    // The first record with this key and these modifiers, whatever its command, or kNone.
    int find_key(std::uint8_t key, std::uint8_t modifiers) const;
    // The first record of `command`, or kNone: the one the menus show.
    int find_command(std::uint16_t command) const;
    // The indexes of `command`'s records in table order.
    std::vector<int> records_of(std::uint16_t command) const;

    // Assigns the key to `command`: the first record holding the key and modifiers is
    // repointed, else the first free record takes it; every other record of the same key and
    // modifiers with another command is cleared. False when the table is full and the key was
    // not assigned: then nothing changes.
    bool assign(std::uint8_t key, std::uint8_t modifiers, std::uint16_t command);

    // Clears the first record of `command` whose dialog key text equals `text`. False when
    // none matches.
    bool remove(std::uint16_t command, std::string_view text);

    friend bool operator==(const KeyTable&, const KeyTable&) = default;

  private:
    std::array<KeyAssignment, kRecords> records_{}; // zero-filled: every record free
};

// "Alt+", "Shift+", "Ctrl+" as set, then the key's name: the key text the menus show.
std::string menu_key_text(const KeyAssignment& record);
// "Alt+", "Shift+", "Control+" as set, then the key's name: the lines of the dialog's list.
std::string dialog_key_text(const KeyAssignment& record);

// The text a menu item shows: `base` unchanged when `record` is kNone, else `base` cut at its
// first tab, a tab, and the record's menu key text.
std::string shortcut_text(std::string_view base, const KeyTable& table, int record);
// The same for a command: its first record's key, if any.
std::string menu_item_text(std::string_view base, const KeyTable* table, std::uint16_t command);

// What translating a key press needs from the frame.
struct TranslateHooks {
    // Brings the Edit menu's item states up to date (run before Undo … Paste).
    std::function<void()> update_edit_states;
    // True when the frame's current menu holds the command as a disabled or greyed item.
    std::function<bool(std::uint16_t)> greyed;
    // Performs the command (the frame's command message).
    std::function<void(std::uint16_t)> perform;
};

// Offers a key-down (virtual-key code and the modifier state at the time) to the table.
// True when it consumed the press: the command ran, or its menu item is greyed and nothing
// happened. False when no record takes it and it goes on to the menu accelerators.
bool translate_key(const KeyTable* table, std::uint8_t key, std::uint8_t modifiers,
                   const TranslateHooks& hooks);

// Commands whose menu states are updated before they run from a key.
inline constexpr std::uint16_t kFirstEditStateCommand = 5015; // Undo
inline constexpr std::uint16_t kLastEditStateCommand = 5019;  // Paste

} // namespace vx::keys
