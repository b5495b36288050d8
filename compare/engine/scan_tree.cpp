// Scanning the sides of a comparison and walking their files.
#include "compare/engine/scan_tree.h"

#include "compare/engine/compare_texts.h"
#include "compare/engine/file_bytes.h"
#include "platform/paths/paths.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::compare {

// Finds the first differing byte at i, then lets depth overrule it: when only one name still has a
// slash from i on, that name goes last, so a directory's own files precede those in its
// subdirectories. "b/x" against "c" differs at 0 and 'b' is smaller, yet the result is 1 because
// only "b/x" goes deeper. A name that is a prefix of the other comes first.
int name_order(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size()) return 0;
    if (i == a.size()) return -1;
    if (i == b.size()) return 1;
    int decision;
    // A slash ranks below every other byte, so "a/x" sorts ahead of "a.b/x" although '.' has the
    // smaller code. The bytes are otherwise compared as signed, which puts those from 0x80 up
    // before ASCII.
    if (a[i] == '/')
        decision = -1;
    else if (b[i] == '/')
        decision = 1;
    else
        decision = static_cast<signed char>(a[i]) - static_cast<signed char>(b[i]);
    const bool a_deeper = a.find('/', i) != std::string_view::npos;
    const bool b_deeper = b.find('/', i) != std::string_view::npos;
    if (a_deeper && !b_deeper) return 1;
    if (b_deeper && !a_deeper) return -1;
    return decision;
}

namespace {

bool name_less(std::string_view a, std::string_view b) {
    return name_order(a, b) < 0;
}

// Directories of version control: their insides are the tools' own business.
bool is_vcs_dir(std::string_view name) {
    return name == ".git" || name == ".hg" || name == ".svn" || name == ".bzr";
}

} // namespace

// Formatted on first use and kept in the tree, so the returned reference lives no longer than the
// tree does.
const std::string& ScanTree::only_in_text() const {
    if (only_in_.empty()) only_in_ = txt::format(txt::OnlyIn, {path_});
    return only_in_;
}

std::string problem_text(const ScanProblem& p) {
    // Error 0 is no errno value here: scan() stores it for an entry that exists but is neither a
    // file nor a directory.
    if (p.error == 0) return txt::format(txt::NotFileOrDirectory, {p.path});
    return txt::format(txt::CannotRead, {p.path, std::strerror(p.error)});
}

std::string ScanFile::relative_name() const {
    return dir->relative + name;
}
const ScanTree& ScanFile::tree() const {
    return *dir->tree;
}

std::string ScanFile::full_path() const {
    const ScanTree& t = tree();
    if (t.single_file()) return t.path();
    std::string_view rel = dir->relative; // "./" or "./sub/"
    // Keeps exactly one slash at the join. For path "/a" and "./sub/" one character goes, giving
    // "/a/sub/"; for path "/" two go, giving "/sub/".
    rel.remove_prefix(t.path().ends_with('/') ? 2 : 1);
    return t.path() + std::string(rel) + name;
}

std::unique_ptr<ScanTree> ScanTree::make(std::string_view path, SideError* error,
                                         const ScanOptions& options) {
    if (error) *error = SideError::None;
    std::unique_ptr<ScanTree> t(new ScanTree());
    t->options_ = options;
    t->path_ = vx::paths::qualify(path);
    // qualify() drops a trailing slash; it still demands a directory.
    const bool must_be_dir = !path.empty() && path.back() == '/';
    struct stat st {};
    if (path.empty() || ::stat(t->path_.c_str(), &st) != 0) {
        if (error) *error = SideError::NotFound;
        return nullptr;
    }
    auto root = std::make_unique<ScanDir>();
    // Copies of constant strings: GCC 12 at -O3 misreads literal assignments here (-Wrestrict).
    static const std::string kRootRelative = "./", kRootName = ".";
    root->relative = kRootRelative;
    root->name = kRootName;
    root->tree = t.get();
    // The root's identity must be set here, because scan() fills it in only for directories
    // reached through a link, yet compares those with every ancestor up to the root.
    root->device = st.st_dev;
    root->inode = st.st_ino;
    t->root_ = std::move(root);
    if (S_ISDIR(st.st_mode)) {
        // Lists the top level only; deeper directories are read when a walk reaches them or a
        // recursive scan asks. A directory that cannot be opened still yields a tree, with the
        // failure in troubles_.
        t->scan(*t->root_, false);
    } else if ((S_ISREG(st.st_mode) || is_empty_device(st)) && !must_be_dir) {
        t->single_file_ = true;
        ScanFile f;
        f.name = vx::paths::name_of(t->path_);
        f.known_size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
        f.dir = t->root_.get();
        t->root_->files.push_back(std::move(f));
        // Marked as scanned so that a walk hands out this one file and does not try to open its
        // path as a directory.
        t->root_->scanned = true;
    } else {
        if (error) *error = must_be_dir ? SideError::NotFound : SideError::NotFileOrDirectory;
        return nullptr;
    }
    return t;
}

