#include "editor/app/command_line_run.h"

#include "platform/paths/paths.h"

namespace vx::app {
namespace {

void show(CommandLineTarget& target, const std::string& path) {
    if (target.is_open(path))
        target.bring_to_top(path);
    else
        target.open(path);
}

} // namespace

CommandLineOutcome run_command_line(const CommandLine& line, const std::string& cwd,
                                    CommandLineTarget& target, bool reopen) {
    CommandLineOutcome outcome;
    if (line.macro) target.run_macro(paths::qualify(*line.macro, cwd));

    if (line.print) {
        const std::string path = paths::qualify(*line.print, cwd);
        if (!target.is_open(path) && target.open(path) && target.print(path)) {
            target.request_close();
            outcome.end_program = true;
            return outcome;
        }
    }

    if (line.project) target.use_project(paths::qualify(*line.project, cwd));

    const std::vector<std::string> files = resolve_names(line.names, cwd);
    outcome.files = static_cast<int>(files.size());
    for (const std::string& path : files)
        show(target, path);

    if (files.empty() && reopen) {
        const std::string last = target.last_file();
        if (!last.empty()) {
            target.set_current_dir(paths::dir_of(last));
            show(target, last);
            target.reopened(last);
        }
    }

    if (line.line > 0) target.go_to_line(line.line);
    return outcome;
}

} // namespace vx::app
