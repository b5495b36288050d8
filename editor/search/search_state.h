// The program-wide search state: options, the find and replacement texts, their histories.
#pragma once

#include "editor/core/text_pos.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::search {

inline constexpr std::size_t kHistorySlots = 12;
inline constexpr std::size_t kMaxFindText = 158; // find and replacement texts (buffer 159)

// Slot 0 is history entry 1, the most recent one; empty slots are skipped when shown.
using History = std::array<std::string, kHistorySlots>;

// Puts `text` in front of the list. A text already present (compared without regard to
// case) moves to the front instead of appearing twice; one already in front changes nothing.
// A full list loses its oldest entry.
void add_to_history(History& list, std::string_view text);

// The state the settings store reads at start-up and writes at exit (CASE, REGULAR,
// BACKWARDS, CONFIRM, CHANGEALL, FIND, SEARCH2-12, REPLACE, REPLACE2-12); the frame hands
// its copy to every search command.
struct SearchState {
    bool match_case = true;
    bool regular = true;
    bool backwards = false;
    bool confirm = true;
    bool change_all = false;
    std::string find;    // at most kMaxFindText bytes
    std::string replace; // at most kMaxFindText bytes
    History search_history;
    History replace_history;

    // Run-time only. When set, a search that finds nothing says so in a message box.
    bool report_not_found = true;
    // The last match a command selected; an empty match at the caret is stepped over by
    // the next search, so repeating "^" or "$" moves on.
    std::optional<core::TextPos> last_empty_match;
};

// The settings store's record (vx::Settings) holds the same fields under the same names:
// the frame takes the state from it at start-up and gives it back before the exit writer.
template <class Settings> void take_from_settings(SearchState& state, const Settings& s) {
    state.match_case = s.match_case;
    state.regular = s.regular;
    state.backwards = s.backwards;
    state.confirm = s.confirm;
    state.change_all = s.change_all;
    state.find = s.find.substr(0, kMaxFindText);
    state.replace = s.replace.substr(0, kMaxFindText);
    for (std::size_t k = 0; k < kHistorySlots && k < s.search_history.size(); ++k)
        state.search_history[k] = s.search_history[k];
    for (std::size_t k = 0; k < kHistorySlots && k < s.replace_history.size(); ++k)
        state.replace_history[k] = s.replace_history[k];
}

template <class Settings> void give_to_settings(const SearchState& state, Settings& s) {
    s.match_case = state.match_case;
    s.regular = state.regular;
    s.backwards = state.backwards;
    s.confirm = state.confirm;
    s.change_all = state.change_all;
    s.find = state.find;
    s.replace = state.replace;
    for (std::size_t k = 0; k < kHistorySlots && k < s.search_history.size(); ++k)
        s.search_history[k] = state.search_history[k];
    for (std::size_t k = 0; k < kHistorySlots && k < s.replace_history.size(); ++k)
        s.replace_history[k] = state.replace_history[k];
}

} // namespace vx::search
