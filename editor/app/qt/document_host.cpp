/*
 * Stands in as the command line's target with no documents of its own: files are never open,
 * opening fails and the snapshot is empty. Only requests about the process or the frame have an
 * effect, such as changing directory, maximising the active child and closing.
 */
#include "editor/app/qt/document_host.h"

#include "editor/app/qt/frame_window.h"
#include "editor/app/settings.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <unistd.h>

namespace vx::app {

DocumentHost::DocumentHost(FrameWindow& frame, Settings& settings)
    : QObject(&frame), frame_(frame), settings_(settings) {
    frame_.set_window_query([this](QMdiSubWindow* w) { return query_close(w); });
}

DocumentHost::~DocumentHost() = default;

bool DocumentHost::is_open(const std::string&) {
    return false;
}
void DocumentHost::bring_to_top(const std::string&) {}
bool DocumentHost::open(const std::string&) {
    return false;
}
void DocumentHost::go_to_line(long) {}
std::string DocumentHost::last_file() {
    return settings_.last_file;
}

void DocumentHost::set_current_dir(const std::string& dir) {
    // An empty name leaves the directory as it is, and a failed change is ignored.
    if (!dir.empty()) [[maybe_unused]]
        int rc = ::chdir(dir.c_str());
}

void DocumentHost::reopened(const std::string&) {
    if (settings_.zoom) maximize_active();
}

void DocumentHost::request_close() {
    // Queued, so the frame closes from the event loop and not inside the caller's own call.
    QMetaObject::invokeMethod(
        &frame_, [this] { frame_.close(); }, Qt::QueuedConnection);
}

bool DocumentHost::query_close(QMdiSubWindow*) {
    return true;
}

std::optional<DocumentSnapshot> DocumentHost::snapshot() const {
    return std::nullopt;
}

std::string DocumentHost::active_dir() const {
    return {};
}

void DocumentHost::maximize_active() {
    if (QMdiSubWindow* w = frame_.client()->activeSubWindow()) w->showMaximized();
}

} // namespace vx::app
