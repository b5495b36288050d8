// The window list and the File operations on document windows.
#include "editor/core/document_window.h"

#include "editor/core/file_filters.h"

#include "editor/core/core_texts.h"
#include "editor/core/document_save.h"
#include "editor/core/document_undo.h"
#include "editor/resources/texts.h"
#include "platform/files/replace_file.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace vx::core {

// Keeps the document windows in two lists, owned_ for ownership and order_ for rank with the top
// window first, and runs opening, saving, closing and disk checks over them. An open makes the
// window first and then loads text into it, destroying it again when the load fails. Saves from
// menus, closing and Save As meet in save, which hands the file itself to write. Several windows
// can show one document, so the modified mark, lock and disk state sit in the document, while the
// path is repeated in each window. In the disk state, loaded is the file the text came from and
// seen the one last noticed.
std::string DocumentWindow::name() const {
    if (!path_.empty()) return path_;
    return shown_name_.empty() ? texts::get(texts::Untitled) : shown_name_;
}

std::string DocumentWindow::title() const {
    return document().modified() ? name() + "*" : name();
}

// The raw pointers go before their owners, so order_ names no window that is already being
// destroyed.
WindowList::~WindowList() {
    order_.clear();
    owned_.clear();
}

// The other windows keep their relative order: with A B C, bringing C to the top gives C A B. A
// window that is not in the list changes nothing.
void WindowList::bring_to_top(DocumentWindow& w) {
    auto it = std::find(order_.begin(), order_.end(), &w);
    if (it == order_.end()) return;
    order_.erase(it);
    order_.insert(order_.begin(), &w);
}

// The search goes from the top window down, so of several windows on one file the one nearest the
// top is found. An empty name, or one that cannot be made absolute, finds none.
DocumentWindow* WindowList::find_window(std::string_view name) const {
    if (name.empty()) return nullptr;
    std::string full = paths::qualify(name);
    if (full.empty()) return nullptr;
    // One file, one window: two names of one file (hard links, links, a linked directory)
    // meet at its device and inode; a file not there yet is known by its name alone.
    // Each window's file is known by what it was when last looked at: no stat per window.
    files::FileIdentity id = files::identify(std::string(name));
    for (DocumentWindow* w : order_) {
        if (w->untitled()) continue;
        if (w->path_ == full) return w;
        if (id.exists && w->document().disk().seen.same_file(id)) return w;
    }
    return nullptr;
}

// The view is created before the window, so a failure leaves both lists as they were. An empty
// path makes the window untitled. The new window becomes the top one without any call to on_front.
DocumentWindow* WindowList::make_window(std::shared_ptr<Document> doc, std::string path) {
    if (!doc) return nullptr;
    auto view = EditView::create(doc, options_.insert_mode);
    if (!view) return nullptr;
    auto w = std::make_unique<DocumentWindow>();
    w->path_ = std::move(path);
    w->view_ = std::move(view);
    DocumentWindow* raw = w.get();
    owned_.push_back(std::move(w));
    order_.insert(order_.begin(), raw);
    return raw;
}

DocumentWindow* WindowList::open_new() {
    DocumentWindow* w = make_window(Document::create(options_.new_line_end), {});
    if (w) w->document().set_page(options_.page);
    if (!w)
        vx::host().message_box(texts::get(texts::OutOfMemory), {}, box::Ok | box::IconInformation);
    return w;
}

DocumentWindow* WindowList::open(std::string_view name) {
    if (DocumentWindow* w = find_window(name)) {
        bring_to_top(*w);
        return w;
    }
    std::string full = paths::qualify(name);
    if (full.empty()) return nullptr;
    // "link/.." spelled out lexically may name another file than the kernel finds.
    files::FileIdentity id = files::identify(std::string(name));
    // If dir/link points to /data/x, "dir/link/../a" is dir/a by spelling but /data/a to the
    // kernel. The identities then differ, and realpath supplies the name of the file really meant.
    // When realpath fails the spelled name stays.
    if (id.exists && !files::identify(full).same_file(id)) {
        if (char* real = ::realpath(std::string(name).c_str(), nullptr)) {
            full = real;
            std::free(real);
        }
    }
    DocumentWindow* w = make_window(Document::create(options_.new_line_end), full);
    if (!w) {
        vx::host().message_box(texts::get(texts::OutOfMemory), {}, box::Ok | box::IconInformation);
        return nullptr;
    }
    // The load needs a view to fill, so the window already stands in the list under the file's
    // name. A failed load has to take it out again, or find_window would later answer with an
    // empty document.
    if (load_file(w->view(), full, options_) != LoadStatus::Ok) {
        destroy(*w);
        return nullptr;
    }
    if (file_is_read_only(full)) w->document().set_read_only(true);
    if (on_file_used) on_file_used(full);
    return w;
}

