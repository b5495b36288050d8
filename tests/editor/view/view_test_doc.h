// Test documents for the view: text cut into blocks at line ends, and a surface that records.
#pragma once

#include "editor/core/document.h"
#include "editor/core/edit_view.h"
#include "editor/core/editing_options.h"
#include "editor/view/view_model.h"
#include "editor/view/view_surface.h"

#include <memory>
#include <string>
#include <vector>

namespace vx::view::testing {

// A document holding `text` (whole lines in `kind`'s line end), in blocks of at most
// `block_text` bytes each.
inline std::shared_ptr<core::Document> make_document(const std::string& text,
                                                     core::LineEndKind kind = core::LineEndKind::Lf,
                                                     std::size_t block_text = 16000) {
    auto doc = core::Document::create(kind);
    if (text.empty()) return doc;
    const core::LineEnd le = core::line_end_of(kind);
    core::TextBlock* first = nullptr;
    core::TextBlock* last = nullptr;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size()) {
            std::size_t len = core::line_length_at(text.data(), text.size(), end, le);
            if (end > at && end + len - at > block_text) break;
            end += len;
        }
        core::TextBlock* b = core::new_block_with(std::string_view(text).substr(at, end - at));
        if (!first)
            first = b;
        else
            core::link_after(last, b);
        last = b;
        at = end;
    }
    doc->replace_chain(first);
    doc->count_lines();
    return doc;
}

// "line 1\nline 2\n…" with `n` lines.
inline std::string numbered_lines(int n, const char* end = "\n") {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += "line " + std::to_string(i) + end;
    return s;
}

struct RecordingSurface final : ViewSurface {
    int full = 0;
    std::vector<std::pair<int, int>> rows;
    std::vector<int> row_scrolls, column_scrolls;
    int carets = 0, bars = 0, positions = 0;
    void invalidate_all() override { ++full; }
    void invalidate_rows(int a, int b) override { rows.emplace_back(a, b); }
    void scroll_rows(int n) override { row_scrolls.push_back(n); }
    void scroll_columns(int n) override { column_scrolls.push_back(n); }
    void caret_moved() override { ++carets; }
    void scroll_bars_changed() override { ++bars; }
    void position_changed() override { ++positions; }
    void clear() { *this = RecordingSurface{}; }
};

// A view on a document in a window of `rows` × `columns` cells of 8 × 16 pixels.
struct ViewFixture {
    std::shared_ptr<core::Document> doc;
    std::unique_ptr<core::EditView> ev;
    core::EditOptions options;
    RecordingSurface surface;
    std::unique_ptr<ViewModel> model;

    explicit ViewFixture(const std::string& text, int rows = 30, int columns = 80,
                         core::LineEndKind kind = core::LineEndKind::Lf)
        : doc(make_document(text, kind)), ev(core::EditView::create(doc, true)) {
        model = std::make_unique<ViewModel>(*ev, options, surface);
        model->set_cell({8, 16});
        model->resize(columns * 8, rows * 16);
    }
    core::EditView& v() { return *ev; }
    // The text of the cursor's line without its line end.
    std::string line() const { return std::string(ev->current_line()->visible(ev->line_end())); }
    std::string top() const { return std::string(ev->top_line()->visible(ev->line_end())); }
};

} // namespace vx::view::testing