// Asks the system only while known_size is negative, as scan() leaves it for plain directory
// entries. A failure sets size_error and stores 0, so it is not asked again and callers must look
// at size_error to tell it from an empty file.
std::uint64_t ScanFile::size() const {
    if (known_size < 0) {
        struct stat st {};
        const int at = tree().single_file() ? -1 : tree().dir_fd(*dir);
        const int rc =
            at >= 0 ? ::fstatat(at, name.c_str(), &st, 0) : ::stat(full_path().c_str(), &st);
        if (rc != 0)
            size_error = errno ? errno : EIO;
        else if (!S_ISREG(st.st_mode) && !is_empty_device(st))
            size_error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        known_size = rc == 0 && S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
    }
    return static_cast<std::uint64_t>(known_size);
}

ScanTree::~ScanTree() {
    if (fd_ >= 0) ::close(fd_);
}

std::string ScanTree::dir_path(const ScanDir& dir) const {
    std::string_view rel = dir.relative;
    rel.remove_prefix(2);                   // "./"
    if (!rel.empty()) rel.remove_suffix(1); // the trailing slash
    return rel.empty() ? path_ : vx::paths::join(path_, rel);
}

// Keeps one descriptor, for the directory asked about last, so sizing a directory's files in turn
// opens it once. The tree owns it: callers must not close it, and a call for another directory
// invalidates it. A failed open is remembered as well, as -1.
int ScanTree::dir_fd(const ScanDir& dir) const {
    if (fd_dir_ == &dir) return fd_;
    if (fd_ >= 0) ::close(fd_);
    fd_ = ::open(dir_path(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fd_dir_ = &dir;
    return fd_;
}

void ScanTree::scan(ScanDir& dir, bool recursive) {
    if (!dir.scanned) {
        // Set before the open, so an unreadable directory is reported once and then counts as
        // empty.
        dir.scanned = true;
        dir.walk_state = 1;
        const std::string where = dir_path(dir);
        int fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) troubles_.push_back({where, errno ? errno : EIO});
        struct stat self {};
        // Fetches the identity through the open descriptor, then looks for it among the ancestors;
        // a match would make the walk endless, so the directory is left empty with ELOOP.
        if (fd >= 0 && dir.via_link && ::fstat(fd, &self) == 0) {
            dir.device = self.st_dev;
            dir.inode = self.st_ino;
            for (const ScanDir* a = dir.parent; a; a = a->parent) {
                if (a->device == self.st_dev && a->inode == self.st_ino) { // a link cycle
                    troubles_.push_back({where, ELOOP});
                    ::close(fd);
                    fd = -1;
                    break;
                }
            }
        }
        // From here the stream owns the descriptor and closedir() closes it; only when fdopendir()
        // fails must it be closed by hand.
        DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!d && fd >= 0) {
            troubles_.push_back({where, errno ? errno : EIO});
            ::close(fd);
        }
        if (d) {
            auto full = [&](std::string_view name) { return vx::paths::join(where, name); };
            for (;;) {
                // readdir() returns null both at the end and on an error, and only errno, cleared
                // beforehand, tells them apart.
                errno = 0;
                dirent* e = ::readdir(d);
                if (!e) {
                    if (errno) troubles_.push_back({where, errno});
                    break;
                }
                std::string_view name = e->d_name;
                if (name.empty() || name == "." || name == "..") continue;
                if (name.front() == '.' && !options_.hidden) continue;
                bool is_file = e->d_type == DT_REG, is_dir = e->d_type == DT_DIR;
                const bool link = e->d_type == DT_LNK;
                // -1 means not asked yet: a plain file costs no stat here, and ScanFile::size()
                // fetches the size if it is wanted.
                std::int64_t size = -1;
                if (!is_file && !is_dir) { // a link, an unknown type or a special node
                    struct stat st {};
                    // Flag 0 follows links, so a link is classed by its target.
                    if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0) {
                        skipped_.push_back({full(name), errno ? errno : ENOENT}); // dangling
                        continue;
                    }
                    is_file = S_ISREG(st.st_mode) || is_empty_device(st);
                    is_dir = S_ISDIR(st.st_mode);
                    size = S_ISREG(st.st_mode) ? static_cast<std::int64_t>(st.st_size) : 0;
                    if (!is_file && !is_dir) {
                        skipped_.push_back({full(name), 0});
                        continue;
                    }
                }
                if (is_file) {
                    ScanFile f;
                    f.name = std::string(name);
                    f.known_size = size;
                    f.dir = &dir;
                    dir.files.push_back(std::move(f));
                } else if (!is_vcs_dir(name)) {
                    auto sub = std::make_unique<ScanDir>();
                    sub->name = std::string(name);
                    sub->relative = dir.relative + sub->name + "/";
                    sub->tree = this;
                    sub->parent = &dir;
                    // Inherited by everything below a link, since a cycle may close further down:
                    // with a link to the root's parent, the root turns up again as an ordinary
                    // subdirectory of it.
                    sub->via_link = dir.via_link || link;
                    dir.subdirs.push_back(std::move(sub));
                }
            }
            ::closedir(d);
        }
        // Sorting comes before any file pointer is handed out, and the list is not changed
        // afterwards, so pointers given by the walk stay good.
        std::sort(dir.files.begin(), dir.files.end(),
                  [](const ScanFile& a, const ScanFile& b) { return name_less(a.name, b.name); });
        std::sort(dir.subdirs.begin(), dir.subdirs.end(),
                  [](const auto& a, const auto& b) { return name_less(a->name, b->name); });
    }
    if (recursive)
        for (auto& sub : dir.subdirs)
            scan(*sub, true);
}

