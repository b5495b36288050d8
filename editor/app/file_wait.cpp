/*
 * Lets one process wait until a running editor has closed a set of files, with a marker file as
 * the signal. wait_for_files sends a fresh marker name and the paths over the bus, then polls
 * until it can delete that marker. In the editor, FileWaits holds the request and makes the marker
 * once is_open denies all its paths, at once in add or later in windows_closed.
 */
#include "editor/app/file_wait.h"

#include "editor/resources/window_classes.h"
#include "platform/bus/client.h"
#include "platform/bus/instances.h"
#include "platform/paths/paths.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/random.h>
#include <thread>
#include <unistd.h>

namespace vx::app {
namespace {

bool any_open(const std::vector<std::string>& paths,
              const std::function<bool(const std::string&)>& is_open) {
    for (const std::string& p : paths)
        if (is_open(p)) return true;
    return false;
}

// The file stays empty, as its existence is the whole signal. O_EXCL makes the open fail when the
// name is already there, even as a symbolic link, so an existing file is left untouched.
void make_marker(const std::string& marker) {
    int fd = ::open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
}

std::string new_marker() {
    unsigned char bytes[8] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
        unsigned long v = static_cast<unsigned long>(::getpid()) * 2654435761u ^
                          static_cast<unsigned long>(::time(nullptr));
        for (auto& b : bytes) {
            b = static_cast<unsigned char>(v);
            v >>= 8;
        }
    }
    std::string name = "wait-";
    const char* hex = "0123456789abcdef";
    // Eight bytes give 16 hex digits, high half first (0x3f becomes "3f"), which is the form
    // valid_wait_marker accepts.
    for (unsigned char b : bytes) {
        name += hex[b >> 4];
        name += hex[b & 15];
    }
    return paths::join(paths::temp_dir(), name);
}

// The process runs (a zombie, ended but not yet reaped by its parent, does not).
bool alive(int pid) {
    // Signal 0 sends nothing and only tests for the process. Only ESRCH means it is gone; a
    // refusal for lack of permission still proves that it exists.
    if (::kill(pid, 0) != 0 && errno == ESRCH) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The state letter follows the program name in parentheses, and that name may itself hold ')',
    // so the last one counts. In "412 (a) b) Z" it is at 9 and the state at 11.
    std::size_t paren = line.rfind(')');
    return paren == std::string::npos || paren + 2 >= line.size() || line[paren + 2] != 'Z';
}

} // namespace

bool valid_wait_marker(const std::string& marker) {
    const std::string dir = paths::temp_dir();
    if (dir.empty() || paths::dir_of(marker) != dir) return false;
    const std::string name = paths::name_of(marker);
    // The size test asks for at least one digit after the five characters of "wait-".
    if (name.size() <= 5 || name.rfind("wait-", 0) != 0) return false;
    for (std::size_t i = 5; i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

bool FileWaits::add(const std::string& marker, std::vector<std::string> paths,
                    const std::function<bool(const std::string&)>& is_open) {
    if (!valid_wait_marker(marker)) return false;
    if (!any_open(paths, is_open)) {
        make_marker(marker);
        return true;
    }
    waits_.push_back({marker, std::move(paths)});
    return true;
}

void FileWaits::windows_closed(const std::function<bool(const std::string&)>& is_open) {
    for (auto it = waits_.begin(); it != waits_.end();) {
        if (any_open(it->paths, is_open)) {
            ++it;
            continue;
        }
        make_marker(it->marker);
        // erase returns the next wait, so only the branch that keeps a wait steps forward.
        it = waits_.erase(it);
    }
}

int wait_for_files(const std::vector<std::string>& paths, const std::string& bus_dir) {
    std::vector<bus::Instance> editors = bus::find(wndclass::Frame, bus_dir);
    if (editors.empty()) return 1;
    const int pid = editors.front().pid;
    std::optional<bus::Client> client =
        bus::Client::connect_oldest(wndclass::Frame, bus_dir, std::chrono::seconds(5));
    if (!client) return 1;
    const std::string marker = new_marker();
    bus::Message m;
    m.number = kWaitForFiles;
    m.texts.push_back(marker);
    m.texts.insert(m.texts.end(), paths.begin(), paths.end());
    std::optional<bus::Reply> r = client->send(m);
    // The wait may last for hours and its end comes through the marker, so the connection is not
    // held meanwhile.
    client.reset();
    if (!r || r->value != 1) return 1;
    for (;;) {
        // Deleting is both the test and the clean-up: it succeeds only when the marker had been
        // made.
        if (::unlink(marker.c_str()) == 0) return 0;
        // The editor may make the marker and end between the two checks, so one more try tells a
        // finished wait from a lost one.
        if (!alive(pid)) return ::unlink(marker.c_str()) == 0 ? 0 : 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace vx::app
