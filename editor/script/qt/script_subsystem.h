// The script subsystem in the running editor: the interpreter loaded at start-up, script
// lines run with the editor held still around them (input refused, Esc stops the script,
// painting and the bus go on), the table's functions carried out on the frame's own
// request handlers, keyword help, the toolbar macro commands.
#pragma once

#include "editor/app/private_messages.h"
#include "editor/app/script_host.h"
#include "editor/script/interpreter.h"
#include "editor/script/qt/menu_files.h"
#include "editor/script/recorder.h"
#include "editor/script/script_functions.h"

#include <QObject>
#include <cstdint>
#include <string>
#include <string_view>

namespace vx::app {
class DocumentArea;
class FrameWindow;
} // namespace vx::app

namespace vx::script {

class ScriptSubsystem : public QObject, public app::ScriptHost, public ScriptExtras {
    Q_OBJECT
  public:
    ScriptSubsystem(app::FrameWindow& frame, app::DocumentArea& documents,
                    app::FrameServices& services, const app::Subsystems& parts,
                    std::string settings_file);
    ~ScriptSubsystem() override;

    // ScriptHost
    bool available() const override { return true; }
    bool load_interpreter() override;
    void load_menus() override { menus_.load(); }
    // Queued: the script runs once the event loop runs, so the bus already answers and Esc
    // reaches it; a command line over the bus does not wait for the script either.
    bool run_macro_file(const std::string& file) override;

    // RunScriptLine: runs one line of script text. `keep_dir` restores the working
    // directory afterwards. A failure shows text 2035 with the reason, in the status bar
    // when `quiet` (a request from another program, or a script). False when it failed, was
    // stopped or could not start (another script is being stopped).
    bool run_line(std::string_view line, bool keep_dir, bool quiet);

    // Installs keyword help (5088), the script menus' commands (2024-3023) and their status
    // help, and the toolbar macro commands (5207-5227).
    void install_commands();

    // The bus is about to run a request: while a script runs, any request that changes
    // something stops the script first; `handling` tells whether a request is running.
    void bus_request(std::uint32_t number);
    bool set_handling_request(bool on) {
        const bool was = from_bus_;
        from_bus_ = on;
        return was;
    }

    // A request from another program has been served: while recording, the requests that
    // do not pass through the command table record their lines here.
    void bus_handled(const bus::Message& message, const bus::Reply& reply);

    bool running() const { return depth_ > 0; }

    // ScriptExtras
    bool command_available(int id) override;
    void column_block_on() override;
    bool new_line() override;
    void call_macro(std::string_view name) override;
    void reload_menus() override { menus_.reload(); }
    void exit_after_script() override;
    std::uint32_t toggle_recording() override;

    Recorder& recorder() { return recorder_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Runs a script line from the event loop once nothing waits for the user.
    void run_when_idle(std::string line, bool quiet);
    ScriptResult dispatch(int function, const std::string* args, int count);
    ScriptResult poll();
    ScriptResult keyword_help();
    void record_function(int function, const std::string* args, int count);
    void record_command(int id);
    void report(const Interpreter::Outcome& outcome, bool quiet);

    app::FrameWindow& frame_;
    app::DocumentArea& documents_;
    app::FrameServices& services_;
    const app::Subsystems& parts_;
    std::string settings_file_;
    Interpreter interpreter_;
    Recorder recorder_;
    MenuFiles menus_;
    Interpreter::Dispatch dispatch_;
    int depth_ = 0;     // script lines running (a script may run another)
    int polling_ = 0;   // inside a poll: events are being handled under the script
    bool stop_ = false; // Esc or a request: the running scripts end
    bool exit_pending_ = false;
    bool from_bus_ = false;
};

} // namespace vx::script
