// Projects and tool runs as start-up, the command line and the frame's requests reach them.
// The tools subsystem implements it; until it is registered, the stand-in answers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::app {

class ProjectHost {
  public:
    virtual ~ProjectHost() = default;
    // False for the stand-in: projects are not built in, and every call below does nothing
    // and answers false.
    virtual bool available() const = 0;
    // Makes the file the current project and reads it (the W option); false when it did not
    // become current (the user has been told why).
    virtual bool set_project(const std::string& file) = 0;
    // Reads the project file without changing the current project path (start-up's project,
    // request 1243); false when it could not be read.
    virtual bool load_project(const std::string& file) = 0;
    // The wait and capture options kept for the next run_command (requests 1240, 1241).
    virtual void set_run_wait(std::uint32_t option) = 0;
    virtual void set_run_capture(std::uint32_t option) = 0;
    // Runs a command line with the kept options (request 1242); false when nothing ran. A
    // waited run returns only after the program ended, the editor painting meanwhile.
    virtual bool run_command(std::string_view command_line) = 0;
    // Runs a project tool (commands 5067-5071) for a script: as its menu item does, but a run
    // that captures its output returns only after the program ended, without the Compile
    // Complete dialog, so the script walks the output itself. False when nothing ran.
    virtual bool run_tool_for_script(std::uint16_t /*command*/) { return false; }
    // Ends the process group of the tool that runs (the Stop command); false when none runs.
    virtual bool stop_tool() { return false; }
};

// The stand-in while the tools subsystem is not there.
ProjectHost& no_projects();

} // namespace vx::app
