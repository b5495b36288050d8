// Printing a 100,000-line C file into a PDF with `vorelix --print-to`, against enscript
// writing PostScript of the same file: whole commands, with their peak memory.
#include "bench/load_bench_util.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace vx::bench;

// Leaves early with success when enscript is missing, before any input is made. Otherwise it
// creates the source once, gives the editor a configuration directory of its own and the offscreen
// platform, and times three runs of each command. The environment has to be set before run_best,
// because the children inherit it.
int main() {
    if (!have_program("enscript")) {
        std::printf("# enscript not installed: the print comparison is skipped\n");
        return 0;
    }
    const std::string dir = bench_dir();
    const std::string src = dir + "/print_100k.c";
    {
        // The inner scope closes the streams, so the text is fully handed over before another
        // program reads it.
        std::ifstream probe(src);
        if (!probe) {
            std::ofstream out(src);
            for (int i = 0; i < 100000; ++i)
                out << "\tint value_" << i << " = " << i << "; /* line " << i << " */\n";
        }
    }
    const std::string bin = program_dir();
    if (bin.empty()) return 1;
    const std::string home = dir + "/print_home";
    ::mkdir(home.c_str(), 0700);
    ::setenv("VORELIX_HOME", home.c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    RunResult ours = run_best({bin + "/vorelix", "--print-to", dir + "/print_out.pdf", src}, 3);
    RunResult peer = run_best({"enscript", "-q", "-o", dir + "/print_out.ps", src}, 3);
    // A failed result keeps zero seconds, which the ratio below would divide by.
    if (!ours.ok || !peer.ok) {
        std::printf("# print: a run failed\n");
        return 1;
    }
    std::printf("BENCH print-pdf-100k-lines-vs-enscript ours=%.4f peer=%.4f ratio=%.3f "
                "peak_mb=%.1f peer_peak_mb=%.1f\n",
                ours.seconds, peer.seconds, ours.seconds / peer.seconds, ours.peak_mb,
                peer.peak_mb);
    return 0;
}
