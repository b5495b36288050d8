/*
 * Runs the real editor as a child process in a throwaway directory tree and gives tests the means
 * to wait for it, signal it and read what it left behind. An EditorHome makes the directories and
 * builds the child's environment from them; an EditorProcess forks with that environment and keeps
 * a reference to the home, so the home must outlive it. Readiness is seen from outside, as a
 * socket in the home's bus directory that carries the child's pid. The exit status is collected in
 * one place, running(), and the waiting methods poll through it.
 */
#include "tests/e2e/frame_editor_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vx::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// mkdtemp replaces the six X's in place, so `pattern` holds the real name afterwards. An empty
// TMPDIR counts as unset; a failure gives an empty string.
std::string make_temp_root() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vx_e2e_XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

bool has_frame_socket(const std::string& dir, int pid) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return false;
    // The dot after the pid keeps pid 12 from matching the socket of pid 123.
    const std::string prefix = "lexframe." + std::to_string(pid) + ".";
    bool found = false;
    // A name ending in ".new" is bound but not yet in place: clients do not find it yet.
    while (dirent* e = ::readdir(d)) {
        const std::string_view name(e->d_name);
        if (name.starts_with(prefix) && !name.ends_with(".new")) found = true;
    }
    ::closedir(d);
    return found;
}

} // namespace

EditorHome::EditorHome() {
    root = make_temp_root();
    config = root + "/config";
    runtime = root + "/run";
    work = root + "/work";
    ::mkdir(config.c_str(), 0700);
    ::mkdir(runtime.c_str(), 0700);
    ::mkdir(work.c_str(), 0700);
    ::mkdir((root + "/state").c_str(), 0700);
}

EditorHome::~EditorHome() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
}

std::vector<std::string> EditorHome::environment(const std::vector<std::string>& extra) const {
    // Ours first, then the caller's; a name set twice keeps its last value.
    std::vector<std::string> ours{"VORELIX_HOME=" + config, "XDG_RUNTIME_DIR=" + runtime,
                                  "XDG_STATE_HOME=" + root + "/state", "QT_QPA_PLATFORM=offscreen"};
    ours.insert(ours.end(), extra.begin(), extra.end());
    // The "=" stays in the name, so only whole names compare equal: "LANG=C.UTF-8" gives "LANG=",
    // which differs from "LANGUAGE=".
    auto name_of = [](const std::string& entry) { return entry.substr(0, entry.find('=') + 1); };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // These two are dropped from the inherited environment even when nothing replaces them, so
        // the developer's own settings do not reach the child; `extra` can still set them.
        bool replaced =
            entry.rfind("XDG_CONFIG_HOME=", 0) == 0 || entry.rfind("MULTIPLEINST=", 0) == 0;
        for (const std::string& o : ours)
            if (name_of(o) == name_of(entry)) replaced = true;
        if (!replaced) env.push_back(entry);
    }
    // An entry is left out when a later one has its name: with "QT_QPA_PLATFORM=xcb" in `extra`,
    // the offscreen entry goes.
    for (std::size_t i = 0; i < ours.size(); ++i) {
        bool later = false;
        for (std::size_t j = i + 1; j < ours.size(); ++j)
            if (name_of(ours[j]) == name_of(ours[i])) later = true;
        if (!later) env.push_back(ours[i]);
    }
    return env;
}

std::string editor_program() {
    return std::string(VX_BIN_DIR) + "/vorelix";
}

EditorProcess::EditorProcess(const EditorHome& home, const std::vector<std::string>& args,
                             const std::string& cwd, const std::vector<std::string>& extra_env)
    : home_(home) {
    // The pid in the log name is the test's own; the counter keeps several editors in one home
    // from sharing a log.
    static int counter = 0;
    log_ = home.root + "/vorelix." + std::to_string(::getpid()) + "." + std::to_string(++counter) +
           ".log";
    std::vector<std::string> argv{editor_program()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> env = home.environment(extra_env);
    // These point into the strings of `argv` and `env`, which must not change before execve. All
    // is built before the fork, leaving the child little more than system calls.
    std::vector<char*> cargv, cenv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);
    for (std::string& e : env)
        cenv.push_back(e.data());
    cenv.push_back(nullptr);
    const std::string dir = cwd.empty() ? home.work : cwd;

    pid_ = ::fork();
    if (pid_ == 0) {
        int fd = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        int null_fd = ::open("/dev/null", O_RDONLY);
        if (null_fd >= 0) ::dup2(null_fd, 0);
        // 126 and 127 tell a failed chdir from a failed execve.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        ::execve(cargv[0], cargv.data(), cenv.data());
        ::_exit(127);
    }
}

EditorProcess::~EditorProcess() {
    // Once status_ is set the child has been reaped and its pid may belong to another process, so
    // it must not be signalled.
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
        int st = 0;
        ::waitpid(pid_, &st, 0);
    }
}

bool EditorProcess::running() {
    if (pid_ <= 0 || status_) return false;
    int st = 0;
    // Returns 0 while the child runs. A child can be reaped only once, so the result is kept in
    // status_; an end by SIGKILL (9) becomes 137.
    pid_t r = ::waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
        status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return false;
    }
    return true;
}

bool EditorProcess::wait_ready(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        // An editor that dies at startup ends the wait at once instead of using up the limit.
        if (!running()) return false;
        if (has_frame_socket(home_.bus_dir(), pid_)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void EditorProcess::signal(int sig) {
    if (pid_ > 0 && !status_) ::kill(pid_, sig);
}

std::optional<int> EditorProcess::wait_exit(std::chrono::milliseconds limit) {
    const auto end = Clock::now() + limit;
    while (Clock::now() < end) {
        if (!running()) return status_;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

std::string EditorProcess::output() const {
    return read_file(log_);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

std::vector<std::string> keys_in_order(const std::string& path, const std::string& section) {
    std::vector<std::string> keys;
    std::istringstream in(read_file(path));
    std::string line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line.front() == '[') {
            // The header must match exactly, case included; a section that occurs twice gives the
            // keys of both parts.
            inside = line == "[" + section + "]";
            continue;
        }
        if (!inside) continue;
        auto eq = line.find('=');
        if (eq != std::string::npos) keys.push_back(line.substr(0, eq));
    }
    return keys;
}

bool eventually(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last try after the deadline, so a condition met during the final sleep still counts and
    // `done` runs even with a zero limit.
    return done();
}

} // namespace vx::e2e
