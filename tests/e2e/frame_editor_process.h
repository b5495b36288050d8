// Starting the real editor for end-to-end tests: a private configuration and runtime
// directory, offscreen, and waiting for its frame to be there.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx::e2e {

// A private VORELIX_HOME, XDG_RUNTIME_DIR and XDG_STATE_HOME, removed with the object.
struct EditorHome {
    EditorHome();
    ~EditorHome();
    EditorHome(const EditorHome&) = delete;
    EditorHome& operator=(const EditorHome&) = delete;

    std::string root;    // holds both, and a "work" directory for documents
    std::string config;  // VORELIX_HOME
    std::string runtime; // XDG_RUNTIME_DIR
    std::string work;

    std::string ini() const { return config + "/VORELIX.INI"; }
    std::string bus_dir() const { return runtime + "/vorelix/bus"; }
    // Environment entries for a child: the directories and the offscreen platform, then
    // `extra` (NAME=value; a name given there replaces ours).
    std::vector<std::string> environment(const std::vector<std::string>& extra = {}) const;
};

// One started `vorelix` (build/bin/vorelix).
class EditorProcess {
  public:
    // Starts it with `args` in `cwd` (the home's work directory when empty).
    EditorProcess(const EditorHome& home, const std::vector<std::string>& args,
                  const std::string& cwd = {}, const std::vector<std::string>& extra_env = {});
    ~EditorProcess(); // kills the process if it still runs
    EditorProcess(const EditorProcess&) = delete;
    EditorProcess& operator=(const EditorProcess&) = delete;

    int pid() const { return pid_; }
    bool started() const { return pid_ > 0; }

    // Waits until this process serves the frame's class on the bus.
    bool wait_ready(std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Sends a signal.
    void signal(int sig);
    // Waits for the end; the exit code, or nullopt after the limit (or 128 + a signal).
    std::optional<int> wait_exit(std::chrono::milliseconds limit = std::chrono::seconds(20));
    bool running();
    // What the program wrote to stdout and stderr so far.
    std::string output() const;

  private:
    const EditorHome& home_;
    int pid_ = -1;
    std::optional<int> status_;
    std::string log_;
};

// The path of the built editor.
std::string editor_program();

// The whole text of a file; empty when it cannot be read.
std::string read_file(const std::string& path);
bool write_file(const std::string& path, const std::string& text);

// The keys of `section` of a profile file, in file order.
std::vector<std::string> keys_in_order(const std::string& path, const std::string& section);

// Asks `done` every 20 ms until it holds or `limit` has passed; its last answer.
bool eventually(const std::function<bool()>& done,
                std::chrono::milliseconds limit = std::chrono::seconds(15));

} // namespace vx::e2e
