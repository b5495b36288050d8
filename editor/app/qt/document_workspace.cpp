/*
 * Answers the project tools by passing their requests to the document area. The tools hold window
 * ids between calls, so each use of an id looks it up again in the current list. A window that has
 * gone counts as unmodified, has an empty title and is reported as saved.
 */
#include "editor/app/qt/document_workspace.h"

#include "editor/app/qt/document_area.h"
#include "editor/app/qt/frame_window.h"
#include "editor/core/document_window.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <limits>

namespace vx::app {

// The id is only compared and never followed, so one whose window was destroyed is simply not
// found.
core::DocumentWindow* DocumentWorkspace::find(WindowId w) {
    for (core::DocumentWindow* d : documents_.windows().windows())
        if (d == w) return d;
    return nullptr;
}

std::optional<std::string> DocumentWorkspace::active_path() {
    core::DocumentWindow* w = documents_.active();
    if (!w) return std::nullopt;
    return w->path();
}

std::vector<tools::ToolWorkspace::WindowId> DocumentWorkspace::windows() {
    // One window per document, its top one: a document shown twice is saved (and asked
    // about) once.
    std::vector<WindowId> out;
    // Documents are told apart by address and the first window listed for each is kept: windows on
    // A, B and A again give the first two.
    std::vector<const core::Document*> seen;
    for (core::DocumentWindow* d : documents_.windows().windows()) {
        if (std::find(seen.begin(), seen.end(), &d->document()) != seen.end()) continue;
        seen.push_back(&d->document());
        out.push_back(d);
    }
    return out;
}

bool DocumentWorkspace::is_modified(WindowId w) {
    core::DocumentWindow* d = find(w);
    return d && d->document().modified();
}

std::string DocumentWorkspace::title_of(WindowId w) {
    core::DocumentWindow* d = find(w);
    return d ? d->name() : std::string();
}

bool DocumentWorkspace::save(WindowId w) {
    core::DocumentWindow* d = find(w);
    // Nothing is left to save, so a closed window does not count as a failure.
    if (!d) return true;
    const bool ok =
        d->untitled() ? documents_.windows().save_as(*d) : documents_.windows().save(*d);
    documents_.refresh_titles();
    return ok;
}

bool DocumentWorkspace::save_all() {
    const bool ok = documents_.windows().save_all();
    documents_.refresh_titles();
    return ok;
}

void DocumentWorkspace::close_without_asking(const std::string& path) {
    documents_.close_without_asking(path);
}

bool DocumentWorkspace::show(const std::string& path) {
    if (documents_.is_open(path)) {
        documents_.bring_to_top(path);
        return true;
    }
    // A new window opens maximized when the active one is.
    return documents_.open(path);
}

// select_line() works on the active window, so the file must be shown first. If it cannot be
// opened, the selection elsewhere stays untouched.
bool DocumentWorkspace::show_error_at(const std::string& path, std::int64_t line) {
    if (!show(path)) return false;
    documents_.select_line(line);
    return true;
}

bool DocumentWorkspace::show_file(const std::string& path) {
    return show(path);
}

void DocumentWorkspace::follow_file(const std::string& path) {
    core::DocumentWindow* w = documents_.active();
    // Only a file in the active window is followed; in a background window it is left as it is.
    if (!w || w->path() != path) return;
    documents_.close_without_asking(path);
    // The window goes when the event loop next deletes; then the file opens anew.
    QTimer::singleShot(30, &frame_, [this, path] {
        // Runs 30 ms later with its own copy of the path, and not at all if the frame has been
        // destroyed. A file that is open at that moment is left alone.
        if (documents_.is_open(path)) return;
        // The largest line number asks for the end of the file without knowing its length.
        if (documents_.open(path)) documents_.go_to_line(std::numeric_limits<long>::max());
    });
}

void DocumentWorkspace::clear_selection() {
    documents_.clear_selection();
}

void DocumentWorkspace::error_status(const std::string& text) {
    // Compiler messages are the tools' own bytes: UTF-8 on this system.
    frame_.set_status_text(QString::fromUtf8(text.data(), static_cast<int>(text.size())));
    frame_.set_status_kept(true);
}

} // namespace vx::app
