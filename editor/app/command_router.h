// The one route every command takes: a CommandId is looked up in one table of handlers.
#pragma once

#include "editor/resources/commands.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace vx::app {

// The one id that does not clear a kept status message.
inline constexpr int kKeepStatusCommand = 31006;

// A command's action; `lparam` is the message's lParam, passed on.
using CommandAction = std::function<void(std::intptr_t lparam)>;
// A state query for a menu item (enabled, checked).
using CommandState = std::function<bool()>;
// An action for a range of ids; its result is the reply (extension commands reply their own).
using RangeAction = std::function<std::uint32_t(int id, std::intptr_t lparam)>;

// The frame's side of routing.
struct RouteHooks {
    std::function<void()> clear_status_kept; // before every command but kKeepStatusCommand
    std::function<void()> check_caret;       // when a window asked for a caret check
    std::function<void()> clear_status_pane; // after previous files, 30000 and menu files
    std::function<void(int id)> unrouted;    // ids nobody handles (listed document windows)
    std::function<void(int id)> performed;   // after a table command ran (the recorder)
};

// A command without a handler is greyed and does nothing: the subsystem that owns it
// installs its handler when it is there. Handlers may re-enter perform() and may change
// the table while they run.
class CommandRouter {
  public:
    void set_hooks(RouteHooks hooks) { hooks_ = std::move(hooks); }
    // The hook after a table command ran (the macro recorder), kept apart from the frame's.
    void set_performed(std::function<void(int id)> performed) {
        hooks_.performed = std::move(performed);
    }

    // Installs (or replaces) the handler of one id. `enabled` and `checked` answer the menu
    // item's state; an empty `enabled` means always enabled while the handler exists.
    void set_handler(int id, CommandAction action, CommandState enabled = {},
                     CommandState checked = {});
    void remove_handler(int id);
    // Replaces the state queries of an installed handler; nothing when there is none.
    void set_state(int id, CommandState enabled, CommandState checked = {});
    bool has_handler(int id) const { return table_.count(id) != 0; }

    // Installs a handler for ids first..last; table entries win over ranges. When
    // `clears_status` is set, the status pane is cleared after the range's command.
    void set_range(int first, int last, RangeAction action, bool clears_status = false);

    // Grey when there is no handler, or its state query says so.
    bool enabled(int id) const;
    // The item's check mark, when it has one.
    std::optional<bool> checked(int id) const;

    // Routes one command and returns the frame's reply: 1 for cmd::LayOut, an extension
    // command's own reply, 0 for everything else.
    std::uint32_t perform(int id, std::intptr_t lparam = 0);

    // Set by a document window whose size changed; the next command checks the caret.
    void request_caret_check() { caret_check_pending_ = true; }

  private:
    struct Entry {
        CommandAction action;
        CommandState enabled;
        CommandState checked;
    };
    struct Range {
        int last;
        RangeAction action;
        bool clears_status;
    };
    const Range* find_range(int id, int& first) const;

    std::map<int, Entry> table_;
    std::map<int, Range> ranges_; // keyed by the first id; ranges do not overlap
    RouteHooks hooks_;
    bool caret_check_pending_ = false;
};

} // namespace vx::app
