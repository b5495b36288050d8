// Running a tool's command line: the placeholders, the EDTEMP.sh script that captures its
// output, the terminal for runs without capture, and the state of the one run under way.
#pragma once

#include "platform/process/process.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::tools {

inline constexpr std::string_view kBatchFileName = "EDTEMP.sh";
inline constexpr std::string_view kOutputFileName = "EDOUT";

// Replaces "%f" (the active file's full path), "%n" (its name without directory and
// extension) and "%e" (its extension without the dot), letters in either case; any other
// "%" and the character after it are dropped, as is a "%" at the end. Each value is quoted
// for where it stands (outside quotes, inside "..." or inside '...'), so a name with blanks,
// quotes or "$" stays one word and runs nothing. Without an active file the values are empty.
std::string expand_placeholders(std::string_view command, const std::optional<std::string>& file);

// The script that runs `command` with its output and errors in `output`: the line
// "exec > 'OUTPUT' 2>&1", then the command as written.
std::string batch_script(std::string_view command, const std::string& output);
// Writes the script (mode 0600); false when it cannot be written.
bool write_batch_file(const std::string& path, std::string_view script);

// A TERMINAL setting split into words (blanks separate, '...' and "..." group).
std::vector<std::string> split_words(std::string_view text);
// The terminal prefix: the setting's words when it was given (empty: no terminal), else
// "x-terminal-emulator -e" or the first known terminal found in PATH.
std::vector<std::string> terminal_prefix(const std::optional<std::string>& setting);
// The argument vector of a run without capture: the terminal, then /bin/sh -c with the
// command and a pause so the output stays readable; without a terminal, /bin/sh -c command.
std::vector<std::string> terminal_argv(const std::vector<std::string>& terminal,
                                       const std::string& command);

// The run under way. One at a time is watched; a capturing run makes the editor busy.
class ToolRun {
  public:
    using Clock = std::chrono::steady_clock;

    // Starts the child; false (with the error) when it could not be started.
    process::Started start(const std::vector<std::string>& argv, const process::StartOptions& o,
                           bool capture, bool wait);

    // A capturing run is under way: further run requests are refused.
    bool busy() const { return pid_ > 0 && capture_; }
    bool running() const { return pid_ > 0; }
    bool waited() const { return wait_; }
    bool capturing() const { return capture_; }
    // Looks whether the child ended; when it did, its exit status is kept and true returned
    // (once).
    bool poll();
    // Ends the child's whole process group; the run is over afterwards.
    bool stop();
    std::chrono::milliseconds elapsed() const;
    // The exit status of the run that ended last (128 + signal for a killed one).
    std::optional<int> exit_status() const { return status_; }

  private:
    int pid_ = -1;
    bool capture_ = false;
    bool wait_ = false;
    Clock::time_point started_{};
    std::optional<int> status_;
};

// "mm:ss" (or "h:mm:ss") of a run time.
std::string run_time_text(std::chrono::milliseconds t);

} // namespace vx::tools
