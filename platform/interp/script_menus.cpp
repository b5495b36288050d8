/*
 * Reads menu files, numbers their items and keeps one built menu for each kind. build parses the
 * file, flattens the tree of entries into the array the view points to, and stores the result in
 * built_. item turns an id back into its entry, and script and help look items up through it. The
 * view, the item list and the titles point into the same Built, so they live and go together.
 * changed compares the stamps taken by build with the files as they are now.
 */
#include "platform/interp/script_menus.h"

#include "platform/paths/paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::interp {
namespace {

// The whole file, if it is a regular file no larger than the limit.
std::optional<std::string> read_file(const std::string& path, std::string& why) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return std::nullopt;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return std::nullopt;
    }
    // A file of exactly 1048576 bytes passes. The size is checked again while reading, because the
    // file may grow after fstat.
    if (static_cast<std::uint64_t>(st.st_size) > ScriptMenus::kMaxFileSize) {
        ::close(fd);
        why = "larger than 1 MiB";
        return std::nullopt;
    }
    std::string text;
    char buf[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // errno is read before close, which may change it.
            why = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buf, static_cast<std::size_t>(n));
        if (text.size() > ScriptMenus::kMaxFileSize) {
            ::close(fd);
            why = "larger than 1 MiB";
            return std::nullopt;
        }
    }
    ::close(fd);
    return text;
}

// In the order menu_items_in_order numbers the items.
void add_entries(const std::vector<script::MenuEntry>& entries, int& next_id,
                 std::vector<VsMenuEntry>& out) {
    // next_id is shared through the recursion and moves on items alone. From 100, an item, a
    // submenu holding one item, and another item give 100, 0, 101, 0 (the end mark) and 102.
    for (const script::MenuEntry& e : entries) {
        switch (e.kind) {
        case script::MenuEntry::Kind::Item:
            out.push_back(VsMenuEntry{VS_MENU_ITEM, next_id++, e.title.c_str()});
            break;
        case script::MenuEntry::Kind::Separator:
            out.push_back(VsMenuEntry{VS_MENU_SEPARATOR, 0, ""});
            break;
        case script::MenuEntry::Kind::Submenu:
            out.push_back(VsMenuEntry{VS_MENU_SUBMENU, 0, e.title.c_str()});
            add_entries(e.children, next_id, out);
            out.push_back(VsMenuEntry{VS_MENU_END, 0, ""});
            break;
        }
    }
}

} // namespace

ScriptMenus::Stamp ScriptMenus::Stamp::of(const std::string& path) {
    Stamp s;
    struct stat st {};
    // A failed stat leaves the zero stamp, so a file that stays missing counts as unchanged and
    // one that appears counts as changed.
    if (::stat(path.c_str(), &st) != 0) return s;
    s.exists = true;
    s.dev = st.st_dev;
    s.ino = st.st_ino;
    s.size = static_cast<std::uint64_t>(st.st_size);
    s.mtime_ns = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    s.ctime_ns = std::int64_t{st.st_ctim.tv_sec} * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

const VsMenu* ScriptMenus::build(int kind, const std::string& path, int first, int last) {
    error_.clear();
    // Taken before reading: a change while it is read shows at the next look.
    seen_[kind] = Seen{path, Stamp::of(path)};
    std::string why;
    std::optional<std::string> text = read_file(path, why);
    if (!text) {
        error_ = path + ": " + why;
        return nullptr;
    }
    auto built = std::make_unique<Built>();
    script::MenuParse parse = script::parse_menu_text(*text);
    if (!parse.ok) {
        error_ = path + ":" + std::to_string(parse.error_line) + ": " + parse.error;
        return nullptr;
    }
    built->path = path;
    built->first = first;
    built->last = last;
    // Moved into place before pointers are taken: items and the titles in entries point into
    // built->text, which must not change afterwards.
    built->text = std::move(parse.menu);
    built->items = script::menu_items_in_order(built->text);
    // For 100..102 three items fit; a fourth is items[3], and the error names its line.
    if (static_cast<long>(built->items.size()) > long{last} - first + 1) {
        const script::MenuEntry* extra = built->items[static_cast<std::size_t>(last - first + 1)];
        error_ = path + ":" + std::to_string(extra->line) + ": more than " +
                 std::to_string(last - first + 1) + " items";
        return nullptr;
    }
    int next_id = first;
    add_entries(built->text.entries, next_id, built->entries);
    built->view = VsMenu{built->entries.size(), built->entries.data()};
    std::unique_ptr<Built>& slot = built_[kind];
    // Moving the pointer leaves the Built where it is, so the view's data pointer holds. The menu
    // it replaces is freed here, along with its view.
    slot = std::move(built);
    return &slot->view;
}

bool ScriptMenus::changed() const {
    for (const auto& [kind, seen] : seen_)
        if (!(Stamp::of(seen.path) == seen.stamp)) return true;
    return false;
}

const script::MenuEntry* ScriptMenus::item(int kind, int id, int first, int last) const {
    const auto it = built_.find(kind);
    if (it == built_.end() || id < first || id > last) return nullptr;
    const Built& b = *it->second;
    // Counted from the number the menu was built with, not from the caller's first: with b.first
    // 100, id 101 is items[1].
    const long index = long{id} - b.first;
    if (index < 0 || index >= static_cast<long>(b.items.size())) return nullptr;
    return b.items[static_cast<std::size_t>(index)];
}

std::optional<ScriptMenus::Script> ScriptMenus::script(int kind, int id, int first,
                                                       int last) const {
    const auto it = built_.find(kind);
    if (it == built_.end()) return std::nullopt;
    const Built& b = *it->second;
    Script s;
    s.chunk = paths::name_of(b.path);
    if (id == 0) {
        if (b.text.startup.empty()) return std::nullopt;
        s.text = b.text.startup;
        s.first_line = b.text.startup_line;
        return s;
    }
    const script::MenuEntry* e = item(kind, id, first, last);
    if (!e) return std::nullopt;
    s.text = e->script;
    s.first_line = e->script_line;
    return s;
}

bool ScriptMenus::help(int kind, int id, int first, int last, std::string& help) const {
    const script::MenuEntry* e = item(kind, id, first, last);
    if (!e) return false;
    help = e->help;
    return true;
}

} // namespace vx::interp
