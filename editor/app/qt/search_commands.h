// The search commands the frame can carry out without the search dialogs: Repeat Last Find,
// Find Matching Brace, and the find and change requests 1204-1206 of scripts.
#pragma once

#include "editor/search/qt/dialog_hooks.h"
#include "editor/search/requests.h"
#include "editor/search/search_state.h"
#include "platform/bus/message.h"

#include <cstdint>
#include <functional>

namespace vx {
struct Settings;
}

namespace vx::app {

class DocumentArea;
class FrameWindow;

class SearchCommands : private search::SearchDialogs {
  public:
    SearchCommands(FrameWindow& frame, DocumentArea& documents, Settings& settings);

    search::SearchState& state() { return state_; }
    // Puts the state back into the settings (before the exit writer).
    void store_in_settings();

    // Asks the help program for a keyword (the dialogs' Help buttons).
    void set_help(std::function<void(std::string_view keyword)> help) { help_ = std::move(help); }

    // 1204 and 1205 (repeat), 1206: the message as sent.
    std::uint32_t find(const bus::Message& m, bool repeat);
    std::uint32_t change(const bus::Message& m);

  private:
    // The Find and Replace dialogs, on the window the current request works on.
    void open_find_dialog() override;
    void open_replace_dialog() override;
    search::qt::SearchDialogHooks dialog_hooks();
    // Runs `action` on the active window as the search sees it (none without one) and
    // repaints afterwards; returns its result.
    int on_active(const std::function<int(search::SearchWindow*)>& action);
    // A search made in the Find (or, with `change`, the Replace) dialog: its recorded line,
    // with the texts and options the dialog left, so playing it back needs no dialog.
    void record_dialog(bool change);

    FrameWindow& frame_;
    DocumentArea& documents_;
    Settings& settings_;
    search::SearchState state_;
    std::function<void(std::string_view)> help_;
    search::SearchWindow* request_window_ = nullptr; // while a request runs
};

} // namespace vx::app
