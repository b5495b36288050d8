// Carrying out a command line: at start-up, and for one received from a second start.
#pragma once

#include "editor/app/command_line.h"

#include <string>

namespace vx::app {

// What a command line asks of the editor. The frame implements it with the document
// windows; the defaults stand for the subsystems that are not there yet.
class CommandLineTarget {
  public:
    virtual ~CommandLineTarget() = default;
    virtual void run_macro(const std::string& /*file*/) {}
    virtual void use_project(const std::string& /*file*/) {}
    // A document window shows this file (full path) already.
    virtual bool is_open(const std::string& path) = 0;
    virtual void bring_to_top(const std::string& path) = 0;
    // Opens the file in a new window; false when it could not be opened (reported there).
    virtual bool open(const std::string& path) = 0;
    // Prints the open document of that file; false when printing is not possible.
    virtual bool print(const std::string& /*path*/) { return false; }
    // Asks the frame to close once the current message is done.
    virtual void request_close() {}
    virtual void go_to_line(long line) = 0;
    // The reopen step: LASTFILE, and what happens once it is open.
    virtual std::string last_file() { return {}; }
    virtual void set_current_dir(const std::string& /*dir*/) {}
    virtual void reopened(const std::string& /*path*/) {}
};

struct CommandLineOutcome {
    int files = 0;            // file names the command line stood for
    bool end_program = false; // the print option printed: the editor closes
};

// Runs the command line in the fixed order: macro, print, project, then the files (each
// brought to the top when open, else opened), the reopen step when `reopen` is set and no
// file was named, and last the line number in the active document.
CommandLineOutcome run_command_line(const CommandLine& line, const std::string& cwd,
                                    CommandLineTarget& target, bool reopen);

} // namespace vx::app
