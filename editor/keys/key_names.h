// The key-name table: the keys the key-assignment dialog offers, by virtual-key code and name.
#pragma once

#include "editor/keys/virtual_keys.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace vx::keys {

struct KeyName {
    std::uint8_t code;
    std::string_view name;
};

// The 82 rows in dialog order. The last six rows carry their characters' own codes, so the
// grave accent shares 96 with "NUMPAD0".
std::span<const KeyName> key_name_table();

// The name of the first row with `code`; empty when no row has it. Code 96 reads "NUMPAD0".
std::string_view key_name(std::uint8_t code);

} // namespace vx::keys