// Goes through a directory's files, then its subdirectories in order. walk_state 1 means the files
// are still due, 2 that they are done; walk_cursor is the subdirectory entered last. With x in a
// and y in b, leaving a returns to the parent at cursor 0, moves to 1 and yields y. Null once the
// root has no subdirectory left.
const ScanFile* ScanTree::walk_step(ScanDir* d) {
    while (d) {
        scan(*d, false);
        if (d->walk_state == 1) {
            if (!d->files.empty()) return &d->files.front();
            d->walk_state = 2;
        }
        const int next = d->walk_cursor + 1;
        if (next < static_cast<int>(d->subdirs.size())) {
            d->walk_cursor = next;
            ScanDir* sub = d->subdirs[static_cast<std::size_t>(next)].get();
            // Reset on entry, so a later walk over directories already scanned starts afresh.
            sub->walk_state = 1;
            sub->walk_cursor = -1;
            d = sub;
            continue;
        }
        ScanDir* parent = d->parent;
        if (parent) parent->walk_state = 2; // its cursor already names d
        d = parent;
    }
    return nullptr;
}

const ScanFile* ScanTree::first_file() {
    root_->walk_state = 1;
    root_->walk_cursor = -1;
    return walk_step(root_.get());
}

const ScanFile* ScanTree::next_file(const ScanFile* f, bool recursive) {
    ScanDir* d = f->dir;
    // f must point into its directory's own list, not at a copy, since its index comes from the
    // pointer difference.
    std::size_t i = static_cast<std::size_t>(f - d->files.data());
    if (i + 1 < d->files.size()) return &d->files[i + 1];
    if (!recursive) return nullptr;
    // The last file is done, so the walk goes on with the first subdirectory. The ancestors'
    // cursors say where to resume after that, so a recursive walk has to start with first_file()
    // and two walks of one tree cannot be interleaved.
    d->walk_state = 2;
    d->walk_cursor = -1;
    return walk_step(d);
}

} // namespace vx::compare
