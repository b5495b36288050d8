// The one table of built-in commands: names, status help and menu texts by number.
#pragma once

#include "editor/resources/commands.h"

#include <span>
#include <string_view>

namespace vx {

struct CommandInfo {
    CommandId id;
    std::string_view name; // as the key-assignment dialog lists it; also text number id - 4000
    int help_text;         // the status-bar help text number (the id itself), or 0 for none
    int menu_text;         // the menu item text number (id - 2000), or 0 when no menu shows it
};

// The commands 5001-5089 in id order (the key-assignment dialog lists exactly these, entry i
// standing for command 5001 + i).
std::span<const CommandInfo> builtin_commands();

// The command with that id: one of 5001-5089, the toolbar toggle 5206 (which has help but
// no name text and no menu item), or Stop 5190 (texts of its own); nullptr for any other id.
const CommandInfo* find_command(CommandId id);

// The built-in command with that name, compared without regard to case; nullptr when none.
const CommandInfo* find_command(std::string_view name);

} // namespace vx
