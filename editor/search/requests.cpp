// The find and change requests without a dialog.
#include "editor/search/requests.h"

namespace vx::search {
namespace {

// Sets report-not-found from the request for the length of one call, and back to 1.
class ReportScope {
  public:
    ReportScope(SearchState& state, std::uint16_t flags) : state_(state) {
        state_.report_not_found = flags & request_flag::ReportNotFound;
    }
    // Sets the value back to true rather than to what it was on entry, so a scope opened inside
    // another would turn reporting on for the rest of the outer one.
    ~ReportScope() { state_.report_not_found = true; }
    ReportScope(const ReportScope&) = delete;
    ReportScope& operator=(const ReportScope&) = delete;

  private:
    SearchState& state_;
};

int selected(SearchWindow* win) {
    return win && win->selection() ? 1 : 0;
}

} // namespace

int find_request(SearchWindow* win, SearchState& state, const FindRequest* request,
                 SearchDialogs& dialogs) {
    // The Dialog bit is tested before the text, so a request with that bit opens the dialog even
    // when its text is empty.
    if (!request || (request->flags & request_flag::Dialog)) {
        if (!win) return 0;
        dialogs.open_find_dialog();
        return selected(win);
    }
    // Checked before state is touched, so a refused request leaves the last find text and options
    // as they were.
    if (!win || request->text.empty()) return 0;
    ReportScope scope(state, request->flags);
    state.find.assign(request->text.substr(0, kMaxFindText));
    state.match_case = request->flags & request_flag::MatchCase;
    // The bit is inverted: flags 12 (MatchCase and Forward) search forward with case, flags 0
    // search backward without it. These options stay in state after the call, and state.regular is
    // not changed here.
    state.backwards = !(request->flags & request_flag::Forward);
    repeat_last_find(win, state);
    return selected(win);
}

int repeat_request(SearchWindow* win, SearchState& state, const FindRequest* request) {
    if (!win) return 0;
    if (!request) {
        // No ReportScope here: whether a failed search is reported follows state as it stands.
        repeat_last_find(win, state);
        return selected(win);
    }
    if (request->text.empty()) return 0;
    // An old selection left in place could make the reply 1 although this search found nothing.
    win->remove_selection();
    ReportScope scope(state, request->flags);
    repeat_last_find(win, state);
    return selected(win);
}

int change_request(SearchWindow* win, SearchState& state, const ChangeRequest* request,
                   SearchDialogs& dialogs, ReplaceConfirmer& confirmer) {
    if (!win) return 0;
    if (!request || (request->flags & request_flag::Dialog)) {
        dialogs.open_replace_dialog();
        return request ? 0 : 1;
    }
    // An empty replacement is refused too, so this request cannot be used to delete matches.
    if (request->text.empty() || request->replacement.empty()) return 0;
    ReportScope scope(state, request->flags);
    state.find.assign(request->text.substr(0, kMaxFindText));
    state.replace.assign(request->replacement.substr(0, kMaxFindText));
    state.match_case = request->flags & request_flag::MatchCase;
    state.backwards = !(request->flags & request_flag::Forward);
    state.confirm = request->flags & request_flag::Confirm;
    state.change_all = request->flags & request_flag::ChangeAll;
    replace_loop(win, state, confirmer);
    // Says that the loop was run, not that anything was replaced.
    return 1;
}

} // namespace vx::search
