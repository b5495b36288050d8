// Editor: the editing operations at one document window's cursor, its selection with the
// clipboard, and undo and redo over the document's shared history.
#pragma once

#include "editor/core/cell_map.h"
#include "editor/core/document_undo.h"
#include "editor/core/edit_view.h"
#include "editor/core/editing_options.h"
#include "editor/core/recorder_sink.h"
#include "editor/core/selection.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::core {

// One per document window, beside its EditView. Every operation first refreshes a stale
// view, refuses a read-only document (text 227 on the status line and a beep), and after a
// change leaves the document Modified with its other views marked stale (the primitive
// edits do both). An operation that cannot be done (no memory, a block or line that would
// grow too large) changes nothing, records nothing and returns false.
//
// The operations here record undo but report nothing to the macro recorder: the commands
// below them (editing_commands.h) report the script names.
class Editor {
  public:
    Editor(EditView& view, const EditOptions& options);

    EditView& view() const { return view_; }
    Selection& selection() { return sel_; }
    const Selection& selection() const { return sel_; }
    UndoHistory& history() { return undo_->history; }
    // The replay switch: on while undo or redo replays a record; no undo is recorded.
    bool replaying() const { return replaying_; }

    // --- typing and lines
    // Types one byte at the cursor (insert or overtype mode, padding a line that is short
    // of the cursor). CR and LF make a New line; NUL is refused.
    bool insert_char(unsigned char c, bool redraw = true);
    // Types one whole character: its 1 to 4 bytes in the document's character set.
    bool insert_char(std::string_view character, bool redraw = true);
    bool new_line();
    bool delete_char(); // Delete: the selection, the character, or joining the next line
    bool backspace();
    bool join_with_previous();
    // Indent with a stream selection, else a tab character (TABS, a makefile, a file indented
    // with tabs) or spaces to the next tab stop.
    bool tab();
    bool back_tab(); // outdent with a stream selection, else the cursor to the previous stop
    // Types a string: 8 is Backspace, a line end (CR LF, LF CR, CR or LF) New line, 27 is
    // ignored, NUL ends it; the selection is cleared first, not deleted.
    bool insert_string(std::string_view s);
    // Breaks the line before the word at the cursor when the cursor passed the wrap column.
    void word_wrap_check();

    // Brings a stale view up to date (its copies and line numbers) after another window
    // changed the document; every operation starts with it.
    void sync_view();

    // --- the cursor (no recording, no scrolling: the view places the window)
    // The rules of the byte-to-cell map for this document (TABSIZE, its character set).
    CellRules rules() const;
    // The byte of line r at a column (cells from 1): the start of the unit that holds the
    // cell; past the text one byte per cell. And the column where byte `at` stands.
    std::uint32_t byte_of_column(const LineRecord* r, std::uint32_t column) const;
    std::uint32_t column_of_byte(const LineRecord* r, std::uint32_t at) const;
    // The cursor's byte in its line, as byte_of_column.
    std::uint32_t cursor_byte() const;
    // Moves to a line (clamped to the document) and a column (1..kMaxColumn).
    void go_to(std::uint32_t line, std::uint32_t column);

    // --- selection
    void begin_selection();  // at the cursor
    void update_selection(); // the moving end becomes the cursor
    void clear_selection();
    void select_all();
    bool select_word(); // the run of word characters and "_" round the cursor
    // True when the selection covers at least one byte (stream) or one column (block).
    bool has_selected_text();
    // The current word (keyword help, the macro library's query): the selection when it lies
    // within one line and is 1 to 39 bytes long, else the run of word characters and "_" at
    // the cursor, or the one just before it; empty when there is none.
    std::string current_word();

    // --- clipboard
    // The selection's text (a column block in its clipboard form); none when nothing is
    // selected or memory runs out. The clipboard is not touched.
    std::optional<std::string> selected_text();
    // The text of a selection this window had (its present one, or one since cleared), in
    // UTF-8 as Copy puts it on the clipboard; the selection is left as it is.
    std::optional<std::string> clipboard_text_of(const Selection& selection);
    bool copy();             // to the clipboard; tells the user when nothing is selected
    bool cut();              // copy, then delete the selection
    bool delete_selection(); // without the clipboard
    bool paste();            // the clipboard's text, or a column block, at the cursor
    bool copy_line();        // nothing selected: the current line with its line end
    bool cut_line();

