// The stand-ins of the subsystems that are not built in: each says it is not available and
// does nothing.
#include "editor/app/subsystems.h"

namespace vx::app {
namespace {

class NoProjects final : public ProjectHost {
  public:
    bool available() const override { return false; }
    bool set_project(const std::string&) override { return false; }
    bool load_project(const std::string&) override { return false; }
    void set_run_wait(std::uint32_t) override {}
    void set_run_capture(std::uint32_t) override {}
    bool run_command(std::string_view) override { return false; }
};

class NoScripts final : public ScriptHost {
  public:
    bool available() const override { return false; }
    bool load_interpreter() override { return false; }
    void load_menus() override {}
    bool run_macro_file(const std::string&) override { return false; }
};

class NoPrinter final : public Printer {
  public:
    bool available() const override { return false; }
    bool print_file(const std::string&) override { return false; }
};

// These calls return nothing, so a caller can learn only from available() that no save or recovery
// took place.
class NoAutosave final : public Autosave {
  public:
    bool available() const override { return false; }
    void save_now() override {}
    void offer_recovery() override {}
    void remove_files(bool) override {}
};

class NoToolbar final : public Toolbar {
  public:
    bool available() const override { return false; }
    void set_shown(bool) override {}
    std::uint32_t add_button(std::uint32_t, std::int64_t) override { return 0; }
    std::uint32_t remove_button(std::uint32_t, std::int64_t) override { return 0; }
};

} // namespace

// The object is built at the first call and lasts until the program ends, so Subsystems can take
// its address in a member initialiser, before anything is registered. Each call returns the same
// object. The four functions below work the same way.
ProjectHost& no_projects() {
    static NoProjects none;
    return none;
}
ScriptHost& no_scripts() {
    static NoScripts none;
    return none;
}
Printer& no_printer() {
    static NoPrinter none;
    return none;
}
Autosave& no_autosave() {
    static NoAutosave none;
    return none;
}
Toolbar& no_toolbar() {
    static NoToolbar none;
    return none;
}

} // namespace vx::app
