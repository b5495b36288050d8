// The measured child of bench_vodiff_open: vodiff's window comparing two files, ending at the
// first paint of the expanded view. With --paging it then pages through the whole view and
// prints the median time of a page at the start and at the end.
#include "compare/ui/qt/main_window.h"
#include "compare/ui/qt/table_window.h"
#include "platform/host/host.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct FirstPaint : QObject {
    bool painted = false;
    vx::compare::ui::MainWindow* window = nullptr;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && !painted && window->mode() == 2) {
            painted = true;
            QTimer::singleShot(0, qApp, &QApplication::quit);
        }
        return QObject::eventFilter(o, e);
    }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (argc < 3) return 2;
    const bool paging = argc > 3 && std::string(argv[3]) == "--paging";
    QApplication app(argc, argv);
    vx::QuietHost host;
    vx::set_host(&host);
    vx::compare::ui::MainWindow w;
    FirstPaint watch;
    watch.window = &w;
    w.table().viewport()->installEventFilter(&watch);
    w.show();
    QTimer::singleShot(0, &w, [&] { w.compare(argv[1], argv[2], false); });
    QApplication::exec();
    if (!watch.painted) return 1;
    if (!paging) return 0;
    auto& table = w.table();
    QImage img(table.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    auto page = [&] {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
        const auto t0 = std::chrono::steady_clock::now();
        QApplication::sendEvent(&table, &down);
        table.viewport()->render(&img);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    };
    const std::int32_t rows = w.view()->row_count();
    std::vector<double> start, end;
    for (int i = 0; i < 50; ++i)
        start.push_back(page());
    table.set_top_row(rows - 2000);
    for (int i = 0; i < 50; ++i)
        end.push_back(page());
    std::printf("%.9f %.9f\n", median(start), median(end));
    vx::set_host(nullptr);
    return 0;
}
