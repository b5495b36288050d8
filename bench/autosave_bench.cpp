// The whole autosave of one changed 200 MB document, from the clock's tick to the file being
// synced, against cp followed by sync of the same file. Also prints the longest time the
// editor's thread is held (stall_ms: the sync runs on the store's own thread) and the growth
// of resident memory during the autosave against the document's size.
#include "bench/load_bench_util.h"

#include "editor/core/autosave.h"
#include "editor/core/edit_view.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

using namespace vx::bench;

namespace {

constexpr std::size_t kFileBytes = 200u << 20;

double resident_mb() {
    std::ifstream f("/proc/self/status");
    std::string key;
    while (f >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            f >> kb;
            return kb / 1024.0;
        }
        std::getline(f, key);
    }
    return 0;
}

} // namespace

int main() {
    std::string path = source_file(kFileBytes, "\n", "200MB_LF");
    if (path.empty()) return 1;
    auto doc = load_document(path);
    if (!doc) return 1;
    auto view = vx::core::EditView::create(doc, true);
    std::string dir = bench_dir() + "/autosave";
    auto store = vx::core::AutosaveStore::open(dir);
    if (!store) return 1;
    double best = 1e9, stall = 0, growth = 0;
    for (int r = 0; r < 3; ++r) {
        doc->note_change(view.get()); // changed again: the next autosave writes it
        double before = resident_mb();
        double t0 = now_seconds();
        if (store->autosave({{doc, path}}) != 0) return 1;
        double t1 = now_seconds();
        store->flush();
        double t2 = now_seconds();
        best = std::min(best, t2 - t0);
        stall = std::max(stall, t1 - t0);
        growth = std::max(growth, resident_mb() - before);
    }
    store->remove_all();
    std::string cp_out = bench_dir() + "/autosave_cp_out.c";
    double cp_best = 1e9;
    for (int r = 0; r < 3; ++r) {
        ::unlink(cp_out.c_str());
        double t0 = now_seconds();
        RunResult c = run_best({"cp", path, cp_out}, 1);
        RunResult s = run_best({"sync", cp_out}, 1);
        if (c.ok && s.ok) cp_best = std::min(cp_best, now_seconds() - t0);
    }
    ::unlink(cp_out.c_str());
    std::printf("BENCH autosave-200MB-vs-cp ours=%.4f peer=%.4f ratio=%.3f stall_ms=%.0f "
                "growth_mb=%.1f doc_mb=%.1f\n",
                best, cp_best, best / cp_best, stall * 1000, growth,
                static_cast<double>(doc->text_size()) / (1024.0 * 1024.0));
    return 0;
}
