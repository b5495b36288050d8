/*
 * Connects the search commands and the bus's find and change requests to the active document. Both
 * routes go through on_active, which wraps the editor in a SearchWindow for one action and then
 * refreshes the view. They share state_, the search texts and options, loaded from the settings at
 * construction and given back by store_in_settings. A request that needs a dialog calls back into
 * this object, which finds its window in request_window_. Accepted dialogs are passed to the
 * recorder.
 */
#include "editor/app/qt/search_commands.h"

#include "editor/app/qt/document_area.h"
#include "editor/app/qt/frame_window.h"
#include "editor/app/settings.h"
#include "editor/resources/commands.h"
#include "editor/search/brace_match.h"
#include "editor/search/editor_search_window.h"
#include "editor/search/qt/confirm_replace_dialog.h"
#include "editor/search/qt/find_dialog.h"
#include "editor/search/qt/replace_dialog.h"
#include "editor/view/qt/edit_widget.h"
#include "editor/view/qt/screen_font.h"
#include "platform/host/host.h"

namespace vx::app {
namespace {

// Reads the first two bytes as a little-endian number: 0x05, 0x01 gives 0x0105. The casts to
// unsigned char stop a byte above 0x7F from being sign-extended. A missing or short record gives
// 0.
std::uint16_t flags_of(const bus::Message& m) {
    if (!m.record || m.record->size() < 2) return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>((*m.record)[0]) |
                                      static_cast<unsigned char>((*m.record)[1]) << 8);
}

// The view points into the message, which must outlive it. A missing text reads as empty.
std::string_view text_at(const bus::Message& m, std::size_t i) {
    return i < m.texts.size() ? std::string_view(m.texts[i]) : std::string_view();
}

} // namespace

SearchCommands::SearchCommands(FrameWindow& frame, DocumentArea& documents, Settings& settings)
    : frame_(frame), documents_(documents), settings_(settings) {
    search::take_from_settings(state_, settings_);
    CommandRouter& r = frame_.router();
    // The second function tells whether the command is available: repeating needs both a document
    // and a text to find.
    r.set_handler(
        cmd::SearchNext,
        [this](std::intptr_t) {
            on_active([this](search::SearchWindow* w) {
                return search::repeat_last_find(w, state_) ? 1 : 0;
            });
        },
        [this] { return documents_.active() != nullptr && !state_.find.empty(); });
    auto has_window = [this] { return documents_.active() != nullptr; };
    r.set_handler(
        cmd::SearchFind,
        [this](std::intptr_t) {
            on_active([this](search::SearchWindow* w) {
                // w is null when no document is active. A dialog that returns false is neither
                // recorded nor reported as done.
                if (!w || !search::qt::run_find_dialog(&frame_, w, state_, dialog_hooks()))
                    return 0;
                record_dialog(false);
                return 1;
            });
        },
        has_window);
    r.set_handler(
        cmd::SearchChange,
        [this](std::intptr_t) {
            on_active([this](search::SearchWindow* w) {
                if (!w || !search::qt::run_replace_dialog(&frame_, w, state_, dialog_hooks()))
                    return 0;
                record_dialog(true);
                return 1;
            });
        },
        has_window);
    r.set_handler(
        cmd::SearchBrace,
        [this](std::intptr_t) {
            on_active([](search::SearchWindow* w) { return search::match_brace(w) ? 1 : 0; });
        },
        [this] { return documents_.active() != nullptr; });
}

search::qt::SearchDialogHooks SearchCommands::dialog_hooks() {
    search::qt::SearchDialogHooks hooks;
    hooks.help = help_;
    // Brings the view up to date while a dialog is open and returns the caret's row in screen
    // coordinates, over the full width of the viewport. With the caret at y 48, a cell height of
    // 16 and a width of 640, that is a 640 × 16 strip. The caret is read after after_edit(), so
    // that it reflects the updated model.
    hooks.show_match = [this]() -> std::optional<QRect> {
        view::EditWidget* widget = documents_.active_widget();
        if (!widget) return std::nullopt;
        widget->model().after_edit();
        widget->refresh();
        widget->repaint();
        const int row_height = view::ScreenFont::instance().cell().h();
        const QPoint caret(0, widget->model().caret_point().y);
        const QPoint top_left = widget->viewport()->mapToGlobal(caret);
        return QRect(top_left, QSize(widget->viewport()->width(), row_height));
    };
    hooks.question_sound = [this] {
        // Read at each question, so a changed sound setting counts at once.
        if (settings_.sound) vx::host().beep();
    };
    return hooks;
}

