// A window on a document made from text, with its Editor, for the editing tests.
#pragma once

#include "editor/core/editing.h"
#include "platform/host/fake_host.h"
#include "tests/support/document_from_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vx::core::testing {

struct EditWindow {
    vx::FakeHost host;
    EditOptions options;
    std::shared_ptr<Document> doc;
    std::unique_ptr<EditView> view;
    std::unique_ptr<Editor> ed;

    // `block_text`: how much text the loader puts in one block (small values make chains).
    explicit EditWindow(const std::string& text, LineEndKind kind = LineEndKind::Lf,
                        std::uint32_t block_text = kLoadBlockText) {
        doc = vx::testing::document_from_text(text, kind, block_text);
        view = EditView::create(doc, true);
        ed = std::make_unique<Editor>(*view, options);
    }
    std::string text() const { return doc->text(); }
    void at(std::uint32_t line, std::uint32_t column) { ed->go_to(line, column); }
    void select(std::uint32_t l1, std::uint32_t c1, std::uint32_t l2, std::uint32_t c2,
                bool column = false) {
        at(l1, c1);
        ed->begin_selection();
        ed->selection().column = column;
        at(l2, c2);
        ed->update_selection();
    }
    ::testing::AssertionResult consistent() const {
        std::string why;
        if (view->check(&why)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << why << "\n" << view->debug_dump();
    }
};

} // namespace vx::core::testing
