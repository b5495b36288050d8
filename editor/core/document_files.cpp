// Loading and merging files into documents.
#include "editor/core/document_files.h"

#include "editor/core/cell_map.h"
#include "editor/core/core_texts.h"
#include "editor/core/document_undo.h"
#include "editor/core/whole_text.h"
#include "platform/host/host.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vx::core {
namespace {

bool ask_nul_question() {
    return vx::host().message_box(texts::get(texts::NulQuestion), {},
                                  box::YesNo | box::IconQuestion) == BoxResult::Yes;
}

// Tells the user why a read failed; a refusal by the user needs no word.
void report(LoadStatus s, const std::string& path) {
    switch (s) {
    case LoadStatus::ReadError:
        vx::host().message_box(texts::format(texts::CantRead, path), {}, box::Ok | box::IconError);
        break;
    case LoadStatus::OutOfMemory:
        vx::host().message_box(texts::get(texts::OutOfMemory), {}, box::Ok | box::IconInformation);
        break;
    case LoadStatus::LineTooLong:
        vx::host().message_box(texts::get(texts::LineTooLong), {}, box::Ok | box::IconError);
        break;
    default:
        break;
    }
}

LoadStatus status_of(ReadStatus r) {
    switch (r) {
    case ReadStatus::Ok:
        return LoadStatus::Ok;
    case ReadStatus::ReadError:
        return LoadStatus::ReadError;
    case ReadStatus::OutOfMemory:
        return LoadStatus::OutOfMemory;
    case ReadStatus::Declined:
        return LoadStatus::Declined;
    case ReadStatus::LineTooLong:
        return LoadStatus::LineTooLong;
    }
    return LoadStatus::ReadError;
}

void free_chain(TextBlock* b) {
    while (b) {
        TextBlock* n = b->next;
        free_block(b);
        b = n;
    }
}

TextBlock* last_of(TextBlock* b) {
    while (b->next)
        b = b->next;
    return b;
}

} // namespace

