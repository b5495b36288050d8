// Running the vormacro client against a test editor: one call, its exit code and its lines.
#pragma once

#include "tests/e2e/frame_editor_process.h"

#include <string>
#include <vector>

namespace vx::e2e {

struct MacroResult {
    int exit_code = -1;
    std::vector<std::string> lines; // standard output, one entry per line
    std::string errors;             // standard error

    // The reply on the first line, or -1 when there is none.
    long reply() const;
    // The buffer text on line n (1 is the first after the reply); empty when missing.
    std::string line(std::size_t n) const;
};

// Runs build/bin/vormacro with `args` in the home's environment (in `cwd` when given).
MacroResult vormacro(const EditorHome& home, const std::vector<std::string>& args);
MacroResult vormacro_in(const EditorHome& home, const std::string& cwd,
                        const std::vector<std::string>& args);

// The reply of one call; fails the running test when the call did not succeed.
long ask(const EditorHome& home, const std::vector<std::string>& args);

} // namespace vx::e2e
