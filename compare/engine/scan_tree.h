// ScanTree, ScanDir and ScanFile: one side of a comparison, scanned directory by directory,
// and the walk over its files in name order.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace vx::compare {

class ScanTree;
struct ScanDir;

struct ScanFile {
    std::string name; // as on disk: names are compared, ordered and opened exactly
    ScanDir* dir = nullptr;
    // The size in bytes; looked up on first use (only paired files need it), 0 when the
    // file has gone since the scan or is no longer a regular file (size_error says why).
    std::uint64_t size() const;
    mutable std::int64_t known_size = -1; // -1 until looked up
    mutable int size_error = 0;           // errno when the lookup failed (the size is then 0)

    // "./sub/x.c": the directory's relative path and the name.
    std::string relative_name() const;
    // The path to open: the tree's path for a single-file side, else the tree's path joined
    // with the relative name.
    std::string full_path() const;
    const ScanTree& tree() const;
};

struct ScanDir {
    std::string relative; // "./" for the root, "./sub/" below
    std::string name;     // the last component without its slash ("." for the root)
    ScanTree* tree = nullptr;
    ScanDir* parent = nullptr;
    dev_t device = 0;      // identity, known once scanned; a directory that is one of its own
    ino_t inode = 0;       // ancestors (a link cycle) is left empty
    bool via_link = false; // entered through a symbolic link here or above: only such a
                           // directory can repeat an ancestor
    bool scanned = false;
    std::vector<ScanFile> files;                   // in name order
    std::vector<std::unique_ptr<ScanDir>> subdirs; // in name order
    int walk_state = 1;                            // 1 listing files, 2 listing subdirectories
    int walk_cursor = -1;                          // index of the subdirectory last entered, or -1
};

// Why a side could not be made.
enum class SideError { None, NotFound, NotFileOrDirectory };

// What a scan takes in.
struct ScanOptions {
    // Names beginning with "." are left out unless this is set; even then the directories of
    // version control (.git, .hg, .svn, .bzr) are never entered below the named path.
    bool hidden = false;
};

// A name the scan could not take in: a directory that could not be read or that repeats one
// of its ancestors (error ELOOP) is trouble; a node that is neither a regular file nor a
// directory (error 0), or a link to nothing (ENOENT), is skipped.
struct ScanProblem {
    std::string path; // the full path
    int error = 0;    // errno, or 0
};

// The text of a problem: "Cannot read %s: %s", or "%s is neither a regular file nor a
// directory".
std::string problem_text(const ScanProblem& p);

class ScanTree {
  public:
    ~ScanTree();
    ScanTree(const ScanTree&) = delete;
    ScanTree& operator=(const ScanTree&) = delete;
    // Makes a side from a path: a directory (scanned at once, not recursively) or a regular
    // file (a single-file side). None when the path names neither; `error` says why.
    static std::unique_ptr<ScanTree> make(std::string_view path, SideError* error = nullptr,
                                          const ScanOptions& options = {});

    const std::string& path() const { return path_; } // absolute, case kept
    // "only in %s" with this side's path, made once for all its lone files.
    const std::string& only_in_text() const;
    bool single_file() const { return single_file_; }
    ScanDir& root() { return *root_; }
    // An open descriptor of a scanned directory, for names relative to it (-1 when it cannot
    // be opened). The last one asked for stays open: a walk asks for one directory at a time.
    int dir_fd(const ScanDir& dir) const;

    // Problems met so far (directories are scanned as the walk reaches them).
    const std::vector<ScanProblem>& troubles() const { return troubles_; }
    const std::vector<ScanProblem>& skipped() const { return skipped_; }

    // The walk: the first file in name order (found by a full walk even when not recursive),
    // and the file after `f`; without `recursive` the walk stays in f's directory.
    const ScanFile* first_file();
    const ScanFile* next_file(const ScanFile* f, bool recursive);

    // Lists a directory's regular files and subdirectories (links are followed; the empty
    // device counts as an empty file; other kinds are skipped; a directory that cannot be
    // read, or that is one of its own ancestors, is left empty and is trouble), each list in
    // name order. With `recursive`, every subdirectory too.
    void scan(ScanDir& dir, bool recursive);

  private:
    ScanTree() = default;
    std::string dir_path(const ScanDir& dir) const;
    const ScanFile* walk_step(ScanDir* d);

    std::string path_;
    bool single_file_ = false;
    ScanOptions options_;
    std::unique_ptr<ScanDir> root_;
    std::vector<ScanProblem> troubles_, skipped_;
    mutable std::string only_in_;
    mutable const ScanDir* fd_dir_ = nullptr;
    mutable int fd_ = -1;
};

// The name order of relative names: byte by byte; a name that ends first sorts
// first; at the first difference a slash sorts first, then a name whose remainder (from the
// difference on) still holds a slash sorts after one whose remainder does not, so a
// directory's own files come before its subdirectories' files; otherwise the bytes, taken as
// signed 8-bit values, decide. Negative, 0 or positive.
int name_order(std::string_view a, std::string_view b);

} // namespace vx::compare
