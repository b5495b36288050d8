// The search commands the frame can carry out without the search dialogs: Repeat Last Find,
// Find Matching Brace, and the find and change requests 1204-1206 of scripts.
#pragma once

#include "editor/search/requests.h"
#include "editor/search/search_state.h"
#include "platform/bus/message.h"

#include <cstdint>
#include <functional>

namespace vx {
struct Settings;
}

namespace vx::app {

class DocumentHost;
class FrameWindow;

class SearchCommands : private search::SearchDialogs {
  public:
    SearchCommands(FrameWindow& frame, DocumentHost& documents, Settings& settings);

    search::SearchState& state() { return state_; }
    // Puts the state back into the settings (before the exit writer).
    void store_in_settings();

    // 1204 and 1205 (repeat), 1206: the message as sent.
    std::uint32_t find(const bus::Message& m, bool repeat);
    std::uint32_t change(const bus::Message& m);

  private:
    // The dialogs are the search dialogs' own; until they are in the tree the commands that
    // open them are greyed and a request for a dialog does nothing.
    void open_find_dialog() override {}
    void open_replace_dialog() override {}
    // Runs `action` on the active window as the search sees it (none without one) and
    // repaints afterwards; returns its result.
    int on_active(const std::function<int(search::SearchWindow*)>& action);

    FrameWindow& frame_;
    DocumentHost& documents_;
    Settings& settings_;
    search::SearchState state_;
};

} // namespace vx::app
