// Find, Repeat Last Find and Replace: the logic behind the dialogs and the requests. A dialog
// only collects its fields and calls these.
#pragma once

#include "editor/search/search_state.h"
#include "editor/search/search_window.h"

#include <string>
#include <string_view>
#include <vector>

namespace vx::search {

enum class ConfirmAnswer { Yes, No, Cancel };

// Asks "Replace this occurrence?" while a match is selected. The Confirm Replace dialog
// implements it; host_confirm() is a question box through the host with Yes, No, Cancel.
class ReplaceConfirmer {
  public:
    virtual ~ReplaceConfirmer() = default;
    virtual ConfirmAnswer confirm() = 0;
};
ReplaceConfirmer& host_confirm();

// --- opening either dialog

// When the window's selection lies in one block, is 1 to kMaxFindText bytes long and holds no
// byte of the document's line end, it becomes the find text and enters the search history.
// True when it did.
bool take_selection_as_find_text(SearchWindow& win, SearchState& state);

// The entries of a dialog's combo box: the current text (when not empty; it also becomes
// slot 1 of the list) and the non-empty slots 2-12.
std::vector<std::string> combo_entries(std::string_view current, History& list);

// What the Find dialog shows when it opens (the selection may first become the find text).
struct FindDialogStart {
    std::vector<std::string> entries; // the combo box list
    std::string text;                 // its edit field
    bool match_case = true, regular = true;
    bool search_enabled = false; // Forward and Backward: only with a text
};
FindDialogStart start_find_dialog(SearchWindow* win, SearchState& state);

// --- Find dialog: the Forward and Backward buttons. The text is cut to kMaxFindText bytes; an
// empty one closes the dialog without searching (false). Otherwise the direction is set, the
// search runs from the caret (caption "Find" when nothing is found) and the text enters the
// history whether it was found or not. True when a match was selected.
bool find_from_dialog(SearchWindow* win, SearchState& state, std::string_view text, bool backward);

// Repeat Last Find (command 5060): nothing without a window or with an empty find text;
// otherwise removes the selection and searches from the caret with the current options.
// True when a match was selected.
bool repeat_last_find(SearchWindow* win, SearchState& state);

// --- Replace dialog
// Opening: the selection may become the find text; it is removed, and for a forward search
// the caret goes to the start of a selection that lay in one block.
void open_replace_dialog(SearchWindow* win, SearchState& state);

// What the Replace dialog shows when it opens, after open_replace_dialog().
struct ReplaceDialogStart {
    std::vector<std::string> find_entries, replace_entries;
    std::string find, replace;
    bool match_case = true, backwards = false, confirm = true, change_all = false, regular = true;
    bool ok_enabled = false; // only with a find text
};
ReplaceDialogStart start_replace_dialog(SearchWindow* win, SearchState& state);

struct ReplaceFields {
    std::string find, replace;
    bool match_case = true, backwards = false, confirm = true, change_all = false, regular = true;
};
// OK: takes the five check boxes and both texts (cut to kMaxFindText). False (the dialog
// counts as cancelled) for an empty find text, or an empty replacement that the user does
// not confirm ("Please confirm empty replace string."). Accepted texts enter the histories.
bool accept_replace_dialog(SearchState& state, const ReplaceFields& fields);

// The replace loop, after an accepted dialog or for a change request. Refuses a read-only
// document (text 227 in the status bar, a beep). Each replacement is one undoable edit; a
// replacement that fails (a block cannot grow) stops the loop with text 211. Change all
// without confirmation is one undoable edit as a whole (made in one pass over the blocks where
// that gives the same text). Change all goes forward through the rest of
// the document once: the search goes on after each inserted text, and after an empty match one byte
// further.
void replace_loop(SearchWindow* win, SearchState& state,
                  ReplaceConfirmer& confirmer = host_confirm());

} // namespace vx::search
