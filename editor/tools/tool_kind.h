// The five project tools: their keys, defaults, commands and texts.
#pragma once

#include "editor/resources/commands.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace vx::tools {

enum class ToolKind { Compile, Make, Rebuild, Debug, Execute };
inline constexpr std::size_t kToolCount = 5;

struct ToolInfo {
    ToolKind kind;
    std::string_view command_key; // COMPILE ...
    std::string_view capture_key; // CCAPT ...
    std::string_view default_command;
    bool default_capture;
    CommandId command;         // the menu command
    int verb_text;             // the save question's verb
    std::string_view recorded; // the recorder's name
};

inline constexpr std::array<ToolInfo, kToolCount> kTools{{
    {ToolKind::Compile, "COMPILE", "CCAPT", "cc -c -Wall %f", true, cmd::RunCompile, 2030,
     "wRunCompile"},
    {ToolKind::Make, "MAKE", "MCAPT", "make", true, cmd::RunMake, 2031, "wRunMake"},
    {ToolKind::Rebuild, "REBUILD", "BCAPT", "make -B", true, cmd::RunRebuild, 2032, "wRunRebuild"},
    {ToolKind::Debug, "DEBUG", "DCAPT", "gdb %n", false, cmd::RunDebug, 2033, "wRunDebug"},
    {ToolKind::Execute, "RUN", "RCAPT", "./%n", false, cmd::RunExecute, 2034, "wRunExecute"},
}};

constexpr const ToolInfo& tool_info(ToolKind k) {
    return kTools[static_cast<std::size_t>(k)];
}
constexpr std::size_t tool_slot(ToolKind k) {
    return static_cast<std::size_t>(k);
}

// The verb of a command run on request ("running command").
inline constexpr int kCommandVerbText = 2037;

} // namespace vx::tools