    // --- undo and redo
    bool can_undo() const { return undo_->history.can_undo(); }
    bool can_redo() const { return undo_->history.can_redo(); }
    bool undo();
    bool redo();
    // Gathers every record made from begin_group to its end_group into one undo record (a
    // change-all): one Undo puts the whole change back. Nested groups join the outer one.
    void begin_group() { ++group_depth_; }
    void end_group();

    // Replaces [pos, pos + length) by `text` as one undo step (a DeleteStream and a joined
    // PasteStream): the range may cover whole line ends or reach the end of the document
    // (length 0 is a plain insertion); the text's line ends (CR LF, CR, LF) become the
    // document's own and NUL bytes are dropped. The cursor goes to the end of the inserted
    // text, the window's top is left alone. Returns where the inserted text now lies, or
    // none, with nothing changed, when the document is read-only or a block cannot grow.
    std::optional<std::pair<TextPos, TextPos>> replace_range(TextPos pos, std::uint32_t length,
                                                             std::string_view text);
    // Replaces the lengths[k] bytes at each at[k] (in text order, apart, none holding a byte
    // of the line end) by `text` (its line ends the document's, as above) in one pass over
    // the blocks, as one undo record (a Group holding one Substitute) however many there are.
    // Returns where the last inserted text ends; none, with nothing changed, when the document
    // is read-only or memory runs out. The view's cache is built afresh.
    std::optional<TextPos> replace_each(const std::vector<TextPos>& at,
                                        const std::vector<std::uint32_t>& lengths,
                                        std::string_view text);

    // A line and column turned into a block position (the column clamped to the text).
    // `column` counts bytes from 1 (the form of undo records); `cell_column` is the same
    // place in cells from 1.
    struct LinePos {
        std::uint32_t line = 1;
        std::uint32_t column = 1;
        std::uint32_t cell_column = 1;
        TextBlock* block = nullptr;
        std::uint32_t offset = 0;      // the column's byte in the block
        std::uint32_t line_offset = 0; // the line's first byte in the block
        std::uint32_t block_first = 1; // the number of the block's first line
    };
    // The position of a line (clamped to the document) and column, found from the cursor's
    // block by counting lines block by block; the cache is not touched.
    LinePos locate(std::uint32_t line, std::uint32_t column);
    // The same with the column in cells (a selection's ends, a column the user sees).
    LinePos locate_cell(std::uint32_t line, std::uint32_t cell_column);

  private:
    // Groups the records made while it lives into one undo step.
    struct Step {
        explicit Step(Editor& e) : ed(e) { ++ed.step_depth_; }
        ~Step() {
            if (--ed.step_depth_ == 0) ed.step_recorded_ = false;
        }
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;
        Editor& ed;
    };

    bool start_edit();
    bool editable_line() const { return view_.current_line() && view_.current_line()->text; }
    std::uint32_t vis(const LineRecord* r) const { return r->visible_length(view_.line_end()); }
    void record(UndoRecord r);

    bool type_text(std::string_view character);
    // Types plain ASCII characters (no control byte, no DEL) at the end of the cursor's line as
    // type_text would one by one, with one insertion; false, nothing done, where that does not
    // apply (the cursor not at the end of a line's text, word wrap, the last column near).
    bool append_typed(std::string_view plain);
    bool tab_inserts_tab() const;
    bool pad_cursor_line();
    bool delete_at_cursor();
    bool split_at_cursor(bool indent, bool record_it);
    bool join_at(std::uint32_t line);
    bool block_indent(bool outdent);

