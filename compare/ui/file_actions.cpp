/*
 * Writes files for the window's commands: the list of compared items, copies of one side's files,
 * and a composite for the editor to open. The caller's copy loop asks copy_wanted about an item
 * and then hands its source to copy_file_to, which writes a temporary file and renames it into
 * place. Write errors, including those that close reports, turn into a false, Failed or empty
 * result. A composite file belongs to the caller, who must delete it.
 */
#include "compare/ui/file_actions.h"

#include "compare/engine/composite.h"
#include "compare/ui/ui_texts.h"
#include "platform/files/fd_io.h"
#include "platform/paths/paths.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::compare::ui {
namespace {

// Pieces of the list's header line.
constexpr const char* kIdenticalWord = "identical,";
constexpr const char* kLeftOnlyWord = "left-only,";
constexpr const char* kRightOnlyWord = "right-only,";
constexpr const char* kDifferingWord = "differing";

// Every verdict other than the three named counts as different.
bool chosen(CompareState s, const ListChoices& c) {
    switch (s) {
    case CompareState::Same:
        return c.identical;
    case CompareState::FileInLeftOnly:
        return c.left_only;
    case CompareState::FileInRightOnly:
        return c.right_only;
    default:
        return c.different;
    }
}

// stat follows links, so a link to a directory counts as one.
bool is_dir(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool save_file_list(const std::string& path, CompareList& list, const ListChoices& c) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // A class that is left out passes an empty word, so the arguments after it keep their places
    // in the text.
    std::string out = txt::format(
        txt::ListHeader, {list.left_tree().path(), list.right_tree().path(),
                          c.identical ? kIdenticalWord : "", c.left_only ? kLeftOnlyWord : "",
                          c.right_only ? kRightOnlyWord : "", c.different ? kDifferingWord : ""});
    out += '\n';
    int count = 0;
    for (auto& item : list.items()) {
        if (!chosen(item->state(), c)) continue;
        out += item->tag();
        out += '\n';
        ++count;
    }
    out += txt::format(txt::ListFooter, {std::to_string(count)});
    out += '\n';
    const bool ok = files::write_all(fd, out);
    // close comes first in the test, so the descriptor is released even after a failed write.
    return ::close(fd) == 0 && ok;
}

bool copy_wanted(const CompareItem& item, const CopyChoices& c) {
    switch (item.state()) {
    case CompareState::Same:
        return c.identical;
    // An item found on one side only can be copied only when that side is the source.
    case CompareState::FileInLeftOnly:
        return c.from_left && c.only_in_source;
    case CompareState::FileInRightOnly:
        return !c.from_left && c.only_in_source;
    default:
        return c.different;
    }
}

CopyResult copy_file_to(const std::string& source, const std::string& relative,
                        const std::string& dest_dir,
                        const std::function<bool(const std::string&)>& replace) {
    if (!is_dir(dest_dir)) return CopyResult::Failed;
    std::string rel = relative;
    if (rel.rfind("./", 0) == 0) rel.erase(0, 2);
    if (rel.empty()) return CopyResult::Failed;
    const std::string target = paths::join(dest_dir, rel);
    // Each missing level below the destination is made.
    for (std::size_t slash = rel.find('/'); slash != std::string::npos;
         slash = rel.find('/', slash + 1)) {
        // For sub/a/x.c the levels are sub and then sub/a; the name after the last slash is not
        // made a directory.
        const std::string level = paths::join(dest_dir, rel.substr(0, slash));
        // The second is_dir accepts a level that something else made between the check and mkdir.
        if (!is_dir(level) && ::mkdir(level.c_str(), 0777) != 0 && !is_dir(level))
            return CopyResult::Failed;
    }
    struct stat target_st {};
    // lstat doesn't follow links, so a link at the target is refused, as a directory is, and not
    // written through.
    if (::lstat(target.c_str(), &target_st) == 0) {
        if (!S_ISREG(target_st.st_mode)) return CopyResult::Failed;
        // An empty replace function means that no existing file is replaced.
        if (!replace || !replace(target)) return CopyResult::Skipped;
    }
    int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return CopyResult::Failed;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return CopyResult::Failed;
    }
    // In the target's own directory, so that the rename stays within one file system. mkstemp
    // writes the real name over the six X's.
    std::string temp = target + ".vodiff-XXXXXX";
    int out = ::mkstemp(temp.data());
    if (out < 0) {
        ::close(in);
        return CopyResult::Failed;
    }
    bool ok = true;
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!files::write_all(out, std::string_view(buf, static_cast<std::size_t>(n)))) {
            ok = false;
            break;
        }
    }
    ::close(in);
    // mkstemp creates the file with mode 0600, hence the fchmod; the mask drops the file type, so
    // 0100644 becomes 0644.
    ok = ok && ::fchmod(out, st.st_mode & 07777) == 0;
    ok = ::close(out) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok ? CopyResult::Copied : CopyResult::Failed;
}

std::string write_composite_file(CompareItem& item, bool blanks) {
    const std::string dir = paths::temp_dir();
    if (dir.empty()) return {};
    std::string path = paths::join(dir, "vodiff-composite-XXXXXX");
    const int fd = ::mkstemp(path.data());
    if (fd < 0) return {};
    const SectionList* composite = item.composite(blanks);
    // Used for a side without a file. It must live until write_composite returns, because l and r
    // may refer to it.
    FileText empty{std::string()};
    const FileText& l = item.left_file() ? *item.left_file() : empty;
    const FileText& r = item.right_file() ? *item.right_file() : empty;
    // Without a composite the file stays empty and still counts as made.
    bool ok = !composite || write_composite(*composite, l, r, [fd](std::string_view piece) {
        return files::write_all(fd, piece);
    });
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(path.c_str());
        return {};
    }
    return path;
}

} // namespace vx::compare::ui
