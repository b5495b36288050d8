// The calls start-up, the command line and the frame make into parts of the editor that are
// built later: the script interpreter and its menus, projects, printing, autosave and
// recovery, the toolbar, colouring. Each is empty until its part fills it in (in the
// editor's start-up, editor/app/qt/editor_app.cpp); an empty one does nothing.
#pragma once

#include <functional>
#include <string>

namespace vx::app {

struct LaterParts {
    // Loads the script interpreter; false when it cannot be loaded (text 2000, then the
    // editor closes). Empty: there is no interpreter to load, and the editor goes on.
    std::function<bool()> load_interpreter;
    // Loads the menu files into the menu bar (after the interpreter).
    std::function<void()> load_script_menus;
    // Runs a macro file (the M option).
    std::function<void(const std::string& file)> run_macro_file;
    // Makes a project current (the W option; start-up's project).
    std::function<void(const std::string& file)> use_project;
    // Prints an open document (the P option); true when it printed.
    std::function<bool(const std::string& path)> print_file;
    // One autosave (timer 1, every AUTOTIME minutes when AUTOSAVE is on).
    std::function<void()> autosave;
    // Offers the recovery of autosave files left by an earlier run (after start-up).
    std::function<void()> offer_recovery;
    // Deletes this run's autosave files (at the end of the loop).
    std::function<void()> remove_autosave_files;
    // Makes the toolbar (CONTROLBAR) and shows or hides it.
    std::function<void(bool shown)> set_toolbar;
    // One step of the colouring sequence; true while more are pending.
    std::function<bool()> colour_step;
};

} // namespace vx::app
