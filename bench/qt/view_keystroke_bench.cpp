// keystroke-200MB-vs-2KB: the median time from a key event (a typed character in the middle of
// the document) to the painted window, in a 200 MB document against a 2 KB one.
#include "bench/qt/view_bench_util.h"

#include "editor/keys/key_file.h"
#include "editor/view/qt/key_translator.h"

#include <QKeyEvent>
#include <cstdio>

using namespace vx;
using namespace vx::bench;

namespace {

constexpr int kKeys = 400;

double median_keystroke(std::size_t bytes) {
    BenchWindow w(make_document(bytes), 50, 120);
    // Keys pass the key table first, as in the editor.
    keys::KeyTable table = keys::default_key_table();
    view::KeyTranslator translator(
        w.widget.get(), [&] { return &table; },
        keys::TranslateHooks{{}, {}, [&](std::uint16_t c) { w.widget->perform(c); }});
    translator.install();
    const std::uint32_t middle = w.doc->line_count() / 2;
    w.widget->input().go_to_line_command(middle);
    w.widget->setFocus();
    QApplication::processEvents();
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    w.widget->viewport()->installEventFilter(&counter);
    std::vector<double> times;
    for (int i = 0; i < kKeys; ++i) {
        // Type into the middle line, stepping back to its start now and then so the line stays
        // short and the window still.
        if (i % 40 == 0) {
            w.widget->input().set_column_command(5);
            QApplication::processEvents();
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        const auto t0 = std::chrono::steady_clock::now();
        QApplication::sendEvent(w.widget->viewport(), &press);
        QApplication::processEvents(); // the deferred paint of what changed
        times.push_back(seconds_since(t0));
        QApplication::sendEvent(w.widget->viewport(), &release);
    }
    std::printf("# %zu bytes: %d paints for %d keys, line %u now %u bytes\n", bytes, counter.paints,
                kKeys, w.ev->current_line_number(), w.ev->current_line()->length);
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    use_offscreen();
    QApplication app(argc, argv);
    const double big = median_keystroke(200u << 20);
    const double small = median_keystroke(2u << 10);
    std::printf("# key event to painted window: %.3f ms at 200 MB, %.3f ms at 2 KB\n", big * 1e3,
                small * 1e3);
    std::printf("BENCH keystroke-200MB-vs-2KB ours=%.6f peer=%.6f ratio=%.2f\n", big, small,
                big / small);
    return 0;
}
