// The active document window as the search commands see it. The frame gives the commands the
// active window's implementation (none when no document is open); tests use a fake.
#pragma once

#include "editor/core/document.h"
#include "editor/core/text_pos.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vx::search {

struct Selection {
    core::TextPos start, end; // in text order
};

class SearchWindow {
  public:
    virtual ~SearchWindow() = default;

    virtual core::Document& document() = 0;

    // The caret as a text position: its line's offset plus the caret's byte in the line, at
    // most the end of the line's text.
    virtual core::TextPos caret() = 0;
    // The current line's text without its line end, and the caret's byte in it plus 1 (past
    // the text when the caret stands beyond its end).
    virtual std::string_view caret_line() = 0;
    virtual std::uint32_t caret_column() = 0;

    virtual std::optional<Selection> selection() = 0;
    virtual void remove_selection() = 0;

    // Selects [pos, pos + length) as a found match: no horizontal scroll, the match's line
    // current (scrolled so that up to 6 lines stand above it when it was not shown), the
    // caret at the match's end, or at its start when caret_at_start.
    virtual void select_match(core::TextPos pos, std::uint32_t length, bool caret_at_start) = 0;
    // Makes the line of pos current as select_match does and puts the caret there, visible.
    virtual void place_caret(core::TextPos pos) = 0;

    // Replaces [pos, pos + length) by `text` through the editing operations, as one undoable
    // step; the bytes may include line ends, and the range may cover line ends or reach the
    // end of the document (length 0 is a plain insertion). Returns where the inserted text
    // now lies, or none, with nothing changed, when a block cannot grow.
    virtual std::optional<Selection> replace(core::TextPos pos, std::uint32_t length,
                                             std::string_view text) = 0;
    // The replacements made from begin_group to end_group are one undo step (a change-all).
    virtual void begin_group() {}
    virtual void end_group() {}
    // Whether replace_each works here: a change-all is then made in one pass.
    virtual bool replaces_in_one_pass() const { return false; }
    // Replaces the lengths[k] bytes at each at[k] (text order, apart, no line-end byte in any)
    // by `text` at once; where the last inserted text ends, or none with nothing changed.
    virtual std::optional<core::TextPos> replace_each(const std::vector<core::TextPos>& /*at*/,
                                                      const std::vector<std::uint32_t>& /*lengths*/,
                                                      std::string_view /*text*/) {
        return std::nullopt;
    }
    // Repaints the caret's line.
    virtual void repaint_line() = 0;
};

} // namespace vx::search
