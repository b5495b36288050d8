/*
 * Keeps paths ordered by last use, with no empty or untitled names, no duplicates and at most
 * kEntries of them. Adding a path edits the list in place, while set_first and set_rest rebuild it
 * and leave normalise to restore those rules. When both stored parts are loaded, set_first has to
 * run first: on an empty list set_rest makes its first path entry 1, which a later set_first would
 * replace.
 */
#include "editor/core/previous_files.h"

#include "editor/core/core_texts.h"
#include "editor/resources/texts.h"
#include "platform/text/ascii.h"

#include <sys/stat.h>

#include <algorithm>

namespace vx::core {
namespace {

bool untitled(std::string_view path) {
    return ascii::equal_ignoring_case(path, vx::text(texts::Untitled));
}

bool exists(const std::string& path) {
    // stat follows symbolic links, so a link to a regular file counts; a failure of whatever cause
    // counts as missing.
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

bool PreviousFiles::add(const std::string& path) {
    if (path.empty() || untitled(path)) return false;
    if (!entries_.empty() && entries_.front() == path) return false;
    // Erasing the old place first lets a listed name move without growing the list; a new name in
    // a full list makes 21, and the last falls off.
    if (auto i = find(path)) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*i));
    entries_.insert(entries_.begin(), path);
    if (entries_.size() > kEntries) entries_.resize(kEntries);
    return true;
}

void PreviousFiles::remove(std::size_t index) {
    if (index < entries_.size())
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::size_t> PreviousFiles::find(std::string_view path) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i] == path) return i;
    return std::nullopt;
}

void PreviousFiles::purge_missing() {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](const std::string& p) { return !exists(p); }),
                   entries_.end());
}

void PreviousFiles::set_first(const std::string& path) {
    // Read before the clear and without the old entry 1, which the new path thereby replaces;
    // normalise drops the empty padding.
    std::vector<std::string> old = rest();
    entries_.clear();
    if (!path.empty() && !untitled(path)) entries_.push_back(path);
    for (const std::string& p : old)
        entries_.push_back(p);
    normalise();
}

void PreviousFiles::set_rest(const std::vector<std::string>& rest) {
    std::string first = entries_.empty() ? std::string() : entries_.front();
    entries_.clear();
    if (!first.empty()) entries_.push_back(first);
    for (const std::string& p : rest) {
        if (p.empty()) break;
        entries_.push_back(p);
    }
    normalise();
}

void PreviousFiles::normalise() {
    std::vector<std::string> kept;
    for (const std::string& p : entries_) {
        if (p.empty() || untitled(p)) continue;
        if (std::find(kept.begin(), kept.end(), p) == kept.end()) kept.push_back(p);
    }
    // Cut after duplicates are gone, so a repeated name costs a later one no place.
    if (kept.size() > kEntries) kept.resize(kEntries);
    entries_ = std::move(kept);
}

std::vector<std::string> PreviousFiles::rest() const {
    std::vector<std::string> r;
    for (std::size_t i = 1; i < entries_.size(); ++i)
        r.push_back(entries_[i]);
    r.resize(kEntries - 1);
    return r;
}

std::string previous_file_menu_text(std::size_t number, std::string_view path) {
    std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return "&" + std::to_string(number) + ". " + std::string(name);
}

std::string elided_path(std::string_view path, std::size_t width) {
    if (path.size() <= width) return std::string(path);
    std::size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // "/usr/share/doc/editor/main.c" at width 20 leaves room for 20 - 6 - 5 = 9: the head
    // "/usr/shar" is cut to "/usr", giving "/usr/.../main.c". The comparison keeps the unsigned
    // subtraction from wrapping; a very long name gets room 1 and may exceed the width.
    constexpr std::string_view kGap = "/.../";
    const std::size_t room =
        width > name.size() + kGap.size() ? width - name.size() - kGap.size() : 1;
    std::string_view head =
        path.substr(0, std::min(room, slash == std::string_view::npos ? 0 : slash));
    // Whole directory names only, where one fits.
    if (const std::size_t cut = head.rfind('/'); cut != std::string_view::npos && cut > 0)
        head = head.substr(0, cut);
    if (head.empty()) head = path.substr(0, 1);
    return std::string(head) + std::string(kGap) + std::string(name);
}

} // namespace vx::core
