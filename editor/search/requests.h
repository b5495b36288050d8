// The find and change requests without a dialog (private messages 1204, 1205 and 1206), as
// scripts and the macro command library send them.
#pragma once

#include "editor/search/find_commands.h"

#include <cstdint>
#include <string_view>

namespace vx::search {

// Flag bits of FindRequest and ChangeRequest; other bits are ignored.
namespace request_flag {
inline constexpr std::uint16_t ReportNotFound = 1; // tell the user when nothing is found
inline constexpr std::uint16_t Dialog = 2;         // open the dialog instead
inline constexpr std::uint16_t MatchCase = 4;
inline constexpr std::uint16_t Forward = 8; // clear: backward
inline constexpr std::uint16_t ChangeAll = 16;
inline constexpr std::uint16_t Confirm = 32;
} // namespace request_flag

// The records as they arrive on the bus; a null text arrives as an empty one.
struct FindRequest {
    std::uint16_t flags = 0;
    std::string_view text;
};
struct ChangeRequest {
    std::uint16_t flags = 0;
    std::string_view text;
    std::string_view replacement;
};

// What the requests ask of the frame: open a dialog (and run what it asks for).
class SearchDialogs {
  public:
    virtual ~SearchDialogs() = default;
    virtual void open_find_dialog() = 0;    // command 5059
    virtual void open_replace_dialog() = 0; // command 5061: the dialog, then the replace loop
};

// 1204: with a null request or the Dialog bit, the Find dialog. Otherwise, with a text, that
// text becomes the find text (not entered in the history), case and direction come from the
// flags, and Repeat Last Find runs, silent unless ReportNotFound. Reply 1 when the window has
// a selection afterwards, else 0 (at once without a window or with an empty text).
int find_request(SearchWindow* win, SearchState& state, const FindRequest* request,
                 SearchDialogs& dialogs);

// 1205: with a null request, Repeat Last Find. Otherwise, with a non-empty text (which is not
// used), Repeat Last Find with the last find text, silent unless ReportNotFound. Reply as 1204.
int repeat_request(SearchWindow* win, SearchState& state, const FindRequest* request);

// 1206: with a null request, the Replace dialog (reply 1); with the Dialog bit, the same and
// reply 0. Otherwise both texts must be non-empty (else reply 0): they become the find and
// replacement texts (not entered in the histories), case, direction, confirm and change all
// come from the flags, and the replace loop runs without the dialog; reply 1.
int change_request(SearchWindow* win, SearchState& state, const ChangeRequest* request,
                   SearchDialogs& dialogs, ReplaceConfirmer& confirmer = host_confirm());

} // namespace vx::search
