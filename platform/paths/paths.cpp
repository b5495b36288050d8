/*
 * Builds and resolves paths as plain strings, and picks the directories for settings, data,
 * autosaves and temporary files from environment variables and the program's own location. Nothing
 * is cached: the environment is read again on every call, so a changed variable takes effect at
 * once. config_dir also creates its directory, so asking for settings_file or running a data
 * search can write to disk. The searches walk an ordered directory list and return the first
 * regular file, with an empty result meaning none was found.
 */
#include "platform/paths/paths.h"

#include "platform/text/ascii.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fnmatch.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::paths {

// An absolute name does not replace the directory: "/a/" and "//b" give "/a/b". With an empty
// directory the name comes back untouched, leading slashes included; an empty name leaves a
// trailing slash.
std::string join(std::string_view dir, std::string_view name) {
    std::string out(dir);
    if (out.empty()) return std::string(name);
    if (out.back() != '/') out += '/';
    while (!name.empty() && name.front() == '/')
        name.remove_prefix(1);
    out += name;
    return out;
}

// A trailing slash counts as a separator before an empty name, so "/a/b/" yields "/a/b" here and
// "" from name_of.
std::string dir_of(std::string_view path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string name_of(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool ensure_dir(const std::string& dir, unsigned mode) {
    if (dir.empty()) return false;
    struct stat st {};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    std::string parent = dir_of(dir);
    // Missing parents get 0700 whatever mode was asked for the last directory. Their result is
    // ignored because the mkdir below fails anyway if a parent is absent.
    if (parent != dir && parent != "." && parent != "/") ensure_dir(parent, 0700);
    // EEXIST is accepted since another process may create the entry after the first stat; the
    // second stat then tells a directory from a file.
    if (::mkdir(dir.c_str(), mode) != 0 && errno != EEXIST) return false;
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {
// Unset and empty variables look the same to callers, so both lead to the next fallback.
std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string home_dir() {
    std::string h = env("HOME");
    if (!h.empty()) return h;
    if (passwd* pw = ::getpwuid(::getuid())) return pw->pw_dir;
    return "/";
}

std::string strip_slash(std::string s) {
    // Stops at one character so that the root "/" survives.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}
} // namespace

std::string config_dir() {
    std::string dir = env("VORELIX_HOME");
    if (dir.empty()) {
        std::string xdg = env("XDG_CONFIG_HOME");
        dir = xdg.empty() ? join(home_dir(), ".config/vorelix") : join(xdg, "vorelix");
    }
    dir = strip_slash(dir);
    // The result is ignored: the path is returned even if the directory could not be made, and
    // callers notice when they open a file in it.
    ensure_dir(dir, 0700);
    return dir;
}

std::string autosave_dir() {
    std::string home = env("VORELIX_HOME");
    if (!home.empty()) return join(strip_slash(home), "autosave");
    std::string state = env("XDG_STATE_HOME");
    return state.empty() ? join(home_dir(), ".local/state/vorelix/autosave")
                         : join(strip_slash(state), "vorelix/autosave");
}

std::string settings_file() {
    return join(config_dir(), "VORELIX.INI");
}

std::string win_ini() {
    return join(config_dir(), "WIN.INI");
}

std::string program_dir() {
    char buf[PATH_MAX];
    // readlink writes no terminating NUL, so one byte is held back for it.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return current_dir();
    buf[n] = '\0';
    return dir_of(buf);
}

std::string data_dir() {
    // Everything the programs write goes to the user's configuration directory, never
    // beside the program (which may be a shared install).
    return config_dir();
}

std::vector<std::string> data_search_dirs() {
    std::vector<std::string> out;
    std::string prog = program_dir();
    // For a program in "/opt/v/bin" the last entry becomes "/opt/v/share/vorelix".
    for (std::string dir : {config_dir(), prog, qualify("../share/vorelix", prog)}) {
        struct stat st {};
        if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        if (std::find(out.begin(), out.end(), dir) == out.end()) out.push_back(dir);
    }
    return out;
}

std::string find_data_file(std::string_view name) {
    if (name.empty() || name.front() == '/') return {};
    for (const std::string& dir : data_search_dirs()) {
        std::string full = join(dir, name);
        struct stat st {};
        if (::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return full;
    }
    return {};
}

std::string find_file_in(const std::vector<std::string>& dirs, std::string_view name,
                         bool case_blind) {
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    for (const std::string& dir : dirs) {
        const std::string path = join(dir, name);
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
        // The case-blind pass runs per directory, so a near match in an earlier directory beats an
        // exact match in a later one.
        if (!case_blind) continue;
        DIR* d = ::opendir(dir.c_str());
        if (!d) continue;
        std::vector<std::string> found;
        while (dirent* e = ::readdir(d))
            if (ascii::equal_ignoring_case(e->d_name, name)) found.push_back(e->d_name);
        ::closedir(d);
        std::sort(found.begin(), found.end()); // the same choice whatever order the directory has
        // Several names may match, and one can be a directory or a dangling link, so each is tried
        // until a regular file turns up.
        for (const std::string& n : found) {
            const std::string other = join(dir, n);
            if (::stat(other.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return other;
        }
    }
    return {};
}

std::string temp_dir() {
    std::string runtime = env("XDG_RUNTIME_DIR");
    std::string dir;
    if (!runtime.empty()) {
        dir = join(runtime, "vorelix");
    } else {
        std::string tmp = env("TMPDIR");
        if (tmp.empty()) tmp = "/tmp";
        // The user id keeps users apart in a shared temporary directory.
        dir = join(tmp, "vorelix-" + std::to_string(::getuid()));
    }
    ::mkdir(dir.c_str(), 0700);
    struct stat st {};
    // lstat: a link planted by someone else is never followed.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return {};
    // mkdir leaves an existing directory's mode alone, so group and other permissions are removed
    // here.
    if ((st.st_mode & 0077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return {};
    return dir;
}

std::string current_dir() {
    char buf[PATH_MAX];
    if (::getcwd(buf, sizeof buf)) return buf;
    return "/";
}

// Works on the text alone, so ".." after a symbolic link drops the link's name, not its target's
// parent. An empty name gives the cwd itself. A given cwd should be absolute, because the result
// starts with "/" regardless.
std::string qualify(std::string_view name, std::string_view cwd) {
    std::string full;
    if (!name.empty() && name.front() == '/') {
        full = std::string(name);
    } else {
        full = join(cwd.empty() ? current_dir() : std::string(cwd), name);
    }
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos <= full.size()) {
        std::size_t slash = full.find('/', pos);
        if (slash == std::string::npos) slash = full.size();
        std::string part = full.substr(pos, slash - pos);
        if (part == "..") {
            // ".." at the root is dropped: "/a/../../b" becomes "/b".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        pos = slash + 1;
    }
    std::string out;
    for (const auto& p : parts)
        out += "/" + p;
    return out.empty() ? "/" : out;
}

bool has_wildcard(std::string_view name) {
    return name.find_first_of("*?") != std::string_view::npos;
}

std::vector<std::string> expand_wildcard(std::string_view pattern, std::string_view cwd) {
    // Only the last component acts as a pattern; wildcards in the directory part are taken
    // literally by opendir. An unreadable directory and no match both give an empty list.
    std::string full = qualify(pattern, cwd);
    std::string dir = dir_of(full);
    std::string mask = name_of(full);
    std::vector<std::string> out;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return out;
    while (dirent* e = ::readdir(d)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        if (::fnmatch(mask.c_str(), n.c_str(), FNM_PERIOD) != 0) continue;
        std::string path = join(dir, n);
        struct stat st {};
        // stat follows links, so a link to a regular file is listed under its own name.
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) out.push_back(path);
    }
    ::closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace vx::paths