DocumentWindow* WindowList::open_untitled_copy(const std::string& file) {
    DocumentWindow* w = make_window(Document::create(options_.new_line_end), {});
    if (!w) {
        vx::host().message_box(texts::get(texts::OutOfMemory), {}, box::Ok | box::IconInformation);
        return nullptr;
    }
    if (load_file(w->view(), file, options_) != LoadStatus::Ok) {
        destroy(*w);
        return nullptr;
    }
    // Any lock the load left on the file is dropped: this window has no path, so its saves do not
    // go to that file.
    w->document().release_lock();
    return w;
}

DocumentWindow* WindowList::open_recovered(const std::string& file, const std::string& original) {
    DocumentWindow* w = open_untitled_copy(file);
    if (!w) return nullptr;
    // Marked modified although just loaded, so that query_close asks about the text and save_all
    // includes it.
    w->document().set_modified(true);
    w->save_as_hint_ = original;
    return w;
}

// No load is tried. The path is set from the start, so save writes without the Save As dialog, and
// write's question about overwriting is skipped while the file does not exist.
DocumentWindow* WindowList::open_missing(std::string_view name) {
    std::string full = paths::qualify(name);
    if (full.empty()) return nullptr;
    DocumentWindow* w = make_window(Document::create(options_.new_line_end), full);
    if (!w)
        vx::host().message_box(texts::get(texts::OutOfMemory), {}, box::Ok | box::IconInformation);
    return w;
}

DocumentWindow* WindowList::open_text_view(const std::string& file, const std::string& name) {
    DocumentWindow* w = open_untitled_copy(file);
    if (!w) return nullptr;
    w->document().set_read_only(true);
    // Kept apart from path_, so the window counts as untitled: disk checks pass it by and Save
    // goes to Save As.
    w->shown_name_ = name;
    return w;
}

// The new window shares the document instead of loading the file again, so edits and the modified
// mark are common to both. The path is copied, which is why save_under has to rename each window
// of a document.
DocumentWindow* WindowList::add_view(DocumentWindow& w) {
    DocumentWindow* n = make_window(w.view().shared_document(), w.path_);
    if (!n) {
        vx::host().message_box(texts::get(texts::OutOfMemory), {}, box::Ok | box::IconInformation);
        return nullptr;
    }
    n->document().count_lines();
    return n;
}

LoadStatus WindowList::merge(DocumentWindow& w, std::string_view name) {
    std::string full = paths::qualify(name);
    LoadStatus s = merge_file(w.view(), full, options_);
    if (s == LoadStatus::Ok) {
        forget_saved(w.document()); // no record carries the merged text
        vx::host().repaint(&w.view());
    }
    return s;
}

// The window must have a path. The steps run in this order: consistency check, lock probe,
// question about outside changes, the write, then the saved state. Once the lock has been
// released, each way out closes the probe and takes the document's lock again when locking is on.
bool WindowList::write(DocumentWindow& w) {
    Document& doc = w.document();
    std::string why;
    // Checked before the file is touched, so a document found inconsistent leaves the old file as
    // it is.
    if (!doc.check(&why)) {
        vx::host().message_box(texts::kDebugAlertText, texts::kDebugAlertCaption,
                               box::Ok | box::IconError);
        return false;
    }
    const std::string& path = w.path_;
    // Others holding the file open under their lock keep it from being written.
    int probe = -1;
    if (options_.lock_files) {
        // flock treats separate opens of one file as separate holders, even in one process. The
        // document's own lock therefore goes first, or it could refuse the probe below.
        doc.release_lock();
        probe = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        // LOCK_NB makes a lock held elsewhere answer at once instead of stalling the editor. A
        // file that cannot be opened, for example one not there yet, is no refusal here: the write
        // itself decides.
        if (probe >= 0 && ::flock(probe, LOCK_EX | LOCK_NB) != 0) {
            ::close(probe);
            doc.set_lock_fd(open_for_reading(path, true));
            vx::host().message_box(texts::format(texts::CantCreate, path), {},
                                   box::Ok | box::IconError);
            return false;
        }
    }
    // A file changed on disk since it was loaded (or swapped for a link) is not overwritten
    // unasked.
    files::FileIdentity now = files::identify(path);
    // Compared with loaded, not seen: check_disk moves seen on when the user keeps the changes,
    // and that newer file still needs a question before it is overwritten.
    if (now.exists && now != doc.disk().loaded &&
        vx::host().message_box(texts::format(texts::OverwriteChanged, path), {},
                               box::YesNo | box::IconQuestion | box::DefaultSecond) !=
            BoxResult::Yes) {
        if (probe >= 0) ::close(probe);
        if (options_.lock_files) doc.set_lock_fd(open_for_reading(path, true));
        vx::host().status_text(texts::format(texts::NotSavedChanged, path));
        return false;
    }
    WriteResult r = write_document(doc, path, options_);
    // The exclusive lock was held through the write. Closing the probe gives it up before the
    // document locks the file again.
    if (probe >= 0) ::close(probe);
    // Said once on the status line, not in a box at every save.
    if (r.backup_failed) vx::host().status_text(texts::format(texts::BackupNotMade, path));
    if (r.status != WriteStatus::Ok) {
        if (options_.lock_files) doc.set_lock_fd(open_for_reading(path, true));
        int text = r.status == WriteStatus::CannotCreate ? texts::CantCreate : texts::CantWrite;
        unsigned icon =
            r.status == WriteStatus::CannotCreate ? box::IconError : box::IconInformation;
        vx::host().message_box(texts::format(text, path), {}, box::Ok | icon);
        return false;
    }
    doc.set_modified(false);
    mark_saved(doc);
    // Identified afresh because the write may have put a new inode under the name. With both
    // fields set, neither write nor check_disk takes the editor's own save for an outside change.
    doc.disk().loaded = doc.disk().seen = files::identify(path);
    if (options_.lock_files) doc.set_lock_fd(open_for_reading(path, true));
    return true;
}

