// Benchmark: vodiff --composite on two generated files of 1,000,000 lines (about 1% of lines
// changed, inserted or deleted, some blocks moved) against GNU diff, with Blanks off (diff)
// and on (diff -w -B); time, peak memory, and the growth from 250,000 to 1,000,000 lines.
#include "compare_run.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Rng { // a fixed generator, so every run compares the same files
    std::uint64_t s;
    std::uint32_t next() {
        s = s * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(s >> 33);
    }
    double unit() { return next() / 2147483648.0; }
};

std::string make_line(Rng& rng, long i) {
    static const char* words[] = {"int",    "x",     "y",      "return", "if",    "else",
                                  "for",    "while", "static", "const",  "char",  "void",
                                  "struct", "name",  "value",  "count",  "index", "buffer",
                                  "size",   "line",  "next",   "prev"};
    std::string s(4 * (rng.next() % 4), ' ');
    int k = static_cast<int>(rng.next() % 9);
    for (int w = 0; w < k; ++w) {
        if (w) s += ' ';
        s += words[rng.next() % (sizeof words / sizeof *words)];
    }
    if (k) s += " " + std::to_string(i) + ";";
    return s;
}

// Writes the pair for n lines unless it is already there; returns the two paths.
std::pair<std::string, std::string> make_pair_files(const std::string& dir, long n) {
    std::string l = dir + "/compare_" + std::to_string(n) + "_left.txt";
    std::string r = dir + "/compare_" + std::to_string(n) + "_right.txt";
    struct stat st {};
    if (::stat(l.c_str(), &st) == 0 && ::stat(r.c_str(), &st) == 0) return {l, r};
    // Made by a child: the children measured later are started by a vfork-like spawn, and
    // the kernel counts the parent's peak resident size into theirs.
    const pid_t maker = ::fork();
    if (maker > 0) {
        int status = 0;
        ::waitpid(maker, &status, 0);
        return {l, r};
    }
    Rng rng{static_cast<std::uint64_t>(n)};
    std::vector<std::string> left, right;
    left.reserve(static_cast<std::size_t>(n));
    for (long i = 0; i < n; ++i)
        left.push_back(make_line(rng, i));
    for (long i = 0; i < n;) {
        double u = rng.unit();
        if (u < 0.004)
            right.push_back(make_line(rng, i++) + " changed");
        else if (u < 0.007)
            right.push_back(make_line(rng, -i));
        else if (u < 0.010)
            ++i;
        else
            right.push_back(left[static_cast<std::size_t>(i++)]);
    }
    for (int m = 0; m < 5; ++m) { // move blocks of 100 lines
        std::size_t from = rng.next() % (right.size() - 200);
        std::vector<std::string> block(right.begin() + static_cast<long>(from),
                                       right.begin() + static_cast<long>(from + 100));
        right.erase(right.begin() + static_cast<long>(from),
                    right.begin() + static_cast<long>(from + 100));
        std::size_t to = rng.next() % right.size();
        right.insert(right.begin() + static_cast<long>(to), block.begin(), block.end());
    }
    for (auto [path, lines] : {std::pair{l, &left}, std::pair{r, &right}}) {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& s : *lines)
            out << s << '\n';
    }
    if (maker == 0) std::_Exit(0);
    return {l, r};
}

} // namespace

int main() {
    const std::string dir = vx::bench::bench_dir();
    const std::string vodiff = vx::bench::own_dir() + "/vodiff";
    const int runs = 3;
    double ours_at[2] = {0, 0};
    int slot = 0;
    for (long n : {250000L, 1000000L}) {
        auto [l, r] = make_pair_files(dir, n);
        auto ours = vx::bench::run_child({vodiff, "--composite", "--blanks", "0", l, r}, runs);
        auto ours_b = vx::bench::run_child({vodiff, "--composite", "--blanks", "1", l, r}, runs);
        if (ours.status != 1 || ours_b.status != 1) {
            std::printf("# compare: vodiff failed (status %d)\n", ours.status);
            return 1;
        }
        ours_at[slot++] = ours.seconds;
        if (n != 1000000L) continue;
        auto diff = vx::bench::run_child({"/usr/bin/diff", l, r}, runs);
        auto diff_b = vx::bench::run_child({"/usr/bin/diff", "-w", "-B", l, r}, runs);
        if (diff.status < 0) {
            std::printf("# compare: GNU diff not found; skipped\n");
            return 0;
        }
        vx::bench::report("compare-1Mlines-vs-diff", ours, diff);
        vx::bench::report("compare-1Mlines-blanks-vs-diff-wB", ours_b, diff_b);
    }
    std::printf("BENCH compare-growth-1M-over-250k ours=%.3f peer=%.3f ratio=%.2f\n", ours_at[1],
                ours_at[0], ours_at[1] / ours_at[0]);
    std::printf("# growth: four times the lines; about 4.0 is linear (quadratic would be 16)\n");
    return 0;
}
