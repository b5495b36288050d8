// The project tools and the previous-files list inside the editor: made once by start-up,
// registered as the editor's ProjectHost, with the File-menu entries and the exit steps.
#pragma once

#include "editor/app/command_router.h"
#include "editor/app/qt/document_workspace.h"
#include "editor/core/previous_files.h"
#include "editor/tools/qt/tool_commands.h"

#include <functional>
#include <string>
#include <string_view>

namespace vx {
struct Settings;
}

namespace vx::app {

class DocumentArea;
class FrameWindow;

class ToolsPart {
  public:
    ToolsPart(const std::string& ini, FrameWindow& frame, DocumentArea& documents,
              Settings& settings);

    ProjectHost& projects() { return commands_; }
    tools::ProjectTools& tools() { return commands_.tools(); }
    core::PreviousFiles& previous_files() { return previous_; }

    // The commands of the Project menu, Next and Previous Error, View Compiler Output,
    // Previous files and the numbered File-menu entries; `help` opens a help keyword and
    // `write_settings` is the exit writer (after Project Management's OK).
    void install(CommandRouter& router, std::function<void(std::string_view)> help,
                 std::function<void()> write_settings);
    // Before the exit writer: the active document becomes entry 1 (LASTFILE), PROJECT is the
    // current project path. The writer's project step saves the project (FILE2-FILE20).
    void before_exit();
    void save_project() { commands_.tools().save_project(); }
    // The editor may close (no tool runs, or the user agreed to stop it).
    bool may_close() { return commands_.may_close(); }
    // Shows the numbered entries in the File menus again.
    void rebuild_file_menu();

  private:
    void reopen(const std::string& path);

    FrameWindow& frame_;
    DocumentArea& documents_;
    Settings& settings_;
    core::PreviousFiles previous_;
    DocumentWorkspace workspace_;
    tools::qt::ToolCommands commands_;
    std::function<void(std::string_view)> help_;
};

} // namespace vx::app
