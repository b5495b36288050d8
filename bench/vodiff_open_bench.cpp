// Benchmark: `vodiff --compare` of two generated 1,000,000-line files until the expanded view
// is painted, against GNU diff of the same pair (Blanks off, as diff without -w); and paging
// at the end of the view against paging at its start.
#include "compare_run.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Source-like lines; about 1% of the right file's lines changed, inserted or dropped.
std::pair<std::string, std::string> make_pair_files(const std::string& dir, long n) {
    const std::string l = dir + "/vodiff_open_" + std::to_string(n) + "_left.c";
    const std::string r = dir + "/vodiff_open_" + std::to_string(n) + "_right.c";
    struct stat st {};
    if (::stat(l.c_str(), &st) == 0 && ::stat(r.c_str(), &st) == 0) return {l, r};
    std::uint64_t s = 42;
    auto next = [&] {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(s >> 33);
    };
    std::ofstream lo(l, std::ios::binary), ro(r, std::ios::binary);
    for (long i = 0; i < n; ++i) {
        const std::string line = std::string(4 * (next() % 4), ' ') + "value_" + std::to_string(i) +
                                 " = f(" + std::to_string(next() % 1000) + ");\n";
        lo << line;
        const std::uint32_t u = next() % 1000;
        if (u < 4)
            ro << "\tchanged_" << i << ";\n";
        else if (u < 7)
            ro << line << "\tinserted_" << i << ";\n";
        else if (u >= 10)
            ro << line;
    }
    return {l, r};
}

} // namespace

int main() {
    const std::string dir = vx::bench::bench_dir();
    const std::string child = vx::bench::own_dir() + "/bench_vodiff_open_child";
    auto [l, r] = make_pair_files(dir, 1000000);
    // The child's settings live in the scratch directory, never in a real home; Blanks off,
    // as diff without -w compares.
    const std::string home = dir + "/vodiff_open_home";
    ::mkdir(home.c_str(), 0700);
    std::ofstream(home + "/VORELIX.INI") << "[Bivista]\nBlanks=0\n";
    ::setenv("VORELIX_HOME", home.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    auto ours = vx::bench::run_child({child, l, r}, 3);
    if (ours.status != 0) {
        std::printf("# vodiff-open: the window did not paint (status %d)\n", ours.status);
        return 1;
    }
    auto diff = vx::bench::run_child({"/usr/bin/diff", l, r}, 3);
    if (diff.status < 0) {
        std::printf("# vodiff-open: GNU diff not found; skipped\n");
        return 0;
    }
    vx::bench::report("vodiff-open-1Mlines-vs-diff", ours, diff);
    // Paging: the child prints the median page time at the start and at the end.
    const std::string cmd = "'" + child + "' '" + l + "' '" + r + "' --paging";
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(cmd.c_str(), "r"), ::pclose);
    double start = 0, end = 0;
    if (p && std::fscanf(p.get(), "%lf %lf", &start, &end) == 2 && start > 0)
        std::printf("BENCH vodiff-page-end-vs-start ours=%.6f peer=%.6f ratio=%.2f\n", end, start,
                    end / start);
    return 0;
}
