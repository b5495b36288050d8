// Benchmark: vodiff --dirs on a generated tree of 50,000 files and its copy with a few
// hundred changes (contents edited at equal and at other sizes, files added and removed)
// against diff -rq, which also reads the equal-sized files; time and peak memory.
#include "compare_run.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

constexpr int kTop = 25, kSub = 10, kFiles = 200; // 50,000 files

std::string content(std::uint32_t seed) {
    std::string s;
    std::uint32_t x = seed * 2654435761u + 12345u;
    const int lines = 5 + static_cast<int>(x % 60);
    for (int i = 0; i < lines; ++i) {
        x = x * 1103515245u + 12345u;
        s += "line " + std::to_string(i) + " of file " + std::to_string(seed) + " value " +
             std::to_string(x % 100000) + "\n";
    }
    return s;
}

void write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Makes both trees unless they are complete from an earlier run.
bool make_trees(const std::string& base) {
    const std::string done = base + "/complete";
    struct stat st {};
    if (::stat(done.c_str(), &st) == 0) return true;
    std::system(("rm -rf '" + base + "'").c_str());
    ::mkdir(base.c_str(), 0700);
    int n = 0;
    for (const char* side : {"left", "right"}) {
        const std::string root = base + "/" + side;
        ::mkdir(root.c_str(), 0700);
        for (int t = 0; t < kTop; ++t) {
            const std::string top = root + "/pkg" + std::to_string(t);
            ::mkdir(top.c_str(), 0700);
            for (int u = 0; u < kSub; ++u) {
                const std::string sub = top + "/mod" + std::to_string(u);
                ::mkdir(sub.c_str(), 0700);
                for (int f = 0; f < kFiles; ++f) {
                    const std::uint32_t id =
                        static_cast<std::uint32_t>((t * kSub + u) * kFiles + f);
                    std::string text = content(id);
                    const bool right = side[0] == 'r';
                    if (right && id % 500 == 7) { // the same size, one byte other
                        text[text.size() / 2] = text[text.size() / 2] == 'x' ? 'y' : 'x';
                    } else if (right && id % 500 == 107) { // another size
                        text += "one more line\n";
                    } else if (right && id % 1000 == 207) { // only on the left
                        continue;
                    }
                    write(sub + "/file" + std::to_string(f) + ".txt", text);
                    ++n;
                }
                if (side[0] == 'r' && u % 2 == 0) // only on the right
                    write(sub + "/added.txt",
                          content(999999u + static_cast<std::uint32_t>(t * kSub + u)));
            }
        }
    }
    write(done, std::to_string(n) + "\n");
    return true;
}

} // namespace

int main() {
    const std::string base = vx::bench::bench_dir() + "/dirs_big";
    if (!make_trees(base)) return 1;
    const std::string vodiff = vx::bench::own_dir() + "/vodiff";
    const std::string l = base + "/left", r = base + "/right";
    auto ours = vx::bench::run_child({vodiff, "--dirs", l, r}, 5);
    auto peer = vx::bench::run_child({"/usr/bin/diff", "-rq", l, r}, 5);
    if (ours.status != 1 || peer.status != 1) {
        std::printf("# compare-dirs-big: vodiff status %d, diff status %d\n", ours.status,
                    peer.status);
        return 1;
    }
    vx::bench::report("compare-dirs-big-vs-diff-rq", ours, peer);
    return 0;
}
