// Starting programs, learning whether they run, stopping them and waiting for them.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx::process {

struct StartOptions {
    std::string working_dir; // the child's working directory; empty: this process's
    std::string output_file; // stdout and stderr go here (created or emptied, mode 0600;
                             // a relative name is taken from this process's directory,
                             // not working_dir); empty: both are inherited
    bool null_input = false; // stdin from /dev/null instead of this process's
    bool own_group = true;   // the child leads a new process group, so stop() reaches the
                             // whole tree it starts
};

// The outcome of a start: a process id, or the system's error number (ENOENT for a program
// that is not found, ENOMEM when the system is out of memory, ...).
struct Started {
    int pid = -1;
    int error = 0;
    bool ok() const { return pid > 0; }
};

// Starts argv[0] with exactly these arguments, without a shell: no word is split, quoted or
// expanded. A program name without '/' is looked up in PATH. The child gets this process's
// environment, an empty signal mask and default signal actions. Fails with EINVAL for an
// empty argv; a working directory or output file that cannot be used fails the start with
// its error, and nothing runs.
Started start(const std::vector<std::string>& argv, const StartOptions& options = {});

// Runs a command line through "/bin/sh -c", for when running a command line is the job
// (a tool command the user wrote). Anything from elsewhere that goes into the line must be
// shell-quoted by the caller (see shell_quote).
Started start_shell(const std::string& command_line, const StartOptions& options = {});

// The text as one shell word: 'text' with every ' written as '\''.
std::string shell_quote(const std::string& text);

// True while the process runs. A child of ours that has ended is reaped here and its status
// kept for wait(); so a started child never stays a zombie once this has been asked.
bool is_running(int pid);

// Stops the process's group (the process alone when it leads none): SIGTERM, then SIGKILL
// when something of the group is still there after `grace`. Reaps the process when it is
// our child. True when the process has ended.
bool stop(int pid, std::chrono::milliseconds grace = std::chrono::milliseconds(2000));

// How a process ended: its exit code, or 128 + the signal that killed it.
using ExitStatus = int;

// Waits until our child `pid` has ended, calling `keep_alive` (when given) every `interval`
// meanwhile so the user interface keeps working; keep_alive may itself call stop(). Returns
// the exit status, or nullopt when `pid` is not a child of ours (or was already waited for).
std::optional<ExitStatus> wait(int pid, const std::function<void()>& keep_alive = {},
                               std::chrono::milliseconds interval = std::chrono::milliseconds(10));

// Reaps every child started here that has ended (their statuses are kept for wait()).
// start() calls it too, so children nobody waits for do not pile up as zombies.
void reap_finished();

} // namespace vx::process
