// A SearchWindow over a real Document for the command tests: caret and selection as byte
// offsets; a replacement rebuilds the chain and keeps one undo step per replacement.
#pragma once

#include "editor/search/search_window.h"
#include "search_doc.h"

#include <string>
#include <vector>

namespace vx::search::testing {

// Keeps a real document but tracks the caret and selection as plain byte offsets, turning them
// into block positions only when a command asks. The offsets stay meaningful when a replacement
// swaps in a whole new block chain, which block pointers would not. Commands drive it through the
// overrides, while a test reads the public fields to see where the caret ended, what was selected
// and how often it was placed or repainted. Replacing moves neither caret nor selection; the
// caller does that from the range it gets back.
class FakeWindow final : public SearchWindow {
  public:
    FakeWindow(const std::string& text, core::LineEndKind kind = core::LineEndKind::Lf,
               std::size_t block_limit = 32)
        : block_limit_(block_limit) {
        doc_ = make_doc(cut_into_blocks(text, block_limit), kind);
    }

    std::size_t caret_at = 0; // byte offset in the document's text
    std::optional<std::pair<std::size_t, std::size_t>> selected; // [start, end)
    std::vector<std::string> undo_steps;                         // the text before each replacement
    int fail_replacements_after = -1; // this many succeed, then each fails
    int placed = 0, repaints = 0;

    std::string text() const { return doc_->text(); }

    // Adds up the bytes of the blocks before the position's own, so the position must belong to
    // the current chain; with a block from an earlier chain the walk runs to the end and the sum
    // is wrong.
    std::size_t abs(core::TextPos p) const {
        std::size_t n = 0;
        for (auto* b = doc_->first_block(); b && b != p.block; b = b->next)
            n += b->used;
        return n + p.offset;
    }
    // An offset on a block boundary goes to the start of the next block; only the last block
    // yields its own end. With blocks of 4 and 3 bytes, 4 gives offset 0 in the second and 7 gives
    // offset 3 there.
    core::TextPos pos(std::size_t at) const {
        auto* b = doc_->first_block();
        while (b->next && at >= b->used) {
            at -= b->used;
            b = b->next;
        }
        return {b, static_cast<std::uint32_t>(at)};
    }

    core::Document& document() override { return *doc_; }
    core::TextPos caret() override { return pos(caret_at); }
    std::string_view caret_line() override {
        // The returned view points into this member, so it holds only until the next call.
        line_ = text();
        std::size_t start = line_start();
        std::size_t end = line_.find(doc_->line_end().first(), start);
        if (end == std::string::npos) end = line_.size();
        line_ = line_.substr(start, end - start);
        return line_;
    }
    std::uint32_t caret_column() override {
        return static_cast<std::uint32_t>(caret_at - line_start() + 1);
    }
    std::optional<Selection> selection() override {
        if (!selected) return std::nullopt;
        return Selection{pos(selected->first), pos(selected->second)};
    }
    void remove_selection() override { selected.reset(); }
    void select_match(core::TextPos p, std::uint32_t length, bool caret_at_start) override {
        std::size_t a = abs(p);
        selected = {{a, a + length}};
        caret_at = caret_at_start ? a : a + length;
    }
    void place_caret(core::TextPos p) override {
        caret_at = abs(p);
        ++placed;
    }
    std::optional<Selection> replace(core::TextPos p, std::uint32_t length,
                                     std::string_view with) override {
        // The count runs down to 0 and stays there, so 2 allows two calls and refuses the rest; -1
        // never refuses.
        if (fail_replacements_after == 0) return std::nullopt;
        if (fail_replacements_after > 0) --fail_replacements_after;
        std::string t = text();
        std::size_t a = abs(p);
        if (a + length > t.size()) return std::nullopt;
        undo_steps.push_back(t);
        t.replace(a, length, with);
        // The new chain is cut afresh, so positions taken earlier, p included, no longer fit; the
        // result is built from the offset a.
        doc_->replace_chain(first_of(cut_into_blocks(t, block_limit_)));
        doc_->set_modified(true);
        return Selection{pos(a), pos(a + with.size())};
    }
    void repaint_line() override { ++repaints; }

  private:
    std::size_t line_start() const {
        std::string t = text();
        const core::LineEnd& le = doc_->line_end();
        std::size_t start = 0;
        for (std::size_t q = t.find(le.first()); q != std::string::npos && q < caret_at;
             q = t.find(le.first(), start)) {
            start = q + le.length;
            if (start > caret_at) break;
        }
        // A caret inside a two-byte line end counts as its own line start: in "ab\r\ncd" a caret
        // at 3 finds start 4 and returns 3, giving column 1 rather than an unsigned wrap.
        return start > caret_at ? caret_at : start;
    }
    static core::TextBlock* first_of(const std::vector<std::string>& blocks) {
        core::TextBlock* first = nullptr;
        core::TextBlock* last = nullptr;
        for (const std::string& s : blocks) {
            core::TextBlock* b = core::new_block_with(s);
            if (!first)
                first = b;
            else
                core::link_after(last, b);
            last = b;
        }
        return first;
    }

    std::shared_ptr<core::Document> doc_;
    std::size_t block_limit_;
    std::string line_;
};

} // namespace vx::search::testing
