#include "platform/process/process.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace vx::process {

namespace {

constexpr auto kPollStep = std::chrono::milliseconds(10);
// After SIGKILL, how long stop() waits to see the process gone.
constexpr auto kKillWait = std::chrono::milliseconds(2000);

// Children started here, and the statuses of those reaped before anyone waited for them.
// Only these pids are ever reaped: a blanket waitpid(-1) would steal the children of other
// parts of the program (a QProcess, for one).
struct Children {
    std::mutex lock;
    std::set<int> running;
    std::map<int, int> ended; // pid -> raw wait status
};

Children& children() {
    static Children c;
    return c;
}

ExitStatus decode(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return 255;
}

// Reaps `pid` if it has ended; caller holds the lock. True when it is (now) known ended.
bool reap_locked(Children& c, int pid) {
    if (c.ended.count(pid)) return true;
    if (!c.running.count(pid)) return false;
    int raw = 0;
    pid_t r;
    do {
        r = ::waitpid(pid, &raw, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    c.running.erase(pid);
    // r < 0: someone else reaped it; it has ended all the same, status unknown.
    c.ended[pid] = r == pid ? raw : (255 << 8);
    return true;
}

// Sends `sig` to the group `pid` leads, or to the process alone when it leads none.
void signal_tree(int pid, int sig) {
    if (::kill(-pid, sig) != 0 && errno == ESRCH) ::kill(pid, sig);
}

bool group_alive(int pid) {
    return ::kill(-pid, 0) == 0 || errno == EPERM;
}

} // namespace

Started start(const std::vector<std::string>& argv, const StartOptions& options) {
    Started result;
    if (argv.empty() || argv[0].empty()) {
        result.error = EINVAL;
        return result;
    }
    reap_finished();

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attr;
    if (int e = ::posix_spawn_file_actions_init(&actions)) {
        result.error = e;
        return result;
    }
    if (int e = ::posix_spawnattr_init(&attr)) {
        ::posix_spawn_file_actions_destroy(&actions);
        result.error = e;
        return result;
    }
    int e = 0;
    // The output file opens before the change of directory, so a relative name means the
    // same file here and in the child.
    if (!e && options.null_input)
        e = ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (!e && !options.output_file.empty()) {
        e = ::posix_spawn_file_actions_addopen(&actions, 1, options.output_file.c_str(),
                                               O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!e) e = ::posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    if (!e && !options.working_dir.empty())
        e = ::posix_spawn_file_actions_addchdir_np(&actions, options.working_dir.c_str());

    sigset_t empty, defaults;
    sigemptyset(&empty);
    sigfillset(&defaults);
    sigdelset(&defaults, SIGKILL);
    sigdelset(&defaults, SIGSTOP);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (options.own_group) flags |= POSIX_SPAWN_SETPGROUP;
    if (!e) e = ::posix_spawnattr_setflags(&attr, flags);
    if (!e) e = ::posix_spawnattr_setsigmask(&attr, &empty);
    if (!e) e = ::posix_spawnattr_setsigdefault(&attr, &defaults);
    if (!e && options.own_group) e = ::posix_spawnattr_setpgroup(&attr, 0);

    pid_t pid = -1;
    if (!e) e = ::posix_spawnp(&pid, args[0], &actions, &attr, args.data(), environ);
    ::posix_spawnattr_destroy(&attr);
    ::posix_spawn_file_actions_destroy(&actions);
    if (e) {
        result.error = e;
        return result;
    }
    Children& c = children();
    std::lock_guard<std::mutex> g(c.lock);
    c.ended.erase(pid); // an old status of a recycled pid is not this child's
    c.running.insert(pid);
    result.pid = pid;
    return result;
}

Started start_shell(const std::string& command_line, const StartOptions& options) {
    return start({"/bin/sh", "-c", command_line}, options);
}

std::string shell_quote(const std::string& text) {
    std::string out = "'";
    for (char ch : text) {
        if (ch == '\'')
            out += "'\\''";
        else
            out += ch;
    }
    out += '\'';
    return out;
}

bool is_running(int pid) {
    if (pid <= 0) return false;
    Children& c = children();
    {
        std::lock_guard<std::mutex> g(c.lock);
        if (c.ended.count(pid)) return false;
        if (c.running.count(pid)) return !reap_locked(c, pid);
    }
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

bool stop(int pid, std::chrono::milliseconds grace) {
    if (pid <= 0) return false;
    const bool leader_ended = !is_running(pid);
    if (leader_ended && !group_alive(pid)) return true;
    signal_tree(pid, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + grace;
    while (std::chrono::steady_clock::now() < deadline) {
        if (!is_running(pid) && !group_alive(pid)) return true;
        std::this_thread::sleep_for(kPollStep);
    }
    signal_tree(pid, SIGKILL);
    deadline = std::chrono::steady_clock::now() + kKillWait;
    while (is_running(pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(kPollStep);
    return !is_running(pid);
}

std::optional<ExitStatus> wait(int pid, const std::function<void()>& keep_alive,
                               std::chrono::milliseconds interval) {
    Children& c = children();
    for (;;) {
        {
            std::lock_guard<std::mutex> g(c.lock);
            if (!c.running.count(pid) && !c.ended.count(pid)) return std::nullopt;
            if (reap_locked(c, pid)) {
                int raw = c.ended[pid];
                c.ended.erase(pid);
                return decode(raw);
            }
        }
        if (keep_alive) keep_alive(); // outside the lock: it may start, stop or ask
        std::this_thread::sleep_for(interval);
    }
}

void reap_finished() {
    Children& c = children();
    std::lock_guard<std::mutex> g(c.lock);
    std::vector<int> pids(c.running.begin(), c.running.end());
    for (int pid : pids)
        reap_locked(c, pid);
}

} // namespace vx::process