// save and save_as call each other: Save As gives the document a path, clears its read-only flag
// and comes back here. If the newly chosen file is itself read-only, the message and the dialog
// come again, until a save ends or the user cancels.
bool WindowList::save(DocumentWindow& w) {
    if (w.untitled()) return save_as(w);
    if (w.document().read_only() || file_is_read_only(w.path_)) {
        vx::host().message_box(texts::format(texts::ReadOnlyFile, w.path_),
                               texts::get(texts::SaveFileCaption), box::Ok | box::IconInformation);
        return save_as(w);
    }
    if (!write(w)) return false;
    if (on_file_used) on_file_used(w.path_);
    refresh_stale_views();
    if (on_saved) on_saved(w);
    return true;
}

bool WindowList::save_as(DocumentWindow& w) {
    FileChoice req;
    req.caption = texts::get(texts::SaveAsTitle);
    // The dialog starts in the directory with the bare name (it joins the two itself).
    // A recovered document starts at its original file's name.
    const std::string& known = w.untitled() ? w.save_as_hint_ : w.path_;
    // With no known file the dialog offers the shown name in the current directory.
    req.initial_name = known.empty() ? w.name() : paths::name_of(known);
    req.initial_dir = known.empty() ? paths::current_dir() : paths::dir_of(known);
    req.filters = options_.filters;
    std::optional<std::string> chosen = vx::host().choose_save_file(req);
    if (!chosen || chosen->empty()) return false;
    return save_under(w, paths::qualify(*chosen));
}

bool WindowList::save_under(DocumentWindow& w, const std::string& new_path) {
    DocumentWindow* other = find_window(new_path);
    // Another window of the same document is no conflict. A different document open on that file
    // is refused, since two documents would then write to one file.
    if (other && other->view_->shared_document() != w.view_->shared_document()) {
        vx::host().message_box(texts::format(texts::CantWrite, new_path), {},
                               box::Ok | box::IconInformation);
        return false;
    }
    Document& doc = w.document();
    // The flag belonged to the old file. Left set, it would make save turn straight back to Save
    // As.
    doc.set_read_only(false);
    if (doc.lock_fd() >= 0) doc.release_lock();
    // Every window of the document takes the new name; the save then checks the file's own
    // read-only state as any save does.
    for (DocumentWindow* x : order_)
        if (x->view_->shared_document() == w.view_->shared_document()) {
            x->path_ = new_path;
            x->save_as_hint_.clear();
        }
    // The file chosen is the one to write (its dialog asked about replacing it).
    doc.disk().loaded = doc.disk().seen = files::identify(new_path);
    // Since loaded now equals the chosen file, write asks about overwriting only if the file
    // changes again before it is written.
    return save(w);
}

bool WindowList::save_all() {
    bool all = true;
    // Walks a copy, so that a callback which reorders the windows cannot upset the loop.
    std::vector<DocumentWindow*> list = order_;
    for (DocumentWindow* w : list) {
        // After a successful save the document's other windows are passed over here, as the mark
        // they share is cleared.
        if (!w->document().modified()) continue;
        bool ok = w->untitled() ? save_as(*w) : save(*w);
        all &= ok;
    }
    return all;
}

// Yes lets the window close only when the save succeeds, so a cancelled Save As or a failed write
// keeps the text open. The question comes for a modified document even when other windows still
// show it.
bool WindowList::query_close(DocumentWindow& w) {
    if (!w.document().modified()) return true;
    bring_to_top(w);
    if (on_front) on_front(w);
    BoxResult a = vx::host().message_box(texts::format(texts::ChangedSave, w.name()), {},
                                         box::YesNoCancel | box::IconQuestion);
    if (a == BoxResult::Yes) return w.untitled() ? save_as(w) : save(w);
    return a == BoxResult::No;
}

