// Benchmark: vodiff --dirs on two real directory trees of this machine (two copies of a
// language's library) against diff -rq; pairing and classification.
#include "compare_run.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <utility>

// Times both programs on the first candidate pair whose two paths are directories, then stops, so
// later pairs are only fallbacks. Each program gets ten runs through run_child, and report prints
// the comparison. A machine with no usable pair exits with 0, so a skip does not count as a
// failure.
int main() {
    const std::pair<const char*, const char*> candidates[] = {
        {"/usr/lib/x86_64-linux-gnu/perl-base", "/usr/share/perl/5.36"},
        {"/usr/lib/python3.11", "/usr/lib/python3.12"},
        {"/usr/lib/python3.11", "/usr/lib/python3.10"},
        {"/usr/lib/x86_64-linux-gnu/perl5/5.36", "/usr/lib/x86_64-linux-gnu/perl/5.36"},
    };
    for (auto [a, b] : candidates) {
        struct stat sa {
        }, sb{};
        if (::stat(a, &sa) != 0 || ::stat(b, &sb) != 0 || !S_ISDIR(sa.st_mode) ||
            !S_ISDIR(sb.st_mode))
            continue;
        const std::string vodiff = vx::bench::own_dir() + "/vodiff";
        auto ours = vx::bench::run_child({vodiff, "--dirs", a, b}, 10);
        auto peer = vx::bench::run_child({"/usr/bin/diff", "-rq", a, b}, 10);
        // Status 1 is normal here: as with diff, it means the trees differ. A negative status
        // marks a child that could not be started or was ended by a signal.
        if (ours.status < 0 || ours.status > 1) {
            std::printf("# compare-dirs: vodiff failed (status %d)\n", ours.status);
            return 1;
        }
        std::printf("# compare-dirs: %s against %s\n", a, b);
        vx::bench::report("compare-dirs-vs-diff-rq", ours, peer);
        return 0;
    }
    std::printf("# compare-dirs: no pair of library trees found on this machine; skipped\n");
    return 0;
}
