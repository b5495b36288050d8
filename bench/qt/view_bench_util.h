// Shared pieces of the view benchmarks: an offscreen application, documents built in memory,
// a window of a given number of cells, and medians.
#pragma once

#include "editor/core/block_builder.h"
#include "editor/core/document.h"
#include "editor/core/edit_view.h"
#include "editor/core/editing.h"
#include "editor/view/qt/edit_widget.h"
#include "editor/view/qt/screen_font.h"

#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vx::bench {

// Runs offscreen unless a platform is asked for; call before making the QApplication.
inline void use_offscreen() {
    // QApplication reads the variable while it is being constructed. A value that is set but empty
    // also counts as set and is left alone.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

// A document of about `bytes` bytes of program-like lines of up to `width` characters.
inline std::shared_ptr<core::Document> make_document(std::size_t bytes, int width = 80) {
    auto doc = core::Document::create(core::LineEndKind::Lf);
    core::BlockBuilder b(doc->line_end());
    static const char* words[] = {"int",    "value",     "=",  "count", "+",     "1;", "if", "(x)",
                                  "return", "buffer[i]", "//", "note",  "while", "{",  "}"};
    std::string chunk;
    std::size_t made = 0;
    // The fixed seed gives the same text on every run, so timings can be compared.
    unsigned seed = 12345;
    while (made < bytes) {
        chunk.clear();
        // The size is tested before each line, so the text passes `bytes` by less than one line.
        for (int l = 0; l < 4096 && made + chunk.size() < bytes; ++l) {
            std::string line = "    ";
            // The longest word with its space is 10 characters, so a line stops at width - 1 at
            // most: at width 80, 69 can grow to 79. A longer word would be cut by the resize
            // below.
            while (static_cast<int>(line.size()) < width - 10) {
                seed = seed * 1103515245u + 12345u;
                // The high bits are used because the low bits of this kind of generator repeat
                // quickly. 15 is the number of entries in `words`.
                line += words[(seed >> 16) % 15];
                line += ' ';
            }
            line.resize(std::min<std::size_t>(line.size(), static_cast<std::size_t>(width)));
            chunk += line;
            chunk += '\n';
        }
        made += chunk.size();
        b.append(chunk);
    }
    b.finish();
    doc->replace_chain(b.release());
    // Counted once the new chain is in place, since callers use line_count() to find the middle.
    doc->count_lines();
    return doc;
}

// The order of the members matters: they are destroyed in reverse, so the widget goes before the
// editor, options and view it was built on. A QApplication must exist first.
struct BenchWindow {
    std::shared_ptr<core::Document> doc;
    std::unique_ptr<core::EditView> ev;
    core::EditOptions options;
    std::unique_ptr<core::Editor> editor;
    std::unique_ptr<view::EditWidget> widget;

    BenchWindow(std::shared_ptr<core::Document> d, int rows, int columns) : doc(std::move(d)) {
        ev = core::EditView::create(doc, true);
        editor = std::make_unique<core::Editor>(*ev, options);
        widget = std::make_unique<view::EditWidget>(*ev, *editor, options);
        const view::CellSize cell = view::ScreenFont::instance().cell();
        // Margin and scroll bars are added to the cells so that they don't take space from the
        // rows and columns asked for.
        widget->resize(view::kMargin + columns * cell.w() +
                           widget->verticalScrollBar()->sizeHint().width(),
                       rows * cell.h() + widget->horizontalScrollBar()->sizeHint().height());
        widget->show();
        // Delivers the pending show, resize and paint events here, so they don't fall into a
        // caller's first timing.
        QApplication::processEvents();
    }
};

// Sorts its own copy. An even count gives the upper of the two middle values: 1, 2, 3, 4 gives 3.
inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
}

inline double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace vx::bench
