// long-line-10MB-vs-vim: `vorelix -M` running a script that opens a file of one 10 MB line
// (minified JSON), goes to the end of the line, types a character there, saves and exits,
// against `vim -es` opening the same file, appending the character and writing it. The whole
// command is timed, start-up included, each on its own copy of the file.
#include "bench/load_bench_util.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace vx::bench;

namespace {

constexpr std::size_t kLine = 10u << 20;

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One line of JSON records, as a minifier writes them, `bytes` long, with its LF.
std::string minified(std::size_t bytes) {
    std::string s = "[";
    for (int i = 0; s.size() + 64 < bytes; ++i)
        s += "{\"id\":" + std::to_string(i) + ",\"name\":\"item" + std::to_string(i) +
             "\",\"tags\":[\"a\",\"b\"],\"ok\":true},";
    while (s.size() + 2 < bytes)
        s += ' ';
    return s + "]\n";
}

} // namespace

int main() {
    const std::string dir = editor_scratch("long_line");
    const std::string home = dir + "/home";
    write_text(home + "/VORELIX.INI", "[Vorelix]\nREOPEN=0\n");

    const std::string text = minified(kLine);
    const std::string want = text.substr(0, text.size() - 1) + "x\n";
    const std::string ours_file = dir + "/ours.json", vim_file = dir + "/vim.json";
    const std::string script = dir + "/type.mac";
    write_text(script, "wFileOpen('" + ours_file +
                           "')\n"
                           "vOrGoToCol(" +
                           std::to_string(text.size()) +
                           ")\n"
                           "vOrInsString('x')\n"
                           "wFileSave()\n"
                           "wFileExit()\n");
    // Each run starts from the untouched file; the best of three.
    RunResult ours, vim;
    for (int round = 0; round < 3; ++round) {
        write_text(ours_file, text);
        RunResult r = run_best({program_dir() + "/vorelix", "-M", script}, 1);
        if (!r.ok || read(ours_file) != want) {
            std::printf("# long-line-10MB: our run failed (%zu bytes written)\n",
                        read(ours_file).size());
            return 1;
        }
        if (!ours.ok || r.seconds < ours.seconds) ours.seconds = r.seconds;
        ours.peak_mb = std::max(ours.peak_mb, r.peak_mb);
        ours.ok = true;
    }
    if (!have_program("vim")) {
        std::printf("# vim not installed: the comparison is skipped\n");
        return 0;
    }
    for (int round = 0; round < 3; ++round) {
        write_text(vim_file, text);
        RunResult r = run_best({"vim", "-u", "NONE", "-i", "NONE", "-N", "-n", "-es", "-c",
                                "normal! $ax", "-c", "wq", vim_file},
                               1);
        if (!r.ok || read(vim_file) != want) {
            std::printf("# long-line-10MB: the vim run failed\n");
            return 1;
        }
        if (!vim.ok || r.seconds < vim.seconds) vim.seconds = r.seconds;
        vim.ok = true;
    }
    std::printf("BENCH long-line-10MB-vs-vim ours=%.4f peer=%.4f ratio=%.3f peak_mb=%.1f\n",
                ours.seconds, vim.seconds, vim.seconds > 0 ? ours.seconds / vim.seconds : 0.0,
                ours.peak_mb);
    return 0;
}
