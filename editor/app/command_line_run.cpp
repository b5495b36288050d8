#include "editor/app/command_line_run.h"

#include "editor/resources/texts.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <sys/stat.h>

namespace vx::app {
namespace {

constexpr int kCannotOpenText = 201; // "Can't open the file '%s'"

// A file the user named that is not there is said so; an open that failed for another
// reason has been reported by the open itself (or was the user's own No).
void show(CommandLineTarget& target, const std::string& path, bool named) {
    if (target.is_open(path)) {
        target.bring_to_top(path);
        return;
    }
    struct stat st {};
    if (!target.open(path) && named && ::stat(path.c_str(), &st) != 0)
        host().message_box(format_text(kCannotOpenText, path), "", box::IconInformation);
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
