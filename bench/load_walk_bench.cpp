// Walking a 5-million-line document from top to bottom line by line: the cache stays within
// its bound and a line costs the same at the end as at the start.
#include "bench/load_bench_util.h"

#include "editor/core/edit_view.h"

#include <algorithm>
#include <cstdio>

using namespace vx::bench;

int main() {
    constexpr std::size_t kLines = 5'000'000, kSample = 500'000, kVisible = 50;
    std::string path = lines_file(kLines, "5M");
    auto doc = load_document(path);
    if (!doc || doc->line_count() != kLines) return 1;
    auto v = vx::core::EditView::create(doc, true);
    std::uint32_t most = 0;
    double start_cost = 0, end_cost = 0, t0 = now_seconds();
    for (std::size_t n = 1; n < kLines; ++n) {
        if (n == kSample) start_cost = now_seconds() - t0;
        if (n == kLines - kSample) t0 = now_seconds();
        if (!v->cursor_down()) return 1;
        // The window follows the cursor, as scrolling does.
        if (v->current_line_number() - v->top_line_number() >= kVisible) v->top_down();
        most = std::max(most, v->cached_lines());
    }
    end_cost = now_seconds() - t0;
    if (v->current_line_number() != kLines) return 1;
    std::printf("# most cached lines %u (trims from %u)\n", most, vx::core::kCacheTrimLines);
    std::printf("BENCH walk-5Mlines-last-vs-first-500k ours=%.4f peer=%.4f ratio=%.3f\n", end_cost,
                start_cost, start_cost > 0 ? end_cost / start_cost : 0.0);
    return most <= vx::core::kCacheTrimLines + 2000 ? 0 : 1;
}
