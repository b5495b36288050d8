// The answer to the desktop's "may the session end?": the user's Cancel refuses, and
// everything saved (or nothing changed) allows.
#pragma once

#include <functional>

namespace vx::app {

enum class SessionAnswer { Allow, Refuse };

// `may_ask`: the session manager lets us show the save questions; `ask_all` asks every
// document window in turn and is true when all may close. Without leave to ask, a changed
// document refuses, since closing it would lose the changes.
inline SessionAnswer answer_session_end(bool may_ask, bool any_modified,
                                        const std::function<bool()>& ask_all) {
    if (!may_ask) return any_modified ? SessionAnswer::Refuse : SessionAnswer::Allow;
    return ask_all && !ask_all() ? SessionAnswer::Refuse : SessionAnswer::Allow;
}

} // namespace vx::app
