// Lookups, assignment and the key texts of the key table.
#include "editor/keys/key_table.h"

#include "editor/keys/key_names.h"

namespace vx::keys {

// Keeps the table of 256 key records: converts it to and from four-byte file records, searches and
// edits it, words its keys for menus and the dialog, and turns a key press into a command.
// Searches run from record 0 and stop at the first match, so a record's place decides which
// command a press runs and which key a menu shows. Editing therefore changes records where they
// stand and never moves them.
KeyTable KeyTable::from_bytes(std::span<const std::uint8_t> bytes) {
    KeyTable t;
    const std::size_t whole = std::min(bytes.size(), kBytes) / 4;
    for (std::size_t i = 0; i < whole; ++i) {
        const std::uint8_t* p = bytes.data() + i * 4;
        t.records_[i] = {p[0], p[1], static_cast<std::uint16_t>(p[2] | (p[3] << 8))};
    }
    // A record cut short keeps what was read; its missing bytes stay zero.
    if (whole < kRecords && bytes.size() > whole * 4) {
        const std::uint8_t* p = bytes.data() + whole * 4;
        // Between 1 and 3 here: 11 bytes make two whole records and a rest of 3.
        const std::size_t rest = bytes.size() - whole * 4;
        KeyAssignment& r = t.records_[whole];
        r.modifiers = p[0];
        if (rest > 1) r.key = p[1];
        // Only the low byte was there, so a cut-off 5015 (0x1397) is read as 0x97, which is 151.
        if (rest > 2) r.command = p[2];
    }
    return t;
}

// The inverse of from_bytes: modifiers, key, then the command with its low byte first, so 5015 is
// stored as 0x97, 0x13.
std::array<std::uint8_t, KeyTable::kBytes> KeyTable::to_bytes() const {
    std::array<std::uint8_t, kBytes> out{};
    for (std::size_t i = 0; i < kRecords; ++i) {
        out[i * 4] = records_[i].modifiers;
        out[i * 4 + 1] = records_[i].key;
        out[i * 4 + 2] = static_cast<std::uint8_t>(records_[i].command & 0xFF);
        out[i * 4 + 3] = static_cast<std::uint8_t>(records_[i].command >> 8);
    }
    return out;
}

// Unlike find_key, this passes over records without a command, so such a record does not hide a
// later one with the same key.
int KeyTable::find_press(std::uint8_t key, std::uint8_t modifiers) const {
    for (std::size_t i = 0; i < kRecords; ++i) {
        const KeyAssignment& r = records_[i];
        if (r.key == key && r.command != 0 && r.modifiers == modifiers) return static_cast<int>(i);
    }
    return kNone;
}

int KeyTable::find_key(std::uint8_t key, std::uint8_t modifiers) const {
    // Key 0 would match records left zero, so it is refused.
    if (key == 0) return kNone;
    for (std::size_t i = 0; i < kRecords; ++i)
        if (records_[i].key == key && records_[i].modifiers == modifiers)
            return static_cast<int>(i);
    return kNone;
}

int KeyTable::find_command(std::uint16_t command) const {
    if (command == 0) return kNone;
    for (std::size_t i = 0; i < kRecords; ++i)
        if (records_[i].command == command && !records_[i].free()) return static_cast<int>(i);
    return kNone;
}

// Returns indices in table order, copied out, so remove can empty a record while it walks the
// list.
std::vector<int> KeyTable::records_of(std::uint16_t command) const {
    std::vector<int> out;
    if (command == 0) return out;
    for (std::size_t i = 0; i < kRecords; ++i)
        if (records_[i].command == command && !records_[i].free())
            out.push_back(static_cast<int>(i));
    return out;
}

// A key already in the table gets the new command in its own record and so keeps its place in the
// search order; a new key takes the first free record. A zero key or command, or a full table,
// returns false and changes nothing.
bool KeyTable::assign(std::uint8_t key, std::uint8_t modifiers, std::uint16_t command) {
    if (key == 0 || command == 0) return false;
    // translate_key masks a press the same way; a stored bit outside the mask could never match
    // one.
    modifiers &= kModifierMask;
    int at = find_key(key, modifiers);
    if (at == kNone) {
        for (std::size_t i = 0; i < kRecords && at == kNone; ++i)
            if (records_[i].free()) at = static_cast<int>(i);
        if (at == kNone) return false;
        records_[static_cast<std::size_t>(at)] = {modifiers, key, command};
    } else {
        records_[static_cast<std::size_t>(at)].command = command;
    }
    // A table read from a file may hold one key several times. Later records that give it another
    // command are emptied, or records_of would go on listing a key that runs something else.
    for (std::size_t i = 0; i < kRecords; ++i) {
        KeyAssignment& r = records_[i];
        if (static_cast<int>(i) != at && r.key == key && r.modifiers == modifiers &&
            r.command != command)
            r = {};
    }
    return true;
}

// The text must be worded as dialog_key_text words it: "Control+Z" matches, "Ctrl+Z" does not.
// Only the first matching record goes.
bool KeyTable::remove(std::uint16_t command, std::string_view text) {
    for (int i : records_of(command)) {
        if (dialog_key_text(records_[static_cast<std::size_t>(i)]) == text) {
            records_[static_cast<std::size_t>(i)] = {};
            return true;
        }
    }
    return false;
}

namespace {

// The order is fixed as Alt, Shift, Control. Shift and Control with Z reads "Shift+Ctrl+Z" in a
// menu and "Shift+Control+Z" in the dialog.
std::string key_text(const KeyAssignment& r, std::string_view control_word) {
    std::string s;
    if (r.modifiers & kAlt) s += "Alt+";
    if (r.modifiers & kShift) s += "Shift+";
    if (r.modifiers & kControl) s += control_word;
    s += key_name(r.key);
    return s;
}

} // namespace

std::string menu_key_text(const KeyAssignment& record) {
    return key_text(record, "Ctrl+");
}

std::string dialog_key_text(const KeyAssignment& record) {
    return key_text(record, "Control+");
}

std::string shortcut_text(std::string_view base, const KeyTable& table, int record) {
    if (record < 0 || record >= static_cast<int>(KeyTable::kRecords)) return std::string(base);
    // Any key text already behind a tab is replaced: "Cut\tShift+Del" with Ctrl+X becomes
    // "Cut\tCtrl+X". Without a tab, find gives npos and the whole base is kept.
    std::string s(base.substr(0, base.find('\t')));
    s += '\t';
    s += menu_key_text(table[static_cast<std::size_t>(record)]);
    return s;
}

std::string menu_item_text(std::string_view base, const KeyTable* table, std::uint16_t command) {
    if (!table) return std::string(base);
    return shortcut_text(base, *table, table->find_command(command));
}

bool translate_key(const KeyTable* table, std::uint8_t key, std::uint8_t modifiers,
                   const TranslateHooks& hooks) {
    if (!table) return false;
    const int at = table->find_press(key, modifiers & kModifierMask);
    if (at == KeyTable::kNone) return false;
    const std::uint16_t command = (*table)[static_cast<std::size_t>(at)].command;
    // For commands in this range the states are refreshed first, so that the greyed check below
    // does not answer from old ones.
    if (command >= kFirstEditStateCommand && command <= kLastEditStateCommand &&
        hooks.update_edit_states)
        hooks.update_edit_states();
    // The key counts as used although nothing runs, so the caller does not go on to treat it as
    // ordinary input.
    if (hooks.greyed && hooks.greyed(command)) return true;
    if (hooks.perform) hooks.perform(command);
    return true;
}

} // namespace vx::keys
