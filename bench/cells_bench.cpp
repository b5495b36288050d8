// bench_cells: the byte-to-cell map on a long line costs no more per key as the line grows,
// a line of tabs and UTF-8 characters costs about what the same bytes of ASCII cost, and a
// key at the end of a 1 MB line costs about what it costs on a short line.
//   type-1MB-tab-utf8-line-vs-ascii        typing 2000 characters at the end of the line
//   type-1MB-tab-utf8-line-last-vs-first   the last 500 of those keys against the first 500
//   right-1MB-tab-utf8-line-vs-ascii       the caret moved 2000 units right from the line's start
//   type-1MB-line-vs-80B                   the 2000 keys at the end of a 1 MB ASCII line against
//                                          the same keys at the end of an 80-byte line
//   type-1MB-line-middle-vs-80B            2000 keys in the middle of each
// Each key is typed as the window types it: the edit, then the view keeping the caret shown.
#include "editor/core/editing.h"
#include "editor/view/view_model.h"
#include "editor/view/view_surface.h"
#include "platform/host/fake_host.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace vx::core;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

void line(const char* name, double ours, double peer) {
    std::printf("BENCH %s ours=%.6f peer=%.6f ratio=%.3f\n", name, ours, peer,
                peer > 0 ? ours / peer : 0.0);
    std::fflush(stdout);
}

struct Run {
    double typing = 0, first = 0, last = 0, right = 0, middle = 0;
};

// One line of about `bytes` bytes made of `piece`, typed at and walked along.
Run measure(const std::string& piece, std::size_t bytes, bool utf8) {
    auto doc = Document::create(LineEndKind::Lf);
    std::string text;
    while (text.size() + piece.size() < bytes)
        text += piece;
    doc->set_utf8(utf8);
    auto view = EditView::create(doc, true);
    // Made by an edit, as a paste would make it.
    if (!view->insert_text(view->current_line(), 0, text)) std::abort();
    doc->count_lines();
    EditOptions options;
    Editor ed(*view, options);
    Run r;
    if (view->current_line()->length < bytes - piece.size()) std::abort(); // the line is there
    // Typing at the end of the line.
    vx::view::NullSurface surface;
    vx::view::ViewModel model(*view, options, surface);
    model.set_cell({8, 16}); // a window of 120 columns
    model.resize(960, 640);
    model.end();
    constexpr int kKeys = 2000, kEdge = 500;
    auto t0 = Clock::now();
    Clock::time_point mark = t0;
    for (int k = 0; k < kKeys; ++k) {
        if (k == kEdge) r.first = seconds_since(mark);
        if (k == kKeys - kEdge) mark = Clock::now();
        ed.insert_char(utf8 && k % 3 == 0 ? std::string_view("\xC3\xA4") : std::string_view("x"),
                       false);
        model.after_edit();
    }
    r.last = seconds_since(mark);
    r.typing = seconds_since(t0);
    // The caret walked right from the start of the line.
    model.home();
    t0 = Clock::now();
    for (int k = 0; k < kKeys; ++k)
        model.right();
    r.right = seconds_since(t0);
    // Typing in the middle of the line: each key moves the line's second half and rebuilds
    // its checkpoints from the key on.
    ed.go_to(1, static_cast<std::uint32_t>(view->current_line()->length / 2));
    t0 = Clock::now();
    for (int k = 0; k < kKeys; ++k) {
        ed.insert_char("x", false);
        model.after_edit();
    }
    r.middle = seconds_since(t0);
    return r;
}

} // namespace

int main() {
    vx::FakeHost host;
    constexpr std::size_t kLine = 1u << 20, kShort = 80;
    Run best_cells{1e9, 1e9, 1e9, 1e9, 1e9}, best_ascii{1e9, 1e9, 1e9, 1e9, 1e9},
        best_short{1e9, 1e9, 1e9, 1e9, 1e9};
    auto keep_best = [](Run& best, const Run& r) {
        best = {std::min(best.typing, r.typing), std::min(best.first, r.first),
                std::min(best.last, r.last), std::min(best.right, r.right),
                std::min(best.middle, r.middle)};
    };
    for (int round = 0; round < 3; ++round) {
        keep_best(best_cells, measure("\tab\xC3\xA9\xE6\x97\xA5 \xF0\x9F\x99\x82", kLine, true));
        keep_best(best_ascii, measure("abcdefghijklmno", kLine, false));
        keep_best(best_short, measure("abcdefghijklmno", kShort, false));
    }
    line("type-1MB-tab-utf8-line-vs-ascii", best_cells.typing, best_ascii.typing);
    line("type-1MB-tab-utf8-line-last-vs-first", best_cells.last, best_cells.first);
    line("right-1MB-tab-utf8-line-vs-ascii", best_cells.right, best_ascii.right);
    line("type-1MB-line-vs-80B", best_ascii.typing, best_short.typing);
    line("type-1MB-line-middle-vs-80B", best_ascii.middle, best_short.middle);
    return 0;
}
