/*
 * Answers requests by passing them to the frame, the document area, the search commands and the
 * list of file waits. Many results are turned into 1 for done and 0 for not done. The search
 * commands and the command-line runner are attached after construction, so a request that comes
 * before them is refused rather than failing. File waits are added and later ended with the same
 * test for open documents.
 */
#include "editor/app/qt/frame_request_handler.h"

#include "editor/app/qt/document_area.h"
#include "editor/app/qt/frame_window.h"
#include "editor/app/qt/search_commands.h"
#include "editor/resources/commands.h"
#include "editor/resources/text_numbers.h"
#include "editor/resources/texts.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <QApplication>
#include <QWidget>

namespace vx::app {
namespace {} // namespace

void FrameRequestHandler::status_text(std::string_view text) {
    vx::host().status_text(text);
}

// True tells the caller that a modal dialog stands in front of the frame and was brought forward
// with it.
bool FrameRequestHandler::activate_for_hand_off() {
    // Raising alone would leave a minimized frame minimized, so it is restored first.
    if (frame_.isMinimized()) frame_.showNormal();
    frame_.raise();
    frame_.activateWindow();
    // The dialog is raised after the frame, or the frame could cover the window that is holding up
    // its input.
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog && dialog != &frame_) {
        dialog->raise();
        dialog->activateWindow();
        return true;
    }
    return false;
}

bool FrameRequestHandler::dialog_open() {
    QWidget* dialog = QApplication::activeModalWidget();
    return dialog && dialog != &frame_;
}

std::uint32_t FrameRequestHandler::perform(std::uint32_t command, std::int64_t lparam) {
    return frame_.perform(static_cast<int>(command), static_cast<std::intptr_t>(lparam));
}

void FrameRequestHandler::lay_out() {
    frame_.perform(cmd::LayOut);
}

bool FrameRequestHandler::run_command_line(const CommandLineRequest& request) {
    // Calling an empty std::function throws, so a missing runner is answered with false.
    if (!run_command_line_) return false;
    run_command_line_(request);
    return true;
}

std::uint32_t FrameRequestHandler::new_file() {
    return documents_.open_new() ? 1 : 0;
}

std::uint32_t FrameRequestHandler::merge_file(const std::optional<std::string>& name) {
    return documents_.merge(name);
}

std::uint32_t FrameRequestHandler::save_as(const std::optional<std::string>& name) {
    return documents_.save_as(name);
}

std::optional<std::string> FrameRequestHandler::ask_file_name() {
    FileChoice choice;
    choice.caption = vx::text(txt::OpenTitle);
    return vx::host().choose_open_file(choice);
}

} // namespace vx::app

namespace vx::app {

std::optional<DocumentSnapshot> FrameRequestHandler::active_document() {
    return documents_.snapshot();
}

std::uint32_t FrameRequestHandler::open_file(const std::optional<std::string>& name) {
    if (!name) {
        // Without a name the user is to choose the file, which needs the File Open command to be
        // installed.
        if (!frame_.router().has_handler(cmd::FileOpen)) return 0;
        frame_.perform(cmd::FileOpen);
        // 1 means that a document is active afterwards, not that the command opened a new one.
        return documents_.snapshot() ? 1 : 0;
    }
    // The same full path serves the test, the raising and the opening, so a relative name also
    // finds a document that is already open.
    const std::string path = paths::qualify(*name);
    if (documents_.is_open(path)) {
        documents_.bring_to_top(path);
        return 1;
    }
    return documents_.open(path) ? 1 : 0;
}

std::uint32_t FrameRequestHandler::find(const bus::Message& request, bool repeat) {
    return search_ ? search_->find(request, repeat) : 0;
}

std::uint32_t FrameRequestHandler::change(const bus::Message& request) {
    return search_ ? search_->change(request) : 0;
}

std::uint32_t FrameRequestHandler::insert_text(std::string_view text) {
    return documents_.insert_text(text) ? 1 : 0;
}

std::uint32_t FrameRequestHandler::go_to_column(std::uint32_t column) {
    return documents_.go_to_column(column) ? 1 : 0;
}

std::optional<std::string> FrameRequestHandler::current_word() {
    return documents_.current_word();
}

std::uint32_t FrameRequestHandler::clear_selection() {
    return documents_.clear_selection() ? 1 : 0;
}

std::uint32_t FrameRequestHandler::go_to_line(std::int64_t line) {
    // Lines count from 1, so 0 and negative numbers are refused. The 1 below says that the request
    // was passed on, not that the line exists.
    if (!documents_.snapshot() || line <= 0) return 0;
    documents_.go_to_line(static_cast<long>(line));
    return 1;
}

std::uint32_t FrameRequestHandler::wait_for_files(const std::string& marker,
                                                  const std::vector<std::string>& paths) {
    return waits_.add(marker, paths, [this](const std::string& p) { return documents_.is_open(p); })
               ? 1
               : 0;
}

// To be called after a document window has closed, since the test asks the document area which of
// the awaited paths are still open.
void FrameRequestHandler::windows_closed() {
    waits_.windows_closed([this](const std::string& p) { return documents_.is_open(p); });
}

} // namespace vx::app