    std::string range_text(const LinePos& s, const LinePos& e) const;
    // The undo record of deleting [s, e): its positions and its text.
    UndoRecord deletion_of(const LinePos& s, const LinePos& e) const;
    // Calls f(bytes) for each block's part of [s, e), in order.
    template <class F> static void each_piece(const LinePos& s, const LinePos& e, F&& f) {
        if (s.block == e.block) {
            if (e.offset > s.offset)
                f(std::string_view(s.block->memory + s.offset, e.offset - s.offset));
            return;
        }
        f(std::string_view(s.block->memory + s.offset, s.block->used - s.offset));
        for (const TextBlock* b = s.block->next; b && b != e.block; b = b->next)
            f(b->text());
        f(std::string_view(e.block->memory, e.offset));
    }
    bool erase_range(const LinePos& s, const LinePos& e);
    bool insert_raw(const LinePos& p, std::string_view text);
    // Text handed over in pieces, each ending between characters and never inside a line
    // end; false when `put` refused one.
    using PieceSource = std::function<bool(const std::function<bool(std::string_view)>& put)>;
    // insert_raw of `size` bytes that come in pieces: a large text goes into new blocks as it
    // comes, with no whole copy of it on the way.
    bool insert_pieces(const LinePos& p, std::size_t size, const PieceSource& source);
    void place_after_rebuild(TextBlock* b, std::uint32_t b_first, std::uint32_t line,
                             std::uint32_t column, std::uint32_t row);
    // Moves (line, column) from where `text` goes in to right after it.
    void advance_past(std::uint32_t& line, std::uint32_t& column, std::string_view text) const;
    std::string lines_text(std::uint32_t first, std::uint32_t last);
    bool replace_lines(std::uint32_t first, std::uint32_t last, std::string_view text);
    void empty_if_bare_line_end();
    void after_bulk_change();

    struct Range {
        bool stream = true;
        std::uint32_t top = 1, bottom = 1, left = 1, right = 1; // column block
    };
    std::optional<std::pair<LinePos, LinePos>> stream_range();
    std::string block_row(std::string_view line, std::uint32_t left, std::uint32_t right) const;
    std::pair<std::uint32_t, std::uint32_t> block_bytes(const LineRecord* r, std::uint32_t left,
                                                        std::uint32_t right) const;
    // Turns a tab that holds the cell `column` past its first cell into its spaces.
    bool spread_tab_at(LineRecord* r, std::uint32_t column);
    std::string column_text(std::uint32_t top, std::uint32_t bottom, std::uint32_t left,
                            std::uint32_t right);
    bool column_delete(std::uint32_t top, std::uint32_t bottom, std::uint32_t left,
                       std::uint32_t right);
    bool column_paste(std::string_view block);
    // Pastes `size` bytes in the document's form at the cursor. The undo record takes `text`
    // when given (the same bytes as the source's); else it leaves them in the document until
    // an Undo takes them out (a large paste is not held twice).
    bool stream_paste(std::size_t size, const PieceSource& source, std::string* text);
    bool replay(UndoRecord& r, bool undoing);
    bool replay_group(UndoRecord& r, bool undoing);
    // Puts a Substitute record's new texts in, or its old ones back; false, nothing changed,
    // when memory runs out.
    bool apply_substitute(const UndoRecord& r, bool undoing);
    // The cursor to a Substitute record's first replacement (undone) or its last (redone).
    void cursor_to_substitution(const UndoRecord& r, bool undoing);
    std::optional<std::pair<LineRecord*, std::uint32_t>>
    put_pieces(LineRecord* r, std::uint32_t at, const std::vector<std::string>& parts);
    void report_broken();

    EditView& view_;
    const EditOptions& opt_;
    DocumentUndo* undo_;
    Selection sel_;
    bool replaying_ = false;
    int step_depth_ = 0;            // open Steps
    bool step_recorded_ = false;    // the open step holds a record: the next ones join it
    bool broken_ = false;           // a change could not be backed out: the history no longer fits
    int group_depth_ = 0;           // open groups
    bool group_failed_ = false;     // a part could not be kept: the group cannot be undone
    bool in_group_replay_ = false;  // line counts and checks wait for the group's end
    std::vector<UndoRecord> group_; // the open group's parts
};

} // namespace vx::core
