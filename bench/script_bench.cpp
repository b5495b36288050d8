// script-100k-lines-vs-vim: `vorelix -M` running a script that appends 100,000 numbered lines
// to a new document in a Lua loop, saves it and exits, against `vim -es` running the same
// loop in its script language and writing the file. The whole command is timed, start-up
// included, each with its own configuration and runtime directories.
#include "bench/load_bench_util.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace vx::bench;

namespace {

constexpr int kLines = 100000;

long file_size(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// "line 1\n" ... "line 100000\n"
long expected_size() {
    long n = 0;
    for (int i = 1; i <= kLines; ++i)
        n += 5 + static_cast<long>(std::to_string(i).size()) + 1;
    return n;
}

} // namespace

int main() {
    const std::string dir = editor_scratch("script");
    const std::string home = dir + "/home";

    const std::string ours_out = dir + "/ours.txt";
    const std::string vim_out = dir + "/vim.txt";
    const std::string script = dir + "/lines.mac";
    const std::string vim_script = dir + "/lines.vim";
    // Nothing of an earlier run: no file or list of files to reopen, no recovery to offer.
    write_text(home + "/VORELIX.INI", "[Vorelix]\nREOPEN=0\nREOPENALL=0\n");
    write_text(script, "os.remove('" + ours_out +
                           "')\n"
                           "wFileNew()\n"
                           "for i = 1, " +
                           std::to_string(kLines) +
                           " do\n"
                           "  vOrInsString('line ' .. i)\n"
                           "  vOrNewLine()\n"
                           "end\n"
                           "wFileSaveAs('" +
                           ours_out +
                           "')\n"
                           "wFileExit()\n");
    write_text(vim_script, "for i in range(1, " + std::to_string(kLines) +
                               ")\n"
                               "  call append(i - 1, 'line ' . i)\n"
                               "endfor\n"
                               "$delete\n"
                               "write! " +
                               vim_out +
                               "\n"
                               "qall!\n");

    ::unlink(ours_out.c_str());
    const RunResult ours = run_best({program_dir() + "/vorelix", "-M", script}, 3);
    // The editor's document keeps its own last line end: one byte more is the same text.
    const long size = file_size(ours_out);
    if (!ours.ok || size < expected_size() || size > expected_size() + 1) {
        std::printf("# script-100k-lines: our run failed (file %ld bytes, expected %ld)\n",
                    file_size(ours_out), expected_size());
        return 1;
    }
    if (!have_program("vim")) {
        std::printf("# vim not installed: the comparison is skipped\n");
        return 0;
    }
    const RunResult vim =
        run_best({"vim", "-u", "NONE", "-i", "NONE", "-N", "-es", "-S", vim_script}, 3);
    if (!vim.ok || file_size(vim_out) != expected_size()) {
        std::printf("# script-100k-lines: the vim run failed (file %ld bytes)\n",
                    file_size(vim_out));
        return 1;
    }
    std::printf("BENCH script-100k-lines-vs-vim ours=%.4f peer=%.4f ratio=%.3f peak_mb=%.1f\n",
                ours.seconds, vim.seconds, vim.seconds > 0 ? ours.seconds / vim.seconds : 0.0,
                ours.peak_mb);
    return 0;
}
