// Document windows without a screen: their titles, the window list, and the File operations
// on them (open, merge, save, save as, save all, the question before closing).
#pragma once

#include "editor/core/document_files.h"
#include "editor/core/edit_view.h"
#include "editor/core/file_options.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::core {

// One document window: a view on a document and the file's full path. The title shows the
// path ("UNTITLED" for a new document) with a trailing "*" while the document is modified;
// the "*" is never part of the name.
class DocumentWindow {
  public:
    const std::string& path() const { return path_; } // empty for an untitled document
    bool untitled() const { return path_.empty(); }
    std::string name() const;  // the path, or "UNTITLED"
    std::string title() const; // name() plus "*" when modified
    EditView& view() const { return *view_; }
    Document& document() const { return view_->document(); }

    // Where Save As starts for a recovered untitled document: the original file's path.
    const std::string& save_as_hint() const { return save_as_hint_; }

  private:
    friend class WindowList;
    std::string path_;
    std::string save_as_hint_;
    std::string shown_name_; // a text view's name in place of "UNTITLED"
    std::unique_ptr<EditView> view_;
};

class WindowList {
  public:
    explicit WindowList(FileOptions options = {}) : options_(std::move(options)) {}
    ~WindowList();
    WindowList(const WindowList&) = delete;
    WindowList& operator=(const WindowList&) = delete;

    FileOptions& options() { return options_; }

    // Every window, the active (top) one first.
    const std::vector<DocumentWindow*>& windows() const { return order_; }
    DocumentWindow* active() const { return order_.empty() ? nullptr : order_.front(); }
    void bring_to_top(DocumentWindow& w);

    // The window of the file `name` leads to: the same device and inode, or for a file that
    // does not exist the same name made absolute (names compare exactly); none when none.
    DocumentWindow* find_window(std::string_view name) const;

    // A window on a new, empty document ("UNTITLED"); none when memory runs out (text 211).
    DocumentWindow* open_new();
    // The file's window: brought to the top when it is open already, else a new window with
    // the file loaded. None when the load fails (the new window is destroyed, nothing is left
    // under the file's name).
    DocumentWindow* open(std::string_view name);
    // A window on the text of an autosave file, untitled and modified, so closing it asks and
    // Save goes to Save As at `original` (the file it was the copy of; "" for an untitled
    // one). The autosave file itself is never the window's file. None when it cannot be read.
    DocumentWindow* open_recovered(const std::string& file, const std::string& original);
    // A window on a new, empty document named `name` (made absolute), for a file that does not
    // exist yet: the first Save creates it. None when memory runs out (text 211).
    DocumentWindow* open_missing(std::string_view name);
    // A read-only, untitled window on the text of a file (keyword help's output), named
    // `name` in its title. None when it cannot be read.
    DocumentWindow* open_text_view(const std::string& file, const std::string& name);
    // A further window on the same document (Window New).
    DocumentWindow* add_view(DocumentWindow& w);

    // Merges a file at the window's cursor.
    LoadStatus merge(DocumentWindow& w, std::string_view name);

    // Saves to the window's file, with the backup. A read-only document or file is sent to
    // Save As after text 2058. A file changed on disk since it was loaded or saved (another
    // inode, size or time, or a link where there was none) is overwritten only on Yes to
    // text 2703. A backup that cannot be made is said on the status line. True when saved.
    bool save(DocumentWindow& w);
    // Asks for a new name (text 2057) and saves under it; false when cancelled or failed.
    bool save_as(DocumentWindow& w);
    // Gives the window a new name and saves it (the document part of Save As).
    bool save_under(DocumentWindow& w, const std::string& new_path);
    // Saves every modified document once, untitled ones through Save As (Cancel skips one).
    // True when every modified document was saved.
    bool save_all();

    // Asks text 207 when the document is modified; true when the window may close.
    bool query_close(DocumentWindow& w);
    // query_close, then destroy; true when closed.
    bool close(DocumentWindow& w);
    // Destroys the window; the document goes with its last window (and its lock).
    void destroy(DocumentWindow& w);
    // Asks every window in turn and closes them all; stops at the first refusal.
    bool close_all();

    // The check when the program or a window becomes active: a document whose file changed
    // on disk since the user last heard of it is reloaded when unmodified (its windows keep
    // their lines; the status line says so), or, when modified, brought to the top with the
    // question whether to reload and lose the changes (asked once per change). A file
    // deleted meanwhile leaves its document, marked modified. No polling: the frame calls it.
    // With `only`, that window's document alone (a window made active).
    void check_disk(DocumentWindow* only = nullptr);
    // Reads the window's file again into its document (see reload_file) and says so on the
    // status line, with whether Undo can bring the old text back; true when done.
    bool reload(DocumentWindow& w);

    // The idle refresh: stale views catch up, and views are repainted.
    void refresh_stale_views();

    // The open dialog (titles 2056, 2029, 2028): a full name, or none when cancelled.
    std::optional<std::string> ask_for_file(int title_text);

    // Called with the full path after a file is opened or saved (the previous-files list),
    // and after every successful save (autosave).
    std::function<void(const std::string&)> on_file_used;
    std::function<void(DocumentWindow&)> on_saved;
    // Brings a window to the front before a question about its document.
    std::function<void(DocumentWindow&)> on_front;
    // After a document was read again from its file (the undo history no longer matches).
    std::function<void(DocumentWindow&)> on_reloaded;

  private:
    DocumentWindow* make_window(std::shared_ptr<Document> doc, std::string path);
    // An untitled window holding a copy of a file's text (the file is not its file).
    DocumentWindow* open_untitled_copy(const std::string& file);
    bool write(DocumentWindow& w);
    std::vector<std::pair<std::string, std::string>> filters_for(int title_text) const;

    FileOptions options_;
    std::vector<std::unique_ptr<DocumentWindow>> owned_;
    std::vector<DocumentWindow*> order_;
};

} // namespace vx::core
