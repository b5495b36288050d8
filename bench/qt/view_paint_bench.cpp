// paint-60x200-vs-qplaintextedit: the median time of a full repaint of a window of 60 rows of
// 200 cells, ours (from the line cache on the cell grid) against QPlainTextEdit showing the
// same text in the same font and size; and the same at a device pixel ratio of 2.
#include "bench/qt/view_bench_util.h"

#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <cstdio>

using namespace vx;
using namespace vx::bench;

namespace {

constexpr int kRows = 60, kColumns = 200, kRuns = 300;

// `ratio`: device pixels per window pixel (a high-resolution screen at 2).
double median_repaint(QWidget* port, qreal ratio = 1) {
    QImage img(port->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(ratio);
    std::vector<double> times;
    for (int i = 0; i < 20; ++i)
        port->render(&img); // warm the glyph caches
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        port->render(&img);
        times.push_back(seconds_since(t0));
    }
    return median(times);
}

} // namespace

int main(int argc, char** argv) {
    use_offscreen();
    QApplication app(argc, argv);
    BenchWindow w(make_document(200u << 10, kColumns + 20), kRows, kColumns);
    // A selection over part of the window, as while working.
    w.editor->go_to(10, 5);
    w.editor->begin_selection();
    w.editor->go_to(30, 50);
    w.editor->update_selection();
    w.editor->go_to(1, 1);
    const double ours = median_repaint(w.widget->viewport());
    const double ours2 = median_repaint(w.widget->viewport(), 2);

    QPlainTextEdit peer;
    peer.setFont(view::ScreenFont::instance().font());
    peer.setLineWrapMode(QPlainTextEdit::NoWrap);
    QString text;
    core::LineRecord* r = w.ev->top_line();
    for (int i = 0; i < kRows * 2 && r; ++i, r = w.ev->next_line(r))
        text += view::ScreenFont::instance().text(r->visible(w.ev->line_end())) + '\n';
    peer.setPlainText(text);
    peer.resize(w.widget->size());
    peer.show();
    QApplication::processEvents();
    const double theirs = median_repaint(peer.viewport());
    const double theirs2 = median_repaint(peer.viewport(), 2);

    std::printf("# full repaint of %d x %d cells: ours %.3f ms, QPlainTextEdit %.3f ms\n", kRows,
                kColumns, ours * 1e3, theirs * 1e3);
    std::printf("BENCH paint-60x200-vs-qplaintextedit ours=%.6f peer=%.6f ratio=%.2f\n", ours,
                theirs, ours / theirs);
    std::printf("BENCH paint-60x200-ratio2-vs-qplaintextedit ours=%.6f peer=%.6f ratio=%.2f\n",
                ours2, theirs2, ours2 / theirs2);
    return 0;
}
