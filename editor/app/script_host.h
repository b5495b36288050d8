// The script interpreter and the script menus as start-up and the command line reach them.
// The script subsystem implements it; until it is registered, the stand-in answers.
#pragma once

#include <string>

namespace vx::app {

class ScriptHost {
  public:
    virtual ~ScriptHost() = default;
    // False for the stand-in: there is no interpreter to load, start-up goes on without one
    // and every call below does nothing and answers false.
    virtual bool available() const = 0;
    // Loads the interpreter; false when it cannot be loaded (start-up then shows text 2000
    // and the editor closes).
    virtual bool load_interpreter() = 0;
    // Loads the menu files into the menu bar; called once the interpreter is loaded.
    virtual void load_menus() = 0;
    // Runs a macro file (the M option; a full path); false when it did not run.
    virtual bool run_macro_file(const std::string& file) = 0;
};

// The stand-in while the script subsystem is not there.
ScriptHost& no_scripts();

} // namespace vx::app
