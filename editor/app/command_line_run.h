// Carrying out a command line: at start-up, and for one received from a second start.
#pragma once

#include "editor/app/command_line.h"
#include "editor/app/open_files.h"
#include "editor/app/subsystems.h"

#include <string>

namespace vx::app {

// What a command line asks of the document windows; the frame implements it. The macro,
// print and project options go to the registered subsystems.
class CommandLineTarget {
  public:
    virtual ~CommandLineTarget() = default;
    // A document window shows this file (full path) already.
    virtual bool is_open(const std::string& path) = 0;
    virtual void bring_to_top(const std::string& path) = 0;
    // Opens the file in a new window; false when it could not be opened (reported there).
    virtual bool open(const std::string& path) = 0;
    // A new window on an empty document named `path`, a file not there yet; false when none
    // could be made.
    virtual bool open_missing(const std::string& path) = 0;
    // Asks the frame to close once the current message is done.
    virtual void request_close() = 0;
    virtual void go_to_line(long line) = 0;
    // The reopen step: LASTFILE (empty: none), and what happens once it is open.
    virtual std::string last_file() = 0;
    virtual void set_current_dir(const std::string& dir) = 0;
    virtual void reopened(const std::string& path) = 0;
};

struct CommandLineOutcome {
    int files = 0;            // file names the command line stood for
    bool end_program = false; // the print option printed: the editor closes
};

// Runs the command line in the fixed order: macro, print, project, then the files (each
// brought to the top when open, else opened), the reopen step when no file was named, and
// last the line number in the active document. The reopen step opens `reopen_all` (the files
// open at the last exit, each at its line, the active one on top) when given and not empty;
// else, when `reopen` is set, the last file. A file of the list that is no longer there is
// passed over without a word. A print that is not possible (printing not available) leaves
// the file open and goes on.
CommandLineOutcome run_command_line(const CommandLine& line, const std::string& cwd,
                                    CommandLineTarget& target, const Subsystems& subsystems,
                                    bool reopen, const OpenFiles* reopen_all = nullptr);

} // namespace vx::app
