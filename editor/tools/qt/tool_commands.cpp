/*
 * Connects the project tools to the editor frame. Menu commands, script requests and command lines
 * come in through the router handlers or the project host methods and are passed on to tools_,
 * which calls back through the ToolUi methods for timers, waiting, menus and the completion
 * dialog. Whatever concerns the frame leaves through hooks_, and most hooks are tested before use
 * because they may be empty. install() has to run before the menu commands reach this object.
 */
#include "editor/tools/qt/tool_commands.h"

#include "editor/resources/commands.h"
#include "editor/resources/texts.h"
#include "editor/tools/qt/compile_complete_dialog.h"
#include "editor/tools/qt/project_dialog.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace vx::tools::qt {

// tools_ receives this object as its ToolUi while the object is still being built, and config_dir_
// and ticks_ are set only after it.
ToolCommands::ToolCommands(QWidget* frame, ToolWorkspace& ws, core::PreviousFiles& files,
                           ToolPaths paths, ToolCommandHooks hooks)
    : frame_(frame), hooks_(std::move(hooks)), tools_(ws, *this, files, paths),
      config_dir_(paths.config_dir) {
    ticks_ = new QTimer(this);
    connect(ticks_, &QTimer::timeout, this, [this] {
        if (tick_) tick_();
    });
    tools_.set_load_output([this] {
        if (hooks_.post_command) hooks_.post_command(cmd::SearchViewOutput);
    });
}

ToolCommands::~ToolCommands() {
    // A tool still running when the editor goes ends with it.
    if (tools_.running()) tools_.stop();
}

void ToolCommands::install(app::CommandRouter& router) {
    for (const ToolInfo& t : kTools) {
        // The handlers outlive this loop, so each one captures its own copy of the kind.
        const ToolKind k = t.kind;
        router.set_handler(
            t.command, [this, k](std::intptr_t) { tools_.run_tool(k); },
            [this, k] { return !tools_.project().command_of(k).empty(); });
    }
    router.set_handler(cmd::SearchNextErr, [this](std::intptr_t) { tools_.next_error(); });
    router.set_handler(cmd::SearchPrevErr, [this](std::intptr_t) { tools_.previous_error(); });
    router.set_handler(cmd::SearchViewOutput, [this](std::intptr_t) { tools_.view_output(); });
    router.set_handler(cmd::RunConfig, [this](std::intptr_t) { configure(); });
    router.set_handler(
        cmd::RunStop, [this](std::intptr_t) { tools_.stop(); },
        [this] { return tools_.running(); });
}

bool ToolCommands::configure() {
    ProjectDialogHooks h;
    h.help = hooks_.help;
    h.accepted = hooks_.write_settings;
    // The path is compared instead of relying on the result, because Open and Save in the dialog
    // can change it even when the user then cancels.
    const std::string before = tools_.project_path();
    const bool ok = run_project_dialog(frame_, tools_, h);
    if (tools_.project_path() != before && hooks_.project_path_changed)
        hooks_.project_path_changed(tools_.project_path());
    // The tool commands may have been emptied or filled in, which decides whether their menu
    // entries can be used.
    menus_changed();
    return ok;
}

bool ToolCommands::may_close() {
    tools_.poll(); // a run that ended since the last tick asks nothing
    if (!tools_.running()) return true;
    const BoxResult r =
        host().message_box(text(tool_text::StopAndExit), {}, box::YesNo | box::IconQuestion);
    // Any answer but Yes keeps both the tool and the editor running.
    if (r != BoxResult::Yes) return false;
    tools_.stop();
    return true;
}

bool ToolCommands::set_project(const std::string& file) {
    const bool ok = tools_.set_project(file);
    // Reports the path whether or not the call succeeded.
    if (hooks_.project_path_changed) hooks_.project_path_changed(tools_.project_path());
    return ok;
}

bool ToolCommands::load_project(const std::string& file) {
    // A bare name (start-up's PROJECT setting) lies in the configuration directory, and a
    // project that is not there gives the default one.
    return tools_.load_project(project_path_from_setting(file, config_dir_));
}

bool ToolCommands::run_command(std::string_view command_line) {
    return tools_.run_command(std::string(command_line), tools_.request_capture(),
                              tools_.request_wait(), kCommandVerbText, true);
}

bool ToolCommands::run_tool_for_script(std::uint16_t command) {
    // A command that belongs to none of the five tools falls through to false.
    for (const ToolInfo& t : kTools)
        if (t.command == command) return tools_.run_tool(t.kind, true);
    return false;
}

CompleteChoice ToolCommands::compile_complete(int exit_status) {
    return run_compile_complete(frame_, exit_status, hooks_.sound && hooks_.sound());
}

// Keeps the editor responsive by running a nested event loop, so other handlers can run before
// this returns. The condition is tested every 20 ms, and once before the loop is entered, so a
// condition already met returns at once.
void ToolCommands::wait_until(const std::function<bool()>& done) {
    QEventLoop loop;
    QTimer check;
    connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    check.start(20);
    if (!done()) loop.exec();
}

void ToolCommands::start_ticks(int ms, std::function<void()> tick) {
    tick_ = std::move(tick);
    ticks_->start(ms);
}

void ToolCommands::stop_ticks() {
    if (ticks_) ticks_->stop();
}

void ToolCommands::menus_changed() {
    if (hooks_.menus_changed) hooks_.menus_changed();
}

} // namespace vx::tools::qt
