// Scanning the sides of a comparison and walking their files.
#include "compare/engine/scan_tree.h"

#include "platform/paths/paths.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::compare {

std::string fold_case(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

int name_order(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    if (i == a.size() && i == b.size()) return 0;
    if (i == a.size()) return -1;
    if (i == b.size()) return 1;
    int decision;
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

// Entries with the same folded name keep a fixed order by their own bytes.
bool name_less(std::string_view folded_a, std::string_view a, std::string_view folded_b,
               std::string_view b) {
    int c = name_order(folded_a, folded_b);
    if (c != 0) return c < 0;
    return a < b;
}

} // namespace

std::string ScanFile::relative_name() const {
    return dir->relative + name;
}
std::string ScanFile::folded_relative_name() const {
    return dir->folded_relative + folded;
}
const ScanTree& ScanFile::tree() const {
    return *dir->tree;
}

std::string ScanFile::full_path() const {
    const ScanTree& t = tree();
    if (t.single_file()) return t.path();
    std::string_view rel = dir->relative; // "./" or "./sub/"
    rel.remove_prefix(t.path().ends_with('/') ? 2 : 1);
    return t.path() + std::string(rel) + name;
}

std::unique_ptr<ScanTree> ScanTree::make(std::string_view path, SideError* error) {
    if (error) *error = SideError::None;
    std::unique_ptr<ScanTree> t(new ScanTree());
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
    root->folded_relative = kRootRelative;
    root->name = kRootName;
    root->folded_name = kRootName;
    root->tree = t.get();
    root->device = st.st_dev;
    root->inode = st.st_ino;
    t->root_ = std::move(root);
    if (S_ISDIR(st.st_mode)) {
        t->scan(*t->root_, false);
    } else if (S_ISREG(st.st_mode) && !must_be_dir) {
        t->single_file_ = true;
        ScanFile f;
        f.name = vx::paths::name_of(t->path_);
        f.folded = fold_case(f.name);
        f.known_size = static_cast<std::int64_t>(st.st_size);
        f.dir = t->root_.get();
        t->root_->files.push_back(std::move(f));
        t->root_->scanned = true;
    } else {
        if (error) *error = must_be_dir ? SideError::NotFound : SideError::NotFileOrDirectory;
        return nullptr;
    }
    return t;
}

std::uint64_t ScanFile::size() const {
    if (known_size < 0) {
        struct stat st {};
        known_size =
            ::stat(full_path().c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : 0;
    }
    return static_cast<std::uint64_t>(known_size);
}

void ScanTree::scan(ScanDir& dir, bool recursive) {
    if (!dir.scanned) {
        dir.scanned = true;
        dir.walk_state = 1;
        std::string_view rel = dir.relative;
        rel.remove_prefix(2); // "./"
        std::string where = rel.empty() ? path_ : vx::paths::join(path_, rel);
        int fd = ::open(where.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat self {};
        if (fd >= 0 && dir.via_link && ::fstat(fd, &self) == 0) {
            dir.device = self.st_dev;
            dir.inode = self.st_ino;
            for (const ScanDir* a = dir.parent; a; a = a->parent) {
                if (a->device == self.st_dev && a->inode == self.st_ino) { // a link cycle
                    ::close(fd);
                    fd = -1;
                    break;
                }
            }
        }
        DIR* d = fd >= 0 ? ::fdopendir(fd) : nullptr;
        if (!d && fd >= 0) ::close(fd);
        if (d) {
            while (dirent* e = ::readdir(d)) {
                std::string_view name = e->d_name;
                if (name.empty() || name.front() == '.') continue; // hidden, ".", ".."
                bool is_file = e->d_type == DT_REG, is_dir = e->d_type == DT_DIR;
                bool link = e->d_type == DT_LNK;
                std::int64_t size = -1;
                if (link || e->d_type == DT_UNKNOWN) { // follow the link
                    struct stat st {};
                    if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0) continue; // dangling
                    is_file = S_ISREG(st.st_mode);
                    is_dir = S_ISDIR(st.st_mode);
                    size = static_cast<std::int64_t>(st.st_size);
                }
                if (is_file) {
                    ScanFile f;
                    f.name = std::string(name);
                    f.folded = fold_case(name);
                    f.known_size = size;
                    f.dir = &dir;
                    dir.files.push_back(std::move(f));
                } else if (is_dir) {
                    auto sub = std::make_unique<ScanDir>();
                    sub->name = std::string(name);
                    sub->folded_name = fold_case(name);
                    sub->relative = dir.relative + sub->name + "/";
                    sub->folded_relative = dir.folded_relative + sub->folded_name + "/";
                    sub->tree = this;
                    sub->parent = &dir;
                    sub->via_link = dir.via_link || link;
                    dir.subdirs.push_back(std::move(sub));
                }
            }
            ::closedir(d);
        }
        std::sort(dir.files.begin(), dir.files.end(), [](const ScanFile& a, const ScanFile& b) {
            return name_less(a.folded, a.name, b.folded, b.name);
        });
        std::sort(dir.subdirs.begin(), dir.subdirs.end(), [](const auto& a, const auto& b) {
            return name_less(a->folded_name, a->name, b->folded_name, b->name);
        });
    }
    if (recursive)
        for (auto& sub : dir.subdirs)
            scan(*sub, true);
}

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
    std::size_t i = static_cast<std::size_t>(f - d->files.data());
    if (i + 1 < d->files.size()) return &d->files[i + 1];
    if (!recursive) return nullptr;
    d->walk_state = 2;
    d->walk_cursor = -1;
    return walk_step(d);
}

} // namespace vx::compare
