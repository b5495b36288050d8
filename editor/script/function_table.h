// The ScriptFunctionTable: every function and constant scripts may name, in the fixed
// 24-byte layout the interpreter reads (number, kind, value, flags, name length, name; all
// 16-bit little-endian, the name NUL-padded to 14 bytes), ended by number 9999.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vx::script {

inline constexpr std::size_t kTableEntrySize = 24;
inline constexpr int kTableEntries = 217; // numbers 0-216
inline constexpr int kTableEnd = 9999;    // the end marker's number
inline constexpr int kFunctionKind = 2;
inline constexpr int kConstantKind = 3;
inline constexpr std::uint16_t kFunctionFlags = 0x1F;
inline constexpr int kNoCommand = 5706; // a constant that names no command

struct TableEntry {
    std::uint16_t number;
    std::uint16_t kind;
    std::int16_t value; // arguments of a function, value of a constant
    std::string_view name;
};

// The entries in table order (entry i has number i).
const std::array<TableEntry, kTableEntries>& table_entries();

// The table as the interpreter receives it: (kTableEntries + 1) * kTableEntrySize bytes.
const std::uint8_t* table_bytes();
std::size_t table_size();

// The entry of a function number, or null for constants and numbers outside the table.
const TableEntry* function_entry(int number);

} // namespace vx::script
