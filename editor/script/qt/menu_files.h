// The two script menus in the frame: the utility menu from VORELIX.MNU and the macro menu
// from MACRO.MNU, built by the interpreter, placed in both menu bars, their items run as
// scripts, their status help, and both built again when a file changed.
#pragma once

#include "platform/interp/vorscript.h"

#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QMenu;

namespace vx::app {
class FrameWindow;
}

namespace vx::script {

class Interpreter;

class MenuFiles {
  public:
    // Command ranges and files of the two kinds.
    static constexpr int kUtility = 0;
    static constexpr int kMacro = 1;
    static constexpr int kFirstId[2] = {2024, 2524};
    static constexpr int kLastId[2] = {2523, 3023};
    static constexpr const char* kFile[2] = {"VORELIX.MNU", "MACRO.MNU"};

    // Runs a script text handed out by the interpreter (the menu item's, or a start-up
    // script); false when it failed. Quiet: errors go to the status bar.
    using Run = std::function<bool(std::string_view text, bool quiet)>;

    MenuFiles(app::FrameWindow& frame, Interpreter& interpreter, Run run);

    // Start-up: builds both menus from the files found, a broken file named in one message
    // each, and runs their start-up scripts (VORELIX.MNU's first).
    void load();
    // Builds both menus again; a menu whose file does not build keeps its popup and the
    // reason is shown.
    void reload();

    bool exists(int kind) const { return built_[kind]; }

    // RunScriptMenuItem for a command of the two ranges (id 0: the start-up script of
    // `kind`). `busy`: a script runs (the command beeps). `quiet`: asked by another program.
    bool run_item(int id, bool busy, bool quiet, int kind = kUtility, bool missing_ok = false);

    // The status help of a menu command, or none when it is no item of the script menus.
    std::optional<QString> help(int id);

  private:
    // Builds one menu from its file; false when it was not built (`error` says why).
    bool build(int kind, std::string& error);
    QMenu* make_popup(const VsMenu& menu, int kind) const;
    void show_error(const std::string& error) const;

    app::FrameWindow& frame_;
    Interpreter& interpreter_;
    Run run_;
    VsMenuRecord record_[2] = {};
    bool built_[2] = {false, false};
};

} // namespace vx::script
