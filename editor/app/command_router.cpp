/*
 * Holds two maps, one of single ids and one of id ranges, and sends each command through them.
 * perform() runs the hooks that come before a command, then tries the extension ranges, the table,
 * the remaining ranges and finally the unrouted hook. enabled() reads the same maps, so installing
 * or removing a handler also changes whether the menu item is grey.
 */
#include "editor/app/command_router.h"

namespace vx::app {

void CommandRouter::set_handler(int id, CommandAction action, CommandState enabled,
                                CommandState checked) {
    // An empty action counts as removal, so a table entry always holds something perform() can
    // call untested.
    if (!action) {
        remove_handler(id);
        return;
    }
    table_[id] = Entry{std::move(action), std::move(enabled), std::move(checked)};
}

void CommandRouter::remove_handler(int id) {
    table_.erase(id);
}

void CommandRouter::set_state(int id, CommandState enabled, CommandState checked) {
    auto it = table_.find(id);
    if (it == table_.end()) return;
    it->second.enabled = std::move(enabled);
    it->second.checked = std::move(checked);
}

void CommandRouter::set_range(int first, int last, RangeAction action, bool clears_status) {
    if (last < first) return;
    // A new range replaces any it overlaps.
    for (auto it = ranges_.begin(); it != ranges_.end();) {
        // With 10..20 installed, a new 15..30 erases the old range whole, so 10..14 lose their
        // handler too.
        if (it->first <= last && it->second.last >= first)
            it = ranges_.erase(it);
        else
            ++it;
    }
    // An empty action only clears what it overlaps.
    if (action) ranges_[first] = Range{last, std::move(action), clears_status};
}

const CommandRouter::Range* CommandRouter::find_range(int id, int& first) const {
    // The range before the first one starting past id is the only candidate, as ranges never
    // overlap.
    auto it = ranges_.upper_bound(id);
    if (it == ranges_.begin()) return nullptr;
    --it;
    if (id > it->second.last) return nullptr;
    first = it->first;
    return &it->second;
}

bool CommandRouter::enabled(int id) const {
    auto it = table_.find(id);
    if (it == table_.end()) {
        int first = 0;
        return find_range(id, first) != nullptr;
    }
    return !it->second.enabled || it->second.enabled();
}

std::optional<bool> CommandRouter::checked(int id) const {
    auto it = table_.find(id);
    if (it == table_.end() || !it->second.checked) return std::nullopt;
    return it->second.checked();
}

std::uint32_t CommandRouter::perform(int id, std::intptr_t lparam) {
    if (id != kKeepStatusCommand && hooks_.clear_status_kept) hooks_.clear_status_kept();

    if (caret_check_pending_ && id != cmd::LayOut && id != cmd::ChildDestroyed) {
        // Reset before the hook, so a perform() made from inside it does not check again.
        caret_check_pending_ = false;
        if (hooks_.check_caret) hooks_.check_caret();
    }

    int first = 0;
    // The extension library's commands go to it before anything else looks at the id.
    if (id >= cmd::kExtensionFirst && id <= cmd::kExtensionLast) {
        if (const Range* r = find_range(id, first)) {
            RangeAction action = r->action; // a handler may change the table
            return action(id, lparam);
        }
    }

    if (auto it = table_.find(id); it != table_.end()) {
        // Copied, since the handler may replace its own entry while running.
        CommandAction action = it->second.action;
        action(lparam);
        if (hooks_.performed) hooks_.performed(id);
        if (id == cmd::PostLayOut && hooks_.clear_status_pane) hooks_.clear_status_pane();
        return id == cmd::LayOut ? 1 : 0;
    }

    if (const Range* r = find_range(id, first)) {
        RangeAction action = r->action;
        // Read before the call, because the action may erase the range r points to.
        bool clears = r->clears_status;
        std::uint32_t reply = action(id, lparam);
        if (clears && hooks_.clear_status_pane) hooks_.clear_status_pane();
        return reply;
    }

    if (hooks_.unrouted) hooks_.unrouted(id);
    return id == cmd::LayOut ? 1 : 0;
}

} // namespace vx::app
