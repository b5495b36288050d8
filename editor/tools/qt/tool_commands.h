// The project tools inside the editor: the menu commands, the requests and the command line
// reach them here; runs are watched from the event loop, so the editor paints and takes keys
// while a tool runs.
#pragma once

#include "editor/app/command_router.h"
#include "editor/app/project_host.h"
#include "editor/tools/project_tools.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <string_view>

class QTimer;
class QWidget;

namespace vx::tools::qt {

struct ToolCommandHooks {
    std::function<void(std::string_view keyword)> help;
    // The exit writer (after the Project Management dialog's OK).
    std::function<void()> write_settings;
    // Posts a command to the frame (Load Output File posts View Compiler Output).
    std::function<void(int command)> post_command;
    // Asks the frame to rebuild its menu states.
    std::function<void()> menus_changed;
    // Whether warning sounds are on (the Compile Complete dialog beeps).
    std::function<bool()> sound;
    // The current project path changed (the PROJECT setting follows it).
    std::function<void(const std::string& path)> project_path_changed;
};

class ToolCommands : public QObject, public ToolUi, public app::ProjectHost {
    Q_OBJECT
  public:
    ToolCommands(QWidget* frame, ToolWorkspace& ws, core::PreviousFiles& files, ToolPaths paths,
                 ToolCommandHooks hooks);
    ~ToolCommands() override;

    ProjectTools& tools() { return tools_; }
    void set_hooks(ToolCommandHooks hooks) { hooks_ = std::move(hooks); }
    // Installs the handlers of the tool, error and project commands.
    void install(app::CommandRouter& router);
    // The Project Management dialog (command 5072).
    bool configure();
    // Before the editor closes: true when no tool runs, or the user agreed to stop it.
    bool may_close();

    // app::ProjectHost
    bool available() const override { return true; }
    bool set_project(const std::string& file) override;
    bool load_project(const std::string& file) override;
    void set_run_wait(std::uint32_t option) override { tools_.set_run_wait(option != 0); }
    void set_run_capture(std::uint32_t option) override { tools_.set_run_capture(option != 0); }
    bool run_command(std::string_view command_line) override;
    bool run_tool_for_script(std::uint16_t command) override;
    bool stop_tool() override { return tools_.stop(); }

    // ToolUi
    CompleteChoice compile_complete(int exit_status) override;
    void wait_until(const std::function<bool()>& done) override;
    void start_ticks(int ms, std::function<void()> tick) override;
    void stop_ticks() override;
    void menus_changed() override;

  private:
    QPointer<QWidget> frame_;
    ToolCommandHooks hooks_;
    ProjectTools tools_;
    QTimer* ticks_ = nullptr;
    std::function<void()> tick_;
    std::string config_dir_;
};

} // namespace vx::tools::qt
