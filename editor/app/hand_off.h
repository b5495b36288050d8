// The single-instance hand-off: a second start gives its arguments to the running editor.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vx::app {

enum class HandOffResult {
    NoRunningCopy, // nobody serves the frame's class: start a full copy
    Done,          // the running copy took the command line (or showed its open dialog)
    Failed,        // a running copy was found but did not answer
};

// How long the running copy may take to open the files (it may ask questions meanwhile).
inline constexpr std::chrono::minutes kHandOffTimeout{10};

// Finds the oldest running frame of this user; asks it to come up; unless a dialog is open
// there, sends it `args` with the working directory `cwd` (message 1125, the argument-list
// form) and waits until it has opened the files. With no arguments it only activates it.
// `bus_dir` empty: the user's bus directory.
HandOffResult hand_off(const std::vector<std::string>& args, const std::string& cwd,
                       const std::string& bus_dir = {});

} // namespace vx::app
