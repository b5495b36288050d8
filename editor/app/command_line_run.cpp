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

// The files open at the last exit, in their order, each at its line; the one that was active
// comes up last. False when none of them could be opened.
bool reopen_every_file(CommandLineTarget& target, const OpenFiles& open) {
    std::string top;
    for (std::size_t i = 0; i < open.files.size(); ++i) {
        const OpenFile& f = open.files[i];
        struct stat st {};
        if (::stat(f.path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
            ::access(f.path.c_str(), R_OK) != 0)
            continue; // gone since: nothing to say at start
        if (target.is_open(f.path))
            target.bring_to_top(f.path);
        else if (!target.open(f.path))
            continue;
        target.go_to_line(f.line);
        if (i == open.active || top.empty()) top = f.path;
    }
    if (top.empty()) return false;
    target.bring_to_top(top);
    target.set_current_dir(paths::dir_of(top));
    target.reopened(top);
    return true;
}

} // namespace

CommandLineOutcome run_command_line(const CommandLine& line, const std::string& cwd,
                                    CommandLineTarget& target, const Subsystems& subsystems,
                                    bool reopen, const OpenFiles* reopen_all) {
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

    const bool reopened_all = files.empty() && reopen_all && reopen_every_file(target, *reopen_all);
    if (files.empty() && reopen && !reopened_all) {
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
