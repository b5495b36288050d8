// CallScriptFunction: what each function of the table does, mostly by handing it to the
// frame's own request handlers (the same ones the macro library reaches over the bus).
#pragma once

#include "editor/app/private_messages.h"
#include "editor/app/subsystems.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vx::script {

inline constexpr int kUnknownFunctionText = 10102;
inline constexpr int kVersionText = 111;

struct ScriptResult {
    int status = 0; // 0, or -3 for a number the table does not list
    bool is_text = false;
    std::int32_t number = 0;
    std::string text;
};

// What the functions need beyond the frame's request handlers. The defaults answer what a
// missing part answers: nothing done.
class ScriptExtras {
  public:
    virtual ~ScriptExtras() = default;
    // The command has a handler and may run now (the menu item would not be grey).
    virtual bool command_available(int /*id*/) { return false; }
    // Column-block selection on, a present selection kept.
    virtual void column_block_on() {}
    // A line end at the caret, as the Enter key makes it; false without a document.
    virtual bool new_line() { return false; }
    // Starts or stops recording; 1 when one was started or stopped.
    virtual std::uint32_t toggle_recording() { return 0; }
    // Builds the script menus again.
    virtual void reload_menus() {}
    // Runs MACROname.MAC (name already checked: letters, digits and '_').
    virtual void call_macro(std::string_view /*name*/) {}
    // Ends the program once the running script has ended.
    virtual void exit_after_script() {}
};

// Numeric arguments: leading blanks skipped, an optional sign, digits up to the first
// other character; no digits gives 0.
std::int64_t decimal_argument(std::string_view text);

// True when a wcallmacro name is made only of letters, digits and '_' (and not empty).
bool plain_macro_name(std::string_view name);

// Performs function `number` with its argument texts (those beyond its count are ignored):
// on the frame's request handlers, the subsystems (projects and tool runs, the toolbar) and
// the extras. It runs as a request from another program does (in a RequestScope): a box it
// would open goes to the status line instead, and a number answer becomes 0 (failed).
ScriptResult call_script_function(app::FrameServices& frame, const app::Subsystems& parts,
                                  ScriptExtras& extras, int number, const std::string* args,
                                  int arg_count);

} // namespace vx::script
