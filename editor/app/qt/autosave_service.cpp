/*
 * Ties the core's autosave store to the editor's open windows. Each round hands the store a fresh
 * list of documents and paths; saving a document starts such a round when the setting is on.
 * Recovery goes the other way: files left over are opened as windows and then adopted by the
 * store. Without a store the public operations return at once.
 */
#include "editor/app/qt/autosave_service.h"

#include "editor/app/qt/document_area.h"
#include "editor/app/settings.h"
#include "editor/core/core_texts.h"
#include "editor/resources/texts.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <cstring>
#include <ctime>

namespace vx::app {

AutosaveService::AutosaveService(const Settings& settings, DocumentArea& documents)
    : settings_(settings), documents_(documents),
      store_(core::AutosaveStore::open(paths::autosave_dir())) {
    // The setting is read at each save, so switching autosave on or off takes effect without a new
    // hook. One saved document starts a round over the whole window list.
    documents_.windows().on_saved = [this](core::DocumentWindow&) {
        if (settings_.autosave) save_now();
    };
}

// Makes one entry per window, so a document shown in two windows is listed twice.
std::vector<core::AutosaveStore::Entry> AutosaveService::entries() const {
    std::vector<core::AutosaveStore::Entry> out;
    for (core::DocumentWindow* w : documents_.windows().windows())
        out.push_back({w->view().shared_document(), w->path()});
    return out;
}

void AutosaveService::save_now() {
    if (!store_) return;
    const auto list = entries();
    // A round that returns 0 arms the message again: fail, fail, success, fail gives two messages,
    // for the first and the last failure.
    if (store_->autosave(list) == 0) {
        failure_said_ = false;
        return;
    }
    if (failure_said_) return;
    failure_said_ = true;
    // Name the first document that has no current copy.
    std::string name = "UNTITLED";
    // A changed document without a path is reported under the default name.
    for (const auto& e : list)
        if (e.document->modified() && store_->file_of(*e.document).empty()) {
            if (!e.path.empty()) name = e.path;
            break;
        }
    vx::host().status_text(
        vx::format_text(core::texts::AutosaveFailed, name, std::strerror(errno ? errno : EIO)));
}

void AutosaveService::offer_recovery() {
    if (!store_) return;
    for (const core::AutosaveStore::Recovered& r : store_->take_over_orphans()) {
        // The question mark stays when no time was recorded or it can't be converted to local
        // time.
        char when[64] = "?";
        if (std::tm tm{}; r.written && ::localtime_r(&r.written, &tm))
            std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &tm);
        std::string text = core::texts::format(core::texts::AutosaveFound, r.file);
        text += "\n\n";
        text += vx::format_text(core::texts::AutosaveOrigin,
                                r.original.empty() ? vx::text(core::texts::Untitled) : r.original,
                                when);
        vx::host().message_box(text, core::texts::kAutosaveCaption, box::Ok | box::IconError);
        // Only a file that did open as a window is adopted.
        if (core::DocumentWindow* w = documents_.open_recovered(r.file, r.original))
            store_->adopt(w->view().shared_document(), r.file);
    }
}

void AutosaveService::remove_files(bool changes_let_go) {
    if (!store_) return;
    if (!changes_let_go)
        for (const auto& e : entries())
            if (e.document->modified()) {
                // One changed document is enough to keep the files: the whole list is written and
                // flushed, and the return comes before remove_all().
                store_->autosave(entries());
                store_->flush();
                return;
            }
    store_->remove_all();
}

} // namespace vx::app
