// The search commands' view of a real document window: an Editor and its EditView.
#pragma once

#include "editor/core/editing.h"
#include "editor/search/search_window.h"

#include <string>

namespace vx::search {

// Replacements are the editor's (Editor::replace_range): one undo step each, or one for all of
// a group (Editor::begin_group); a change-all without questions is Editor::replace_each, one pass
// over the blocks. The cursor goes to a match through EditView::walk_to, which jumps to a far
// block instead of walking every line on the way.
class EditorSearchWindow final : public SearchWindow {
  public:
    // rows_shown: how many lines the window shows (the view knows; a match outside them is
    // scrolled into view).
    explicit EditorSearchWindow(core::Editor& editor, std::uint32_t rows_shown = kDefaultRows)
        : ed_(editor), rows_shown_(rows_shown ? rows_shown : 1) {}
    static constexpr std::uint32_t kDefaultRows = 25;
    void set_rows_shown(std::uint32_t rows) { rows_shown_ = rows ? rows : 1; }

    core::Document& document() override { return ed_.view().document(); }
    core::TextPos caret() override;
    std::string_view caret_line() override;
    std::uint32_t caret_column() override;
    std::optional<Selection> selection() override;
    void remove_selection() override { ed_.clear_selection(); }
    void select_match(core::TextPos pos, std::uint32_t length, bool caret_at_start) override;
    void place_caret(core::TextPos pos) override;
    std::optional<Selection> replace(core::TextPos pos, std::uint32_t length,
                                     std::string_view text) override;
    void begin_group() override { ed_.begin_group(); }
    void end_group() override { ed_.end_group(); }
    bool replaces_in_one_pass() const override { return true; }
    std::optional<core::TextPos> replace_each(const std::vector<core::TextPos>& at,
                                              const std::vector<std::uint32_t>& lengths,
                                              std::string_view text) override {
        return ed_.replace_each(at, lengths, text);
    }
    void repaint_line() override;

  private:
    // Makes the line holding pos the view's current line, walking the cache from the
    // current line; false when the position is not in the document.
    bool walk_to(core::TextPos pos);
    // The line and column (cells, from 1) of a position (the current line is walked there).
    std::pair<std::uint32_t, std::uint32_t> line_column(core::TextPos pos);
    core::Editor& ed_;
    std::uint32_t rows_shown_;
};

} // namespace vx::search