// Called back during a request; outside find() and change() request_window_ is null and nothing
// opens.
void SearchCommands::open_find_dialog() {
    if (request_window_ &&
        search::qt::run_find_dialog(&frame_, request_window_, state_, dialog_hooks()))
        record_dialog(false);
}

void SearchCommands::open_replace_dialog() {
    if (request_window_ &&
        search::qt::run_replace_dialog(&frame_, request_window_, state_, dialog_hooks()))
        record_dialog(true);
}

// Writes an accepted dialog as a macro call, with the direction stored as forward, the reverse of
// backwards. Finding "abc" forwards without matching case records wFind with "abc", "1", "0".
void SearchCommands::record_dialog(bool change) {
    core::RecorderSink& recorder = documents_.recorder();
    if (!recorder.recording()) return;
    // Confirmation is not recorded, and the REGULAR setting in force decides at replay.
    const std::string forward = state_.backwards ? "0" : "1";
    const std::string match_case = state_.match_case ? "1" : "0";
    if (change)
        recorder.record("wChange", {state_.find, state_.replace, forward, match_case,
                                    state_.change_all ? "1" : "0"});
    else
        recorder.record("wFind", {state_.find, forward, match_case});
}

void SearchCommands::store_in_settings() {
    search::give_to_settings(state_, settings_);
}

// Runs the action on the active document and returns its result. Without one the action still
// runs, with nullptr, so each action has to allow for that. The window lives on the stack, so its
// pointer must not be kept after the action returns.
int SearchCommands::on_active(const std::function<int(search::SearchWindow*)>& action) {
    core::Editor* editor = documents_.active_editor();
    view::EditWidget* widget = documents_.active_widget();
    if (!editor || !widget) return action(nullptr);
    // At least one row is passed, even for a view too small to show any; a negative count would
    // turn huge in the unsigned cast.
    search::EditorSearchWindow window(
        *editor, static_cast<std::uint32_t>(std::max(1, widget->model().visible_rows())));
    const int result = action(&window);
    widget->model().after_edit();
    widget->refresh();
    documents_.refresh_titles();
    return result;
}

std::uint32_t SearchCommands::find(const bus::Message& m, bool repeat) {
    search::FindRequest request{flags_of(m), text_at(m, 0)};
    // A message without a record is passed as nullptr, which keeps it distinct from a record whose
    // flags are 0.
    const search::FindRequest* r = m.record ? &request : nullptr;
    const int reply = on_active([&](search::SearchWindow* w) {
        // Set before the request, because find_request gets *this and may open the dialog through
        // it; cleared before the window goes out of scope.
        request_window_ = w;
        const int got = repeat ? search::repeat_request(w, state_, r)
                               : search::find_request(w, state_, r, *this);
        request_window_ = nullptr;
        return got;
    });
    return static_cast<std::uint32_t>(reply);
}

std::uint32_t SearchCommands::change(const bus::Message& m) {
    search::ChangeRequest request{flags_of(m), text_at(m, 0), text_at(m, 1)};
    const search::ChangeRequest* r = m.record ? &request : nullptr;
    // Created outside the action so that one confirmer serves the whole request. Text 0 is what to
    // find, text 1 the replacement.
    search::qt::DialogConfirmer confirmer(&frame_, dialog_hooks());
    const int reply = on_active([&](search::SearchWindow* w) {
        request_window_ = w;
        const int got = search::change_request(w, state_, r, *this, confirmer);
        request_window_ = nullptr;
        return got;
    });
    return static_cast<std::uint32_t>(reply);
}

} // namespace vx::app
