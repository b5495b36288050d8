// bench_edit: the cost of one edit must not grow with the document, and undo and redo of a
// full history stay close to the cost of the edits themselves.
//   edit-200MB-vs-2MB   median cost of a single-character insert or delete at a random line
//   undo-2048-vs-doing  undoing and redoing 2048 records (a large paste first) against doing them
#include "editor/core/block_builder.h"
#include "editor/core/editing.h"
#include "platform/host/fake_host.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace vx::core;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

void line(const char* name, double ours, double peer) {
    std::printf("BENCH %s ours=%.9f peer=%.9f ratio=%.3f\n", name, ours, peer,
                peer > 0 ? ours / peer : 0.0);
    std::fflush(stdout);
}

// A document of about `bytes` bytes of lines 0..80 bytes long, built in memory as loading
// builds it.
std::shared_ptr<Document> make_document(std::size_t bytes, std::mt19937& rng) {
    auto doc = Document::create(LineEndKind::Lf);
    BlockBuilder b(doc->line_end());
    std::uniform_int_distribution<int> len(0, 80), ch('a', 'z');
    std::string chunk;
    std::size_t made = 0;
    while (made < bytes) {
        chunk.clear();
        while (chunk.size() < (1u << 20)) {
            int n = len(rng);
            for (int i = 0; i < n; ++i)
                chunk += static_cast<char>(i % 7 == 6 ? ' ' : ch(rng));
            chunk += '\n';
        }
        b.append(chunk);
        made += chunk.size();
    }
    b.finish();
    doc->replace_chain(b.release());
    doc->count_lines();
    return doc;
}

struct BlockStart {
    TextBlock* block;
    std::uint32_t first_line;
    std::uint32_t lines;
};

// Median seconds per edit: 100,000 inserts and deletes of one character, each at a random
// line (the move there is not timed). Inserts and deletes never change the lines, so the
// table of blocks made once stays right.
double edit_median(std::size_t bytes, unsigned seed) {
    std::mt19937 rng(seed);
    auto doc = make_document(bytes, rng);
    auto view = EditView::create(doc, true);
    EditOptions options;
    Editor ed(*view, options);
    std::vector<BlockStart> blocks;
    std::uint32_t first = 1;
    for (TextBlock* b = doc->first_block(); b; b = b->next) {
        auto n = static_cast<std::uint32_t>(block_line_count(*b, doc->line_end()));
        blocks.push_back({b, first, n});
        first += n;
    }
    constexpr int kOps = 100000;
    std::vector<double> cost;
    cost.reserve(kOps);
    std::uniform_int_distribution<std::size_t> pick_block(0, blocks.size() - 1);
    for (int i = 0; i < kOps; ++i) {
        const BlockStart& bs = blocks[pick_block(rng)];
        view->rebuild_from(bs.block, bs.first_line);
        view->move_current(static_cast<std::int64_t>(rng() % bs.lines));
        std::uint32_t v = view->current_line()->visible_length(doc->line_end());
        bool insert = v == 0 || (rng() & 1);
        view->set_column(static_cast<std::uint16_t>(1 + rng() % (insert ? v + 1 : v)));
        auto t = Clock::now();
        bool ok = insert ? ed.insert_char('x', true) : ed.delete_char();
        cost.push_back(seconds_since(t));
        if (!ok) {
            std::printf("# an edit failed\n");
            return -1;
        }
    }
    std::nth_element(cost.begin(), cost.begin() + kOps / 2, cost.end());
    return cost[kOps / 2];
}

// Seconds to make a large paste and 2047 typed characters, and to undo and redo them all.
std::pair<double, double> undo_redo(unsigned seed) {
    std::mt19937 rng(seed);
    auto doc = make_document(2u << 20, rng);
    auto view = EditView::create(doc, true);
    EditOptions options;
    Editor ed(*view, options);
    std::string paste;
    while (paste.size() < (8u << 20))
        paste += "pasted text of the large paste, line " + std::to_string(paste.size()) + "\n";
    vx::FakeHost host; // the clipboard holds the paste
    host.clipboard = paste;
    auto t = Clock::now();
    ed.go_to(1000, 1);
    ed.paste();
    // Typing runs at a few places, as a user types.
    for (int run = 0; run < 8; ++run) {
        ed.go_to(static_cast<std::uint32_t>(1 + rng() % doc->line_count()), 1);
        for (int i = 0; i < 256 && ed.history().count() < UndoHistory::kCapacity; ++i)
            ed.insert_char(static_cast<unsigned char>('a' + i % 26), true);
    }
    double doing = seconds_since(t);
    std::string done = doc->text();
    t = Clock::now();
    std::size_t records = ed.history().count();
    while (ed.undo()) {
    }
    std::size_t undone = records - ed.history().position();
    while (ed.redo()) {
    }
    std::size_t redone = ed.history().position();
    double replay = seconds_since(t);
    if (records != UndoHistory::kCapacity || undone != records || redone != records ||
        doc->text() != done) {
        std::printf("# undo and redo did not restore the text (%zu undone, %zu redone)\n", undone,
                    redone);
        return {-1, -1};
    }
    return {replay, doing};
}

} // namespace

int main() {
    double small = edit_median(2u << 20, 1);
    double big = edit_median(200u << 20, 1);
    if (small < 0 || big < 0) return 1;
    std::printf("# median per edit: %.2f us at 200 MB, %.2f us at 2 MB\n", big * 1e6, small * 1e6);
    line("edit-200MB-vs-2MB", big, small);
    auto [replay, doing] = undo_redo(2);
    if (replay < 0) return 1;
    line("undo-2048-vs-doing", replay, doing);
    return 0;
}
