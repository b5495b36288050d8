// The editor program as a function: start, hand-off or full start-up, the loop, shut-down.
#pragma once

namespace vx::app {

// Runs the editor with the process's arguments and returns its exit code.
int run_editor(int argc, char** argv);

} // namespace vx::app
