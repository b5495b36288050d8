// Loading a 200 MB source file (LF and CR LF) against wc -l and vim, and saving it against cp.
//   bench_load                 runs the measurements
//   bench_load --load FILE     loads FILE into a document and exits (timed by the parent)
#include "bench/load_bench_util.h"

#include "editor/core/document_save.h"
#include "editor/core/edit_view.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using namespace vx::bench;

namespace {

constexpr std::size_t kFileBytes = 200u << 20;

void line(const char* name, double ours, double peer, double peak_mb = -1) {
    std::printf("BENCH %s ours=%.4f peer=%.4f ratio=%.3f", name, ours, peer,
                peer > 0 ? ours / peer : 0.0);
    if (peak_mb >= 0) std::printf(" peak_mb=%.1f", peak_mb);
    std::printf("\n");
    std::fflush(stdout);
}

int load_only(const char* path) {
    auto doc = load_document(path);
    if (!doc) return 1;
    auto view = vx::core::EditView::create(doc, true);
    return view && doc->line_count() > 0 ? 0 : 1;
}

double file_mb(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return static_cast<double>(st.st_size) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0) return load_only(argv[2]);
    std::string self = "/proc/self/exe";
    char exe[4096];
    ssize_t n = ::readlink(self.c_str(), exe, sizeof exe - 1);
    if (n <= 0) return 1;
    exe[n] = 0;
    bool vim = have_program("vim");
    if (!vim) std::printf("# vim not installed: the vim comparison is skipped\n");
    int status = 0;
    for (const char* variant : {"LF", "CRLF"}) {
        std::string path = source_file(kFileBytes, std::strcmp(variant, "LF") == 0 ? "\n" : "\r\n",
                                       std::string("200MB_") + variant);
        if (path.empty()) return 1;
        std::string tag = std::string("200MB-") + variant;
        RunResult wc = run_best({"wc", "-l", path}, 3); // also warms the page cache
        wc = run_best({"wc", "-l", path}, 3);
        RunResult ours = run_best({exe, "--load", path}, 3);
        if (!ours.ok || !wc.ok) {
            std::printf("# %s: a run failed\n", tag.c_str());
            status = 1;
            continue;
        }
        std::printf("# file %.1f MiB; our peak is %.3f x the file\n", file_mb(path),
                    ours.peak_mb / file_mb(path));
        line(("load-" + tag + "-vs-wc").c_str(), ours.seconds, wc.seconds, ours.peak_mb);
        if (vim) {
            RunResult v = run_best({"vim", "-u", "NONE", "-i", "NONE", "-es", "-c", "q!", path}, 2);
            if (v.ok) {
                std::printf("# vim peak %.1f MiB (%.3f x the file)\n", v.peak_mb,
                            v.peak_mb / file_mb(path));
                line(("load-" + tag + "-vs-vim").c_str(), ours.seconds, v.seconds, ours.peak_mb);
            }
        }
        if (std::strcmp(variant, "LF") == 0) {
            // A tab-indented file of the same size against the plain one: tabs cost nothing
            // at load (they stay one byte).
            std::string tabbed = source_file(kFileBytes, "\n", "200MB_LF_tabs", true);
            RunResult t = run_best({exe, "--load", tabbed}, 3);
            if (t.ok)
                line("load-200MB-tabbed-vs-LF", t.seconds, ours.seconds, t.peak_mb);
            else
                status = 1;
        }
        if (std::strcmp(variant, "LF") == 0) {
            // Saving the loaded document against cp of the same file.
            auto doc = load_document(path);
            std::string out = bench_dir() + "/save_out.c", cp_out = bench_dir() + "/cp_out.c";
            vx::core::FileOptions opts;
            opts.bk_ext.clear(); // no backup: the same work as cp
            double best = 1e9;
            for (int r = 0; r < 3; ++r) {
                ::unlink(out.c_str());
                double t0 = now_seconds();
                auto w = vx::core::write_document(*doc, out, opts);
                double t = now_seconds() - t0;
                if (w.status != vx::core::WriteStatus::Ok) status = 1;
                best = std::min(best, t);
            }
            // cp does not sync and our save does: the second line adds a sync to cp.
            double cp_best = 1e9, cp_sync_best = 1e9;
            for (int r = 0; r < 3; ++r) {
                ::unlink(cp_out.c_str());
                double t0 = now_seconds();
                RunResult c = run_best({"cp", path, cp_out}, 1);
                double t1 = now_seconds();
                RunResult s = run_best({"sync", cp_out}, 1);
                double t2 = now_seconds();
                if (c.ok) cp_best = std::min(cp_best, t1 - t0);
                if (c.ok && s.ok) cp_sync_best = std::min(cp_sync_best, t2 - t0);
            }
            line("save-200MB-vs-cp", best, cp_best);
            line("save-200MB-vs-cp+sync", best, cp_sync_best);
            ::unlink(out.c_str());
            ::unlink(cp_out.c_str());
        }
    }
    return status;
}