bool WindowList::close(DocumentWindow& w) {
    if (!query_close(w)) return false;
    destroy(w);
    return true;
}

// order_ is cleaned first, while the window still exists. After the erase from owned_ the
// reference w is dead, so callers must not use it again.
void WindowList::destroy(DocumentWindow& w) {
    order_.erase(std::remove(order_.begin(), order_.end(), &w), order_.end());
    owned_.erase(
        std::remove_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == &w; }),
        owned_.end());
}

// Each successful close removes the front window, which is what ends the loop. Windows closed
// before a refusal stay closed.
bool WindowList::close_all() {
    while (!order_.empty()) {
        if (!close(*order_.front())) return false;
    }
    return true;
}

void WindowList::check_disk(DocumentWindow* only) {
    std::vector<const Document*> done;
    // A copy, because bring_to_top reorders order_ during the walk.
    std::vector<DocumentWindow*> list = only ? std::vector<DocumentWindow*>{only} : order_;
    for (DocumentWindow* w : list) {
        if (w->untitled()) continue;
        Document& doc = w->document();
        // Windows sharing a document share its disk state, so the first one met settles it for
        // all.
        if (std::find(done.begin(), done.end(), &doc) != done.end()) continue;
        done.push_back(&doc);
        files::FileIdentity now = files::identify(w->path_);
        Document::DiskState& disk = doc.disk();
        if (now == disk.seen) continue;
        if (!now.exists) {
            // Deleted (or a link left dangling): the text is all that is left of it.
            disk.seen = now;
            // A document whose file was not there when last loaded or saved has lost nothing, so
            // it is not marked.
            if (disk.loaded.exists) {
                doc.set_modified(true);
                vx::host().status_text(texts::format(texts::DeletedOnDisk, w->path_));
                vx::host().repaint(nullptr);
            }
            continue;
        }
        if (!doc.modified()) {
            reload(*w);
            continue;
        }
        bring_to_top(*w);
        if (on_front) on_front(*w);
        // Set before the box opens, so a check that runs while it is up finds nothing new.
        disk.seen = now; // asked once per change
        if (vx::host().message_box(texts::format(texts::ReloadQuestion, w->path_), {},
                                   box::YesNo | box::IconQuestion | box::DefaultSecond) ==
            BoxResult::Yes)
            reload(*w);
        else
            vx::host().status_text(texts::format(texts::ChangesKept, w->path_));
    }
}

bool WindowList::reload(DocumentWindow& w) {
    Document& doc = w.document();
    bool undoable = false;
    if (reload_file(w.view(), w.path_, options_, &undoable) != LoadStatus::Ok) return false;
    // The flag follows the file both ways: a file made writable since the last load clears it.
    doc.set_read_only(file_is_read_only(w.path_));
    vx::host().status_text(
        texts::format(undoable ? texts::ReloadedChanged : texts::ReloadedHistoryCleared, w.path_));
    if (on_reloaded) on_reloaded(w);
    for (DocumentWindow* x : order_)
        if (&x->document() == &doc) vx::host().repaint(&x->view());
    return true;
}

// A stale view is repainted when refresh reports a change. Otherwise it is repainted only if its
// document asks for that.
void WindowList::refresh_stale_views() {
    for (DocumentWindow* w : order_) {
        if (w->view_->stale() && w->view_->refresh())
            vx::host().repaint(w->view_.get());
        else if (w->document().views_stale())
            vx::host().repaint(w->view_.get());
    }
    // Cleared in a second pass because windows can share a document: clearing it in the first
    // would leave the later windows unpainted.
    for (DocumentWindow* w : order_)
        w->document().clear_views_stale();
    clear_views_refresh_request();
}

std::vector<std::pair<std::string, std::string>> WindowList::filters_for(int title_text) const {
    if (title_text != texts::OpenProjectTitle) return options_.filters;
    // "Project Files|*.vpj|All Files|*.*|", read like every filter list; a translation that
    // does not parse gives way to the built-in text.
    auto list = parse_filter_text(texts::get(texts::ProjectFilters));
    if (!list) list = parse_filter_text(vx::builtin_text(texts::ProjectFilters));
    // When neither text parses, the dialog gets an empty filter list.
    return list ? dialog_filters(*list) : std::vector<std::pair<std::string, std::string>>{};
}

std::optional<std::string> WindowList::ask_for_file(int title_text) {
    FileChoice req;
    req.caption = texts::get(title_text);
    req.filters = filters_for(title_text);
    std::optional<std::string> chosen = vx::host().choose_open_file(req);
    if (!chosen || chosen->empty()) return std::nullopt;
    return paths::qualify(*chosen);
}

} // namespace vx::core
