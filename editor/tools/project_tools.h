// The project tools as the editor's commands reach them: the current project, the five
// tools and commands run on request, Stop, Next and Previous Error and View Compiler Output.
#pragma once

#include "editor/core/previous_files.h"
#include "editor/tools/error_navigation.h"
#include "editor/tools/project_settings.h"
#include "editor/tools/tool_run.h"
#include "editor/tools/tool_workspace.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx::tools {

// Texts of ours.
namespace tool_text {
inline constexpr int Busy = 2770;        // a run was refused while another captures
inline constexpr int StopAndExit = 2771; // the question when the editor closes during a run
inline constexpr int Running = 2772;     // the status text while a tool runs
inline constexpr int ExitStatus = 2773;  // the Compile Complete dialog's line
inline constexpr int Stopped = 2774;
inline constexpr int NotRunning = 2777;
inline constexpr int NoTerminal = 3800; // a run without capture, and no terminal to show it in
} // namespace tool_text

struct ToolPaths {
    std::string config_dir;              // DEFAULT.VPJ and bare project names
    std::string data_dir;                // EDTEMP.sh
    std::string output;                  // the OUTPUT setting: captured output
    std::optional<std::string> terminal; // the TERMINAL setting when given
};

class ProjectTools {
  public:
    ProjectTools(ToolWorkspace& ws, ToolUi& ui, core::PreviousFiles& files, ToolPaths paths);
    ~ProjectTools();

    // --- the project
    // Reads the file into the current project (keys, previous files 2-20, error keys); the
    // current project path stays.
    bool load_project(const std::string& path);
    // Makes the path current, reads it and writes it back (so a new name creates the file).
    bool set_project(const std::string& path);
    // Writes the current project to its path; false when a write failed.
    bool save_project();
    const std::string& project_path() const { return project_path_; }
    void set_project_path(std::string path) { project_path_ = std::move(path); }
    ProjectSettings& project() { return project_; }
    // After the project was changed in memory (the dialog): the error keys again.
    void project_changed();
    // The directory tools start in ("" for the editor's own).
    std::string tool_directory() const;

    // --- runs
    // A tool of the project: needs an active document window. For a script, a capturing run
    // returns after the program ended, without the Compile Complete dialog.
    bool run_tool(ToolKind k, bool from_script = false);
    // A command line on request, with its own capture and wait flags; `from_script`: the
    // script waits for it and walks the output itself, so no Compile Complete dialog.
    bool run_command(const std::string& command, bool capture, bool wait, int verb_text,
                     bool from_script);
    // Ends the run's process group.
    bool stop();
    // Looks at once whether the run ended (as the next tick would).
    void poll() {
        if (run_.running()) tick();
    }
    bool busy() const { return run_.busy(); }
    bool running() const { return run_.running(); }
    // The status text while a tool runs ("" when none).
    std::string running_text() const;
    // The options requests 1240 and 1241 keep for 1242.
    void set_run_wait(bool on) { request_wait_ = on; }
    void set_run_capture(bool on) { request_capture_ = on; }
    bool request_wait() const { return request_wait_; }
    bool request_capture() const { return request_capture_; }

    // --- errors
    void next_error();
    void previous_error();
    // Opens the output file as a document; false (with text 201) when there is none.
    bool view_output();
    ErrorNavigation& navigation() { return nav_; }
    const std::string& output_file() const { return paths_.output; }
    const ErrorParsingSettings& parsing() const { return parsing_; }

    // Called when a run ends (the frame posts View Compiler Output with it).
    void set_load_output(std::function<void()> f) { load_output_ = std::move(f); }
    // Reports a tool command for the macro recorder.
    void set_recorder(std::function<void(std::string_view name)> f) { record_ = std::move(f); }

  private:
    bool save_before_run(int verb_text);
    void step(StepDirection d);
    void tick();
    void ended();

    ToolWorkspace& ws_;
    ToolUi& ui_;
    core::PreviousFiles& files_;
    ToolPaths paths_;
    ProjectSettings project_;
    std::string project_path_;
    ErrorParsingSettings parsing_;
    ErrorNavigation nav_;
    ToolRun run_;
    std::string run_command_text_; // the expanded command of the run under way
    std::string run_dir_;          // where it started: names in its output are taken there
    long long output_size_ = -1;   // the output's size at the last tick
    bool run_from_script_ = false;
    bool request_wait_ = false, request_capture_ = false;
    std::function<void()> load_output_;
    std::function<void(std::string_view)> record_;
};

} // namespace vx::tools
