/*
 * Starts Xvfb as a child process, learns its display number through a pipe, and drives programs on
 * that display. A failed start leaves display_ empty; the other methods do not check this, so a
 * caller asks available() first. The xdotool and xclip calls go through run(), which forks, adds
 * DISPLAY to the child's environment and returns the exit code that decides their result. Waiting
 * for a window and answering one both build on xdotool's search. The destructor ends the server
 * and collects it.
 */
#include "tests/e2e/xvfb_display.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace vx::e2e {
namespace {

// Runs a program (found on PATH) with `env` added; its exit code, with stdout in `out`. Without
// `out` its output goes nowhere and nothing waits for it (a program that leaves a child
// serving in the background, as xclip does, ends the call).
int run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
        std::string* out) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t pid = ::fork();
    if (pid == 0) {
        if (out) {
            ::dup2(fds[1], 1);
        } else {
            int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::close(null);
        }
        ::close(fds[0]);
        ::close(fds[1]);
        // putenv keeps the pointer instead of copying; the strings live in the child's memory
        // until exec replaces it.
        for (const std::string& e : env)
            ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> a;
        for (const std::string& s : argv)
            a.push_back(const_cast<char*>(s.c_str()));
        a.push_back(nullptr);
        ::execvp(a[0], a.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // Read to the end before waitpid: a child that fills the pipe blocks until someone reads, and
    // waiting first would hang both.
    std::string text;
    char buf[4096];
    if (out)
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    if (out) *out = text;
    // A program ended by a signal gives -1, which no exit code (0-255) can be.
    return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

} // namespace

XvfbDisplay::XvfbDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        // The write end stays open across exec under the same number, so Xvfb can be told it as
        // text.
        std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                 "1280x800x24", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // Polling in 200 ms slices lets the loop look at the 15-second limit again. If Xvfb is
    // missing, the child exits, the pipe closes and read returns 0, which ends the wait early.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end && number.find('\n') == std::string::npos) {
        if (::poll(&p, 1, 200) <= 0) continue;
        char c[16];
        ssize_t n = ::read(fds[0], c, sizeof c);
        if (n <= 0) break;
        number.append(c, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // "99\n" becomes "99", and the display ":99".
    while (!number.empty() && (number.back() == '\n' || number.back() == ' '))
        number.pop_back();
    if (!number.empty()) display_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() {
    // After a failed fork pid_ is -1, and kill(-1) would signal every process the user may reach.
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int st = 0;
        ::waitpid(pid_, &st, 0);
    }
}

std::vector<std::string> XvfbDisplay::environment() const {
    return {"DISPLAY=" + display_, "QT_QPA_PLATFORM=xcb"};
}

// `out` receives whatever was printed even when the exit code makes the result false.
bool XvfbDisplay::xdotool(const std::vector<std::string>& args, std::string* out) const {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return run(argv, {"DISPLAY=" + display_}, out) == 0;
}

bool XvfbDisplay::xclip_out(const std::string& selection, const std::string& target,
                            std::string* out) const {
    return run({"xclip", "-o", "-selection", selection, "-t", target}, {"DISPLAY=" + display_},
               out) == 0;
}

bool XvfbDisplay::xclip_in(const std::string& selection, const std::string& target,
                           const std::string& text) const {
    // mkstemp writes the final name over the X's, so this must be a writable array.
    char path[] = "/tmp/vx-xclip-XXXXXX";
    int fd = ::mkstemp(path);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    // A short write skips xclip, but the file is removed either way.
    ok = ok && run({"xclip", "-i", "-selection", selection, "-t", target, path},
                   {"DISPLAY=" + display_}, nullptr) == 0;
    ::unlink(path);
    return ok;
}

// The limit is checked between searches, so a limit of 0 returns false without searching.
bool XvfbDisplay::wait_for_window(const std::string& name, int limit_ms) const {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms);
    while (std::chrono::steady_clock::now() < end) {
        std::string ids;
        if (xdotool({"search", "--onlyvisible", "--name", name}, &ids) && !ids.empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool XvfbDisplay::answer_window(const std::string& name, const std::string& key) const {
    std::string ids;
    if (!xdotool({"search", "--onlyvisible", "--name", name}, &ids)) return false;
    // The search prints one id per line; "12\n34\n" gives "12", the first match.
    std::string id = ids.substr(0, ids.find('\n'));
    if (id.empty()) return false;
    return xdotool({"mousemove", "--window", id, "20", "20"}) && xdotool({"key", key});
}

} // namespace vx::e2e
