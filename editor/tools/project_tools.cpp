/*
 * Runs the project's tools and free command lines, and steps through the errors in their output.
 * Both kinds of run meet in run_command, which offers to save documents, expands the command,
 * starts the program and begins the ticks. tick polls the run and passes to ended, which may ask
 * the user what to do with the output. parsing_ is derived from project_ and has to be rebuilt
 * after the error keys change; step uses it together with run_dir_ and the output path.
 */
#include "editor/tools/project_tools.h"

#include "editor/resources/text_numbers.h"
#include "editor/resources/texts.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace vx::tools {
namespace {

constexpr int kInvalidNameText = 205; // "Invalid filename: '%s'"
constexpr int kNoCommandText = 212;   // "You must enter command information ..."
constexpr int kSaveBeforeText = 2039; // "Save %s before %s?"
constexpr std::string_view kEmptyCommand = "<empty string>";
constexpr int kTickMs = 200;

bool is_dir(const std::string& p) {
    struct stat st {};
    return !p.empty() && ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool is_file(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

ProjectTools::ProjectTools(ToolWorkspace& ws, ToolUi& ui, core::PreviousFiles& files,
                           ToolPaths paths)
    : ws_(ws), ui_(ui), files_(files), paths_(std::move(paths)) {
    if (paths_.output.empty()) paths_.output = paths::join(paths_.data_dir, kOutputFileName);
    // The tool may run in another directory than the editor, where a relative name would mean a
    // different file.
    paths_.output = paths::qualify(paths_.output);
    project_path_ = paths::join(paths_.config_dir, kDefaultProjectFile);
    parsing_ = prepare_error_parsing(project_);
}

ProjectTools::~ProjectTools() {
    // The tick callback holds `this`, so the ticks must end before the object does.
    ui_.stop_ticks();
}

// project_path_ is left alone, so a later save_project writes to the earlier path unless
// set_project or set_project_path has changed it.
bool ProjectTools::load_project(const std::string& path) {
    if (path.empty()) return false;
    ProjectFile f = read_project(path);
    project_ = std::move(f.settings);
    files_.set_rest(f.files);
    files_.purge_missing();
    parsing_ = prepare_error_parsing(project_);
    ui_.menus_changed();
    return true;
}

bool ProjectTools::set_project(const std::string& path) {
    if (path.empty()) return false;
    project_path_ = paths::qualify(path);
    load_project(project_path_);
    // False here means the write failed; by then the project and its path have already been
    // switched.
    return save_project();
}

bool ProjectTools::save_project() {
    const bool ok = write_project(project_path_, project_, files_.rest());
    // project() hands out a changeable reference, so the error keys may differ from those last
    // prepared. They are prepared again even when the write failed.
    parsing_ = prepare_error_parsing(project_);
    return ok;
}

void ProjectTools::project_changed() {
    parsing_ = prepare_error_parsing(project_);
    ui_.menus_changed();
}

std::string ProjectTools::tool_directory() const {
    // A working directory that cannot be entered is ignored: the tool runs where the editor
    // was started.
    std::string dir = working_directory(project_.directory, project_path_);
    return is_dir(dir) ? dir : std::string();
}

bool ProjectTools::run_tool(ToolKind k, bool from_script) {
    if (!ws_.active_path()) return false;
    ws_.close_without_asking(paths_.output);
    const ToolInfo& t = tool_info(k);
    if (record_) record_(t.recorded);
    const bool capture = project_.capture_of(k);
    // A project tool is waited for exactly when it captures; without capture it starts untracked,
    // with no ticks and no Compile Complete dialog.
    return run_command(project_.command_of(k), capture, capture, t.verb_text, from_script);
}

// False stops the run, after Cancel or a failed save. No leaves that document modified and goes on
// to the next window; documents saved before a Cancel stay saved.
bool ProjectTools::save_before_run(int verb_text) {
    if (!project_.save_files) return true;
    if (!project_.prompt) return ws_.save_all();
    for (ToolWorkspace::WindowId w : ws_.windows()) {
        if (!ws_.is_modified(w)) continue;
        const BoxResult answer =
            host().message_box(format_text(kSaveBeforeText, ws_.title_of(w), text(verb_text)), {},
                               box::YesNoCancel | box::IconQuestion);
        if (answer == BoxResult::Cancel) return false;
        if (answer == BoxResult::Yes && !ws_.save(w)) return false;
    }
    return true;
}

bool ProjectTools::run_command(const std::string& command, bool capture, bool wait, int verb_text,
                               bool from_script) {
    // Programs started with neither capture nor wait are not held in run_, so they do not block a
    // new run.
    if (run_.running()) {
        host().status_text(text(tool_text::Busy));
        return false;
    }
    if (command.empty()) {
        host().message_box(text(kNoCommandText), {}, box::Ok | box::IconInformation);
        return false;
    }
    if (!save_before_run(verb_text)) return false;
    const std::string dir = tool_directory();
    std::optional<std::string> file = ws_.active_path();
    // A path that is present but empty counts as no file when the placeholders are expanded.
    if (file && file->empty()) file.reset();
    const std::string expanded = expand_placeholders(command, file);
    // Error positions from the previous output would not fit the new one. They are dropped even if
    // the start fails below.
    nav_.reset();
    nav_.errors().clear();

    std::vector<std::string> argv;
    process::StartOptions options;
    options.working_dir = dir;
    options.null_input = true;
    // A captured command runs as a child of /bin/sh; with a group of its own, stop() can end the
    // shell and the command together.
    options.own_group = true;
    // The old output is removed before anything is started, so after a failed start view_output
    // does not show the results of an earlier run.
    if (capture) {
        ::unlink(paths_.output.c_str());
        const std::string batch = paths::join(paths_.data_dir, kBatchFileName);
        if (!write_batch_file(batch, batch_script(expanded, paths_.output))) return false;
        argv = {"/bin/sh", batch};
    } else {
        const std::vector<std::string> terminal = terminal_prefix(paths_.terminal);
        // None named and none found: the program still starts, but its output has nowhere to
        // show, and the user hears why nothing appears.
        if (terminal.empty() && !paths_.terminal)
            host().status_text(format_text(tool_text::NoTerminal, expanded));
        argv = terminal_argv(terminal, expanded);
    }

    process::Started started;
    if (capture || wait) {
        started = run_.start(argv, options, capture, wait);
    } else {
        started = process::start(argv, options); // nobody waits: reaped when it ends
    }
    if (!started.ok()) {
        if (started.error == ENOMEM)
            host().message_box(text(txt::OutOfMemory), {}, box::Ok | box::IconInformation);
        else
            host().message_box(
                format_text(kInvalidNameText, expanded.empty() ? kEmptyCommand : expanded), {},
                box::Ok | box::IconInformation);
        return false;
    }
    // Kept from the moment of the start, so that names in the output still resolve after the
    // project's DIR is edited.
    run_dir_ = dir.empty() ? paths::current_dir() : dir;
    // An untracked program needs nothing further: true means it was started, not that it
    // succeeded.
    if (!run_.running()) return true;
    run_command_text_ = expanded;
    run_from_script_ = from_script;
    host().status_text(running_text());
    ui_.start_ticks(kTickMs, [this] { tick(); });
    ui_.menus_changed();
    // run_ is polled in tick, so wait_until has to let the ticks through for this condition to
    // become true.
    if (wait && from_script) ui_.wait_until([this] { return !run_.running(); });
    return true;
}

std::string ProjectTools::running_text() const {
    if (!run_.running()) return {};
    return format_text(tool_text::Running, run_command_text_, run_time_text(run_.elapsed()));
}

void ProjectTools::tick() {
    struct stat st {};
    // A missing file counts as -1, which differs from an empty one: sizes of -1, 0, 512 and 512 on
    // successive ticks report a change at 0 and at the first 512.
    const long long size =
        ::stat(paths_.output.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
    const bool grew = size != output_size_;
    output_size_ = size;
    const bool ended_now = run_.poll();
    // The end of the run also refreshes the view, because output may have arrived between the size
    // check above and the poll.
    if (run_.capturing() && (grew || ended_now)) ws_.follow_file(paths_.output);
    if (ended_now)
        ended();
    else
        host().status_text(running_text());
}

void ProjectTools::ended() {
    // The ticks stop before the dialog below opens, or they would go on calling tick while it
    // waits for an answer.
    ui_.stop_ticks();
    host().status_text({});
    ui_.menus_changed();
    // A run that was not waited for, or one whose script reads the output itself, ends without the
    // dialog.
    if (!run_.waited() || run_from_script_) return;
    switch (ui_.compile_complete(run_.exit_status().value_or(-1))) {
    case CompleteChoice::Analyze:
        step(StepDirection::Next);
        break;
    case CompleteChoice::LoadOutput:
        if (load_output_) load_output_();
        break;
    case CompleteChoice::Cancel:
        break;
    }
}

bool ProjectTools::stop() {
    if (!run_.running()) {
        host().status_text(text(tool_text::NotRunning));
        return false;
    }
    // The cleanup is done here and not through ended, so a stopped run brings up no Compile
    // Complete dialog.
    run_.stop();
    ui_.stop_ticks();
    ui_.menus_changed();
    host().status_text(text(tool_text::Stopped));
    return true;
}

void ProjectTools::next_error() {
    step(StepDirection::Next);
}

void ProjectTools::previous_error() {
    step(StepDirection::Previous);
}

void ProjectTools::step(StepDirection d) {
    // run_dir_ is empty until a program has been started; an output file already present is then
    // read against the project's directory, or else the current one.
    const std::string dir =
        run_dir_.empty() ? (tool_directory().empty() ? paths::current_dir() : tool_directory())
                         : run_dir_;
    StepResult r = nav_.step(d, paths_.output, parsing_, dir);
    if (!r.entry) {
        ws_.clear_selection();
        ws_.error_status(text(r.status_text));
        return;
    }
    // An entry accepted by keyword alone may name no file; its text is still shown. When the file
    // cannot be shown, the status is left as it is.
    if (!r.entry->file.empty() && !ws_.show_error_at(r.entry->file, r.entry->line)) return;
    ws_.error_status(r.entry->text);
}

bool ProjectTools::view_output() {
    if (!is_file(paths_.output)) {
        host().message_box(format_text(txt::CantOpen, paths_.output), {},
                           box::Ok | box::IconInformation);
        return false;
    }
    return ws_.show_file(paths_.output);
}

} // namespace vx::tools
