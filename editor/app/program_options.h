// The editor's long options and the Unix habits of its command line (--help, --version,
// --wait, "--", +LINE), taken off before the old options and file names are parsed and
// before the single-instance hand-off.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace vx::app {

struct ProgramOptions {
    enum class Action {
        Run,     // start (or hand off to) the editor with `args`
        Help,    // print usage_text() to stdout, exit 0
        Version, // print version_text() to stdout, exit 0
        Error,   // print `error` (one line) to stderr, exit 2
    };
    Action action = Action::Run;
    std::string error;
    bool wait = false; // --wait: return only when every window of the named files closed
    // --print-to OUT.pdf FILE / --print FILE: print FILE without a window or a dialog and
    // end; never handed to a running copy.
    bool print = false;
    std::string print_to; // the PDF file; empty with --print (the default printer)
    // What the old command-line parser gets: old options (-#:N -M -P -W, also with "/"),
    // +LINE written as -#:LINE, and file names; a name after "--" or one that could be read
    // as an option is made absolute against the working directory, so neither this copy nor
    // the running copy it is handed to can take it for an option.
    std::vector<std::string> args;
};

// Parses the program's arguments (without argv[0]) given in directory `cwd`.
ProgramOptions parse_program_options(std::span<const std::string> argv, const std::string& cwd);

// "vorelix VERSION".
std::string version_text();
// The usage, every option on a line.
std::string usage_text();

} // namespace vx::app
