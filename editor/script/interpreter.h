// The interface to the script interpreter library: found and loaded by absolute path, every
// entry taken by name, started in its steps, asked to run script text; its calls back into
// the editor go to one dispatch function.
#pragma once

#include "editor/script/script_functions.h"
#include "platform/interp/vorscript.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::script {

// Start-up results besides success (-1): the library's file cannot be located, the system
// could not load it, an entry is missing, the interface number does not match, a start
// step or a memory request failed.
namespace load_error {
inline constexpr int Success = -1;
inline constexpr int NotFound = 2;
inline constexpr int LoadFailed = 11;
inline constexpr int MissingEntry = 33;
inline constexpr int Interface = 34;
inline constexpr int StateSize = 35; // 35-41: the start steps and their memory
inline constexpr int LastStep = 41;
} // namespace load_error

// The library's full path: beside the program, else in lib/vorelix or lib under the
// program's prefix; empty when none is there. Never a search path.
std::string find_interpreter(const std::string& program_dir);

class Interpreter {
  public:
    // What the library's calls do: every function number (the table's and the library's
    // own requests), with the texts of its arguments.
    using Dispatch = std::function<ScriptResult(int function, const std::string* args, int count)>;

    Interpreter() = default;
    ~Interpreter() { unload(); }
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // Loads and starts the library; load_error::Success or the error code. A missing entry
    // or an interface mismatch shows its message box first.
    int load(intptr_t frame, const std::string& library_path, const std::string& settings_file,
             std::uint16_t interface_number = VS_INTERFACE);
    // The final step, the blocks released, the library freed.
    void unload();
    bool loaded() const { return lib_ != nullptr; }

    struct Outcome {
        bool ok = false;
        bool stopped = false; // stopped on request, not by an error
        std::string error;    // "file:line: reason"
    };
    // Runs a script text; the library calls back through `dispatch` meanwhile.
    Outcome run(intptr_t owner, std::string_view text, const Dispatch& dispatch);

    // Identification after the start (title text 110).
    void identify(const std::string& title);
    // True when the interpreter used the key.
    bool key_hook(intptr_t frame, std::uint32_t message, std::uint32_t wparam);

    // The library's entries, for the script menus.
    VsLoadMenu load_menu_entry() const { return load_menu_; }
    VsMenuScript menu_script_entry() const { return menu_script_; }
    VsMenuHelp menu_help_entry() const { return menu_help_; }
    void* state() { return state_.data(); }
    // Why the last run or menu build failed ("file:line: reason").
    std::string last_error();

  private:
    void release();

    void* lib_ = nullptr;
    intptr_t frame_ = 0;
    VsControl control_ = nullptr;
    VsRun run_ = nullptr;
    VsLoadMenu load_menu_ = nullptr;
    VsMenuScript menu_script_ = nullptr;
    VsMenuHelp menu_help_ = nullptr;
    VsKeyHook key_hook_ = nullptr;
    VsIdentify identify_ = nullptr;
    VsLastError last_error_ = nullptr;
    std::vector<char> state_;
    std::vector<char> work_;
    std::vector<char> strings_;
    std::uint16_t link_word_ = 0; // the link's last word: 0 after a successful start
};

// The callback the library is handed (exposed for tests): dispatches to the run in progress.
int32_t interpreter_callback(intptr_t window, uint16_t, uint16_t, uint16_t, int32_t function,
                             VsResultProc result, uint16_t context1, uint16_t context2, uint16_t,
                             uint16_t, const VsText* args);

} // namespace vx::script
