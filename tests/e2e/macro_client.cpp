/*
 * Runs the vormacro program as a child process and turns its output into a MacroResult. Both
 * vormacro and ask end in vormacro_in, which builds the arguments and environment, spawns the
 * child with a pipe for each output stream, reads both to their end, then waits for the child and
 * splits its standard output into lines. A result returned early keeps the exit code -1 and has no
 * lines.
 */
#include "tests/e2e/macro_client.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace vx::e2e {

long MacroResult::reply() const {
    if (lines.empty()) return -1;
    char* end = nullptr;
    long v = std::strtol(lines[0].c_str(), &end, 10);
    // The whole line must be a number: "12" gives 12, but "12x" stops at the x and gives -1.
    return end && *end == '\0' && !lines[0].empty() ? v : -1;
}

std::string MacroResult::line(std::size_t n) const {
    return n < lines.size() ? lines[n] : "";
}

namespace {
std::string slurp(int fd) {
    std::string out;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    return out;
}
} // namespace

MacroResult vormacro(const EditorHome& home, const std::vector<std::string>& args) {
    return vormacro_in(home, {}, args);
}

MacroResult vormacro_in(const EditorHome& home, const std::string& cwd,
                        const std::vector<std::string>& args) {
    std::string program = std::string(VX_BIN_DIR) + "/vormacro";
    std::vector<std::string> argv_s{program};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    // These pointers lead into argv_s, which must not change until the spawn is done.
    std::vector<char*> argv;
    for (auto& a : argv_s)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The home's entries replace any of the same name from this process.
    std::vector<std::string> env_s = home.environment();
    auto name_of = [](const std::string& e) { return e.substr(0, e.find('=')); };
    // Entries whose name the home already sets are left out, so the child never sees two values
    // for one name.
    for (char** e = environ; *e; ++e) {
        std::string entry(*e);
        bool replaced = false;
        for (const auto& h : home.environment())
            replaced |= name_of(h) == name_of(entry);
        if (!replaced) env_s.push_back(entry);
    }
    std::vector<char*> envp;
    for (auto& e : env_s)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    int out[2], err[2];
    MacroResult r;
    if (::pipe(out) != 0 || ::pipe(err) != 0) return r;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err[1], 2);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addclose(&fa, err[0]);
    if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());
    pid_t pid = -1;
    int rc = ::posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(out[1]);
    ::close(err[1]);
    if (rc != 0) {
        ::close(out[0]);
        ::close(err[0]);
        return r;
    }
    // The parent's write ends are closed by now; while one stayed open, the read would never reach
    // the end of the pipe.
    std::string text = slurp(out[0]);
    r.errors = slurp(err[0]);
    ::close(out[0]);
    ::close(err[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    // A child ended by a signal gives 128 plus its number, as shells do: 137 for signal 9.
    r.exit_code = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        r.lines.push_back(l);
    return r;
}

long ask(const EditorHome& home, const std::vector<std::string>& args) {
    MacroResult r = vormacro(home, args);
    EXPECT_EQ(r.exit_code, 0) << args[0] << ": " << r.errors;
    return r.reply();
}

} // namespace vx::e2e
