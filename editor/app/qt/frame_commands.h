// The commands the frame carries out itself: help, the about box, the comparison program.
#pragma once

#include <functional>
#include <string>

namespace vx::help {
class HelpService;
}

namespace vx::app {

class FrameWindow;

// Help Index, Keyboard, Commands, Procedures, Using Help and About; `key_file` gives
// ACCELERATORS, for the About box to say where the keys come from.
void install_help_commands(FrameWindow& frame, help::HelpService& help,
                           std::function<std::string()> key_file);

// File Difference: brings up a running comparison program, or starts `vodiff` from the
// program's directory (else along PATH). Greyed when there is none to start.
void install_file_diff(FrameWindow& frame, const std::string& program_dir);

// The comparison program's path: "vodiff" in `program_dir`, else along PATH; empty when
// neither has it.
std::string find_compare_program(const std::string& program_dir);

} // namespace vx::app
