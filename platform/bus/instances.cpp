#include "platform/bus/instances.h"

#include "platform/paths/paths.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::bus {

namespace {
constexpr std::size_t kMaxClassName = 64;

bool parse_number(std::string_view text, std::uint64_t& out) {
    if (text.empty() || text.size() > 20) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

bool process_exists(int pid) {
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}
} // namespace

bool usable_dir(const std::string& dir) {
    struct stat st {};
    return !dir.empty() && ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid();
}

std::string bus_dir() {
    std::string base = paths::temp_dir();
    if (base.empty()) return {};
    std::string dir = paths::join(base, "bus");
    ::mkdir(dir.c_str(), 0700);
    if (!usable_dir(dir)) return {};
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return {};
    if ((st.st_mode & 0077) != 0 && ::chmod(dir.c_str(), 0700) != 0) return {};
    return dir;
}

bool valid_class_name(std::string_view class_name) {
    if (class_name.empty() || class_name.size() > kMaxClassName) return false;
    return std::all_of(class_name.begin(), class_name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

std::string instance_file_name(std::string_view class_name, int pid, std::uint64_t started) {
    return std::string(class_name) + "." + std::to_string(pid) + "." + std::to_string(started);
}

bool parse_instance_file_name(std::string_view file_name, Instance& out) {
    std::size_t last = file_name.rfind('.');
    if (last == std::string_view::npos || last == 0) return false;
    std::size_t mid = file_name.rfind('.', last - 1);
    if (mid == std::string_view::npos) return false;
    std::string_view class_name = file_name.substr(0, mid);
    std::uint64_t pid = 0, started = 0;
    if (!valid_class_name(class_name) ||
        !parse_number(file_name.substr(mid + 1, last - mid - 1), pid) || pid == 0 ||
        pid > 0x7fffffff || !parse_number(file_name.substr(last + 1), started))
        return false;
    out.class_name = std::string(class_name);
    out.pid = static_cast<int>(pid);
    out.started = started;
    return true;
}

std::vector<Instance> find(std::string_view class_name, const std::string& dir_arg) {
    std::vector<Instance> found;
    if (!valid_class_name(class_name)) return found;
    std::string dir = dir_arg.empty() ? bus_dir() : dir_arg;
    if (!usable_dir(dir)) return found;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return found;
    while (dirent* e = ::readdir(d)) {
        Instance inst;
        if (!parse_instance_file_name(e->d_name, inst) || inst.class_name != class_name) continue;
        inst.path = paths::join(dir, e->d_name);
        struct stat st {};
        if (::lstat(inst.path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        if (!process_exists(inst.pid)) {
            ::unlink(inst.path.c_str()); // left by a process that has ended
            continue;
        }
        found.push_back(std::move(inst));
    }
    ::closedir(d);
    std::sort(found.begin(), found.end(), [](const Instance& a, const Instance& b) {
        return a.started != b.started ? a.started < b.started : a.pid < b.pid;
    });
    return found;
}

} // namespace vx::bus
