#include "editor/app/command_line_run.h"

#include "editor/resources/text_numbers.h"
#include "editor/resources/texts.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::app {
namespace {

constexpr int kNewFileText = 2705; // "%s is a new file."

// A named file that is not there yet, in a directory that is, opens as an empty document of
// that name (its first Save creates it), as editors do. One that is there but cannot be read
// is said so on the status line and never opens empty (a Save would write over it); an open
// that failed for another reason has been reported by the open itself (or was the user's own
// No). No box: a second start handing its files over must not wait for anyone.
void show(CommandLineTarget& target, const std::string& path, bool named) {
    if (target.is_open(path)) {
        target.bring_to_top(path);
        return;
    }
    if (target.open(path) || !named) return;
    struct stat st {
    }, dir{};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT && ::stat(paths::dir_of(path).c_str(), &dir) == 0 &&
            S_ISDIR(dir.st_mode) && target.open_missing(path)) {
            host().status_text(format_text(kNewFileText, path));
            return;
        }
        host().status_text(format_text(txt::CantOpen, path));
        return;
    }
    if (!S_ISREG(st.st_mode) || ::access(path.c_str(), R_OK) != 0)
        host().status_text(format_text(txt::CantOpen, path));
}

} // namespace

CommandLineOutcome run_command_line(const CommandLine& line, const std::string& cwd,
                                    CommandLineTarget& target, const Subsystems& subsystems,
                                    bool reopen) {
    CommandLineOutcome outcome;
    if (line.macro) subsystems.scripts().run_macro_file(paths::qualify(*line.macro, cwd));

    if (line.print) {
        const std::string path = paths::qualify(*line.print, cwd);
        if (!target.is_open(path) && target.open(path) && subsystems.printer().print_file(path)) {
            target.request_close();
            outcome.end_program = true;
            return outcome;
        }
    }

    if (line.project) subsystems.projects().set_project(paths::qualify(*line.project, cwd));

    const std::vector<std::string> files = resolve_names(line.names, cwd);
    outcome.files = static_cast<int>(files.size());
    for (const std::string& path : files)
        show(target, path, true);

    if (files.empty() && reopen) {
        const std::string last = target.last_file();
        if (!last.empty()) {
            target.set_current_dir(paths::dir_of(last));
            show(target, last, false);
            target.reopened(last);
        }
    }

    if (line.line > 0) target.go_to_line(line.line);
    return outcome;
}

} // namespace vx::app
