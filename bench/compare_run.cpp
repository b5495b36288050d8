// Child runs measured with wait4().
#include "compare_run.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs a program several times, keeps its shortest wall time and largest peak memory, and prints
// two such results as ratios. run_child fills one ChildRun per program and report divides ours by
// the peer's; bench_dir and own_dir give the directories from which benchmarks build their paths.
extern char** environ;

namespace vx::bench {

ChildRun run_child(const std::vector<std::string>& argv, int runs) {
    ChildRun best;
    best.seconds = 1e300;
    for (int r = 0; r < runs; ++r) {
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        // Only descriptor 1 is redirected, so the child's error messages still appear.
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ) != 0) {
            posix_spawn_file_actions_destroy(&fa);
            best.status = -1;
            return best;
        }
        posix_spawn_file_actions_destroy(&fa);
        int status = 0;
        // wait4 fills this with the usage of the one child it reaps. getrusage with
        // RUSAGE_CHILDREN would keep the maximum over all children so far, and a large earlier
        // program would hide a smaller peer's peak.
        struct rusage ru {};
        ::wait4(pid, &status, 0, &ru);
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (s < best.seconds) best.seconds = s;
        double mb = static_cast<double>(ru.ru_maxrss) / 1024.0; // ru_maxrss is in KiB
        if (mb > best.peak_mb) best.peak_mb = mb;
        best.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return best;
}

void report(const char* name, const ChildRun& ours, const ChildRun& peer) {
    std::printf("BENCH %s ours=%.3f peer=%.3f ratio=%.2f peak_mb=%.0f mem_ratio=%.2f\n", name,
                ours.seconds, peer.seconds, ours.seconds / peer.seconds, ours.peak_mb,
                peer.peak_mb > 0 ? ours.peak_mb / peer.peak_mb : 0.0);
    std::printf("# %s peak memory ours=%.1f MiB peer=%.1f MiB\n", name, ours.peak_mb, peer.peak_mb);
}

std::string bench_dir() {
    const char* d = std::getenv("BENCH_DIR");
    std::string dir = d && *d ? d : ".";
    ::mkdir(dir.c_str(), 0700);
    return dir;
}

std::string own_dir() {
    char buf[4096];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    std::string p(buf, static_cast<std::size_t>(n));
    // Cuts the program's name: /opt/build/bench gives /opt/build.
    return p.substr(0, p.rfind('/'));
}

} // namespace vx::bench
