// Autosave files: this copy's own copies of its changed documents, and the recovery of the
// copies a dead copy of the editor left behind.
#pragma once

#include "editor/core/document.h"

#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vx::core {

// A file name "~VOR<run id>-<n>.<extension>" in the autosave directory (it still matches the
// pattern "~VOR*" ".*"). Each running copy has a run id that is never reused and holds an
// exclusive flock on ".lock-<run id>" for as long as it runs; it deletes only files that carry
// its own id. Beside each file a hidden side file ".<file name>" keeps the original file's
// path and the time it was written (the autosave file holds only the text).
class AutosaveStore {
  public:
    // One document to autosave: its text and the original path ("" while untitled).
    struct Entry {
        std::shared_ptr<Document> document;
        std::string path;
    };
    // A file left by a copy that no longer runs, taken over by this copy.
    struct Recovered {
        std::string file;     // the autosave file, now under this copy's run id
        std::string original; // the original file's path, "" for an untitled document
        std::time_t written = 0;
    };

    // Opens the store in `dir` (made with mode 0700) under a fresh run id and takes the run's
    // lock. None when the directory cannot be made or locked.
    static std::unique_ptr<AutosaveStore> open(const std::string& dir);
    ~AutosaveStore(); // waits for pending syncs; leaves the files (a crash leaves them too)
    AutosaveStore(const AutosaveStore&) = delete;
    AutosaveStore& operator=(const AutosaveStore&) = delete;

    const std::string& run_id() const { return run_id_; }
    const std::string& dir() const { return dir_; }

    // Writes every modified document that changed since its last autosave (a document named
    // twice is written once) to a new file; the file is written, synced and closed before
    // the previous file of the same document is deleted, so a crash or a full disk in between
    // leaves one whole copy. Then deletes this copy's files of documents that are no longer
    // modified or no longer listed, except those of recovered documents still listed. The
    // sync runs off the caller's thread. Returns the number of documents that could not be
    // written (their older copy stays).
    int autosave(const std::vector<Entry>& documents);

    // Deletes every file of this copy (a normal exit), after pending syncs finish.
    void remove_all();

    // The files of copies whose lock is free (dead copies; files of another copy that runs
    // are never offered), each renamed to this copy's run id so no other copy offers it again.
    std::vector<Recovered> take_over_orphans();
    // Marks a recovered file as the autosave copy of `doc`: it is kept until the document is
    // no longer listed (its window closed) or no longer modified.
    void adopt(const std::shared_ptr<Document>& doc, const std::string& file);

    // The file currently holding `doc`'s text; "" when none.
    std::string file_of(const Document& doc) const;
    // Waits until every file written so far is synced (tests, exit).
    void flush();

  private:
    AutosaveStore(std::string dir, std::string run_id, int lock_fd);

    struct Copy {
        std::weak_ptr<Document> document;
        std::string file;
        std::uint64_t change_count = 0;
        bool recovered = false;
    };
    // A written file waiting for its sync, and the file it replaces.
    struct SyncJob {
        int fd = -1;          // the new file, written and still open; -1 for a deletion
        std::string replaces; // deleted once the new file is synced ("" when none)
    };
    struct Written {
        std::string file;
        int fd = -1;
    };

    std::optional<Written> write_copy(const Entry& e);
    std::string new_name(const std::string& ext);
    void queue_sync(SyncJob job);
    void sync_loop();
    void delete_file(const std::string& file);

    std::string dir_;
    std::string run_id_;
    int lock_fd_ = -1;
    unsigned next_number_ = 1;
    std::map<const Document*, Copy> copies_;

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<SyncJob> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread syncer_;
};

// True for a name of the autosave pattern "~VOR*" ".*".
bool is_autosave_name(const std::string& name);

} // namespace vx::core