int open_for_reading(const std::string& path, bool lock) {
    // Without O_NONBLOCK the open of a named pipe would wait for a writer; only regular
    // files are documents, and for them the flag changes nothing.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    int fl = ::fcntl(fd, F_GETFL);
    if (fl < 0 || ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    if (lock && ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool file_is_read_only(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    if ((st.st_mode & 0222) == 0) return true;
    return ::access(path.c_str(), W_OK) != 0 && errno != ENOENT;
}

bool is_makefile_name(std::string_view path) {
    std::string_view name = path.substr(path.find_last_of('/') + 1);
    return name == "Makefile" || name == "makefile" || name == "GNUmakefile" ||
           (name.size() > 3 && name.substr(name.size() - 3) == ".mk");
}

bool indents_with_tabs(const Document& doc) {
    // The first block (up to some 16 KB of the file) is a fair sample of its indentation.
    const TextBlock* b = doc.first_block();
    std::string_view text = b->text();
    std::size_t tabbed = 0, spaced = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (text[at] == '\t') ++tabbed;
        if (text[at] == ' ') ++spaced;
        std::size_t n = text.find_first_of("\r\n", at);
        if (n == std::string_view::npos) break;
        at = n + 1;
    }
    return tabbed > 0 && tabbed >= spaced;
}

LoadStatus load_file(EditView& view, const std::string& path, const FileOptions& options) {
    int fd = open_for_reading(path, options.lock_files);
    if (fd < 0) return LoadStatus::CannotOpen;
    ReadRequest req;
    req.chunk = kLoadChunk;
    req.replace_nuls = ask_nul_question;
    ReadResult r = read_text(fd_source(fd), req);
    LoadStatus s = status_of(r.status);
    if (s != LoadStatus::Ok) {
        ::close(fd);
        report(s, path);
        return s;
    }
    Document& doc = view.document();
    if (!r.empty) doc.set_line_end_kind(r.kind);
    if (!doc.replace_chain(r.first)) {
        free_chain(r.first);
        ::close(fd);
        report(LoadStatus::OutOfMemory, path);
        return LoadStatus::OutOfMemory;
    }
    doc.disk().loaded = doc.disk().seen = files::identify(fd, path);
    doc.final_tail = r.final_tail;
    if (options.lock_files)
        doc.set_lock_fd(fd);
    else
        ::close(fd);
    doc.set_line_count(r.lines); // counted while the text was cut into blocks
    doc.set_modified(false);
    mark_saved(doc);
    doc.set_page(options.page);
    doc.set_tab_key_inserts_tab(is_makefile_name(path) || indents_with_tabs(doc));
    if (!view.reset_to_start()) {
        report(LoadStatus::OutOfMemory, path);
        return LoadStatus::OutOfMemory;
    }
    return LoadStatus::Ok;
}

// The document keeps the character set it was opened with.
LoadStatus reload_file(EditView& view, const std::string& path, const FileOptions& /*options*/,
                       bool* undoable) {
    if (undoable) *undoable = false;
    Document& doc = view.document();
    int fd = open_for_reading(path, false);
    if (fd < 0) return LoadStatus::CannotOpen;
    ReadRequest req;
    req.chunk = kLoadChunk;
    req.replace_nuls = ask_nul_question;
    ReadResult r = read_text(fd_source(fd), req);
    files::FileIdentity id = files::identify(fd, path);
    ::close(fd);
    LoadStatus s = status_of(r.status);
    if (s != LoadStatus::Ok) {
        report(s, path);
        return s;
    }
    // Undoing the reload brings the text back as it was: the record holds both texts whole,
    // when they are small enough to keep.
    UndoHistory* history = history_of(doc);
    const std::uint64_t old_size = doc.text_size();
    std::optional<WholeText> before;
    if (history && old_size <= kReloadUndoBytes) before = whole_text(doc);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
    for (EditView* v : doc.views())
        places.emplace_back(v->top_line_number(), v->current_line_number());
    for (EditView* v : doc.views())
        v->discard_cache();
    if (!doc.replace_chain(r.first)) {
        free_chain(r.first);
        for (std::size_t i = 0; i < doc.views().size(); ++i)
            doc.views()[i]->rebuild_at(places[i].first, places[i].second);
        report(LoadStatus::OutOfMemory, path);
        return LoadStatus::OutOfMemory;
    }
    if (!r.empty) doc.set_line_end_kind(r.kind);
    doc.set_line_count(r.lines);
    doc.disk().loaded = doc.disk().seen = id;
    doc.final_tail = r.final_tail;
    bool ok = true;
    for (std::size_t i = 0; i < doc.views().size(); ++i)
        ok &= doc.views()[i]->rebuild_at(places[i].first, places[i].second);
    doc.note_change(&view); // the text changed under every view
    if (history) {
        // The bound counts what the history holds already: a file reloaded again and again
        // does not pile up copies of itself.
        const bool kept = before &&
                          history->held_bytes() + old_size + doc.text_size() <= kReloadUndoBytes &&
                          history->append(reload_record(std::move(*before), whole_text(doc)));
        if (!kept) history->clear();
        if (undoable) *undoable = kept;
    }
    doc.set_modified(false);
    mark_saved(doc);
    if (!ok) {
        report(LoadStatus::OutOfMemory, path);
        return LoadStatus::OutOfMemory;
    }
    return LoadStatus::Ok;
}

LoadStatus merge_file(EditView& view, const std::string& path, const FileOptions& options) {
    Document& doc = view.document();
    if (doc.read_only()) {
        vx::host().status_text(texts::get(texts::ReadOnly));
        vx::host().beep();
        return LoadStatus::ReadOnly;
    }
    view.ensure_fresh();
    int fd = open_for_reading(path, false);
    if (fd < 0) return LoadStatus::CannotOpen;
    ReadRequest req;
    req.chunk = kMergeChunk;
    req.convert_to = doc.line_end_kind();
    req.replace_nuls = ask_nul_question;
    ReadResult r = read_text(fd_source(fd), req);
    ::close(fd);
    LoadStatus s = status_of(r.status);
    if (s != LoadStatus::Ok) {
        report(s, path);
        return s;
    }
    if (!r.first) return LoadStatus::Ok; // an empty file inserts nothing

    LineRecord* cur = view.current_line();
    // A cursor beyond the end of the line pads the line with spaces up to it.
    if (cur->text) {
        const CellRules rules{static_cast<std::uint32_t>(sane_tab_size(options.tab_size)),
                              doc.utf8()};
        std::string_view text = cur->visible(doc.line_end());
        CellPos at =
            byte_of_cell(text, static_cast<std::uint64_t>(view.column() - 1), rules, Snap::Before);
        if (at.byte > text.size()) view.insert_text(cur, at.byte, {});
    }

    std::uint32_t top_no = view.top_line_number(), cur_no = view.current_line_number();
    if (doc.empty()) {
        doc.replace_chain(r.first);
        view.reset_to_start();
    } else if (cur->offset == 0 && view.column() == 1) {
        // Column 1 of the block's first line: the merged lines go in front of that block and
        // the first of them becomes the top and current line.
        TextBlock* at = cur->block;
        TextBlock* last = last_of(r.first);
        TextBlock* prev = at->prev;
        r.first->prev = prev;
        if (prev) prev->next = r.first;
        last->next = at;
        at->prev = last;
        doc.bump_structure();
        view.rebuild_from(r.first, cur_no);
        view.set_column(1);
    } else {
        view.split_block_after(cur);
        TextBlock* at = cur->block;
        TextBlock* last = last_of(r.first);
        last->next = at->next;
        if (at->next) at->next->prev = last;
        at->next = r.first;
        r.first->prev = at;
        doc.bump_structure();
        view.rebuild_at(top_no, cur_no);
    }
    doc.count_lines();
    doc.note_change(&view);
    return LoadStatus::Ok;
}

} // namespace vx::core
