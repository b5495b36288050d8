// EditView: one document window's view of a Document: cursor, top line and its line cache.
#pragma once

#include "editor/core/cell_map.h"
#include "editor/core/document.h"
#include "editor/core/line_record.h"
#include "editor/core/tab_expander.h"
#include "editor/core/text_pos.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vx::core {

struct DocumentUndo; // the undo history of the document, defined with the undo code

inline constexpr std::uint32_t kCacheTrimLines =
    2000; // a view trims its cache from this many records
// The last column (cells from 1): beyond the cells of any line, as the longest line of tabs
// at TABSIZE 12 takes 12 * kMaxLineLength (201,326,592) cells.
inline constexpr int kMaxColumn = 1 << 28;
static_assert(std::uint64_t{kMaxLineLength} * kMaxTabSize < kMaxColumn);
inline constexpr std::uint16_t kDefaultWrapColumn = 65; // while no character width is known
inline constexpr std::uint16_t kModeInsert = 1;         // mode bit 0
inline constexpr std::uint16_t kWrapShift = 1;          // mode bits 1 to 10: the wrap column
inline constexpr std::uint16_t kWrapMask = 0x7FE;

// Which end of the cache a build trims first.
enum class TrimEnd { Head, Tail };

class EditView {
  public:
    // A view on `doc` with its cache built from the first block, top and current line 1,
    // column 1; none when memory runs out.
    static std::unique_ptr<EditView> create(std::shared_ptr<Document> doc, bool insert_mode);
    ~EditView(); // frees the cache; the document goes with its last view
    EditView(const EditView&) = delete;
    EditView& operator=(const EditView&) = delete;

    Document& document() const { return *doc_; }
    const std::shared_ptr<Document>& shared_document() const { return doc_; }
    const LineEnd& line_end() const { return doc_->line_end(); }

    // --- the cursor and the window's top. top_line and current_line are records of this
    // view's cache; their numbers count from 1. They change only through the methods below
    // and the primitive edits, which keep record and number together.
    LineRecord* top_line() const { return top_; }
    LineRecord* current_line() const { return current_; }
    std::uint32_t top_line_number() const { return top_number_; }
    std::uint32_t current_line_number() const { return current_number_; }
    // The cursor column from 1, at most kMaxColumn; may lie past the text.
    int column() const { return column_; }
    void set_column(std::int64_t c) {
        column_ = static_cast<int>(c < 1 ? 1 : c > kMaxColumn ? kMaxColumn : c);
    }
    // Columns hidden at the left, 0 … kMaxColumn.
    int first_column() const { return first_column_; }
    void set_first_column(std::int64_t c) {
        first_column_ = static_cast<int>(c < 0 ? 0 : c > kMaxColumn ? kMaxColumn : c);
    }
    // The cursor (or the top) one line down or up, loading blocks as needed; false at the
    // end or start of the document. The top never leaves the cursor behind by itself: the
    // callers keep the cursor inside the window.
    bool cursor_down();
    bool cursor_up();
    bool top_down();
    bool top_up();
    // The top becomes the cursor's line.
    void top_to_cursor() {
        top_ = current_;
        top_number_ = current_number_;
    }
    // The cursor to the line holding `pos`: walked line by line from where it stands when pos
    // lies in the cursor's block or a neighbouring one, else the cache is built afresh round
    // pos's block (its number from the blocks' line counts). False, the cursor line unchanged,
    // when the position is not in the document.
    bool walk_to(TextPos pos);
    // The top becomes the cursor's line or up to `lines` cached lines above it.
    void place_top_above(std::uint32_t lines);
    std::uint16_t mode = kModeInsert | (kDefaultWrapColumn << kWrapShift);
    // The document's undo history: every view of the document shares it (made by the first
    // view that edits).
    std::shared_ptr<DocumentUndo> document_undo;

    bool insert_mode() const { return mode & kModeInsert; }
    void set_insert_mode(bool on) { mode = on ? (mode | kModeInsert) : (mode & ~kModeInsert); }
    std::uint16_t wrap_column() const { return (mode & kWrapMask) >> kWrapShift; }
    void set_wrap_column(std::uint16_t c) {
        mode = static_cast<std::uint16_t>((mode & ~kWrapMask) | ((c << kWrapShift) & kWrapMask));
    }

    // --- the cache
    std::uint32_t cached_lines() const { return cached_lines_; }
    LineRecord* first_cached() const { return head_; }
    LineRecord* last_cached() const { return tail_; }
    // The neighbouring record, loading the neighbouring block into the cache when needed
    // (trimming the far end); none at the end or start of the document, or when memory runs out.
    // A stale view gives only the records it holds: its blocks may have changed under it.
    LineRecord* next_line(LineRecord* r);
    LineRecord* prev_line(LineRecord* r);
    // Frees every record.
    void discard_cache();
    // Discards the cache and builds it for `b`; top and current become its first record with
    // the given number. False when memory runs out (the cache is then empty).
    bool rebuild_from(TextBlock* b, std::uint32_t first_line_number);
    // Top and current at line 1 of a freshly built cache, column 1 (after a load).
    bool reset_to_start();
    // Replaces a record's copy by a fresh copy from its block at its offset.
    bool refresh_line(LineRecord* r);
    // Gives the records after `r` in r's block the offset of their predecessor plus its length.
    void fix_offsets_after(LineRecord* r);
    // Rebuilds the cache round line n (clamped to the document): top and current become that
    // line. False when memory runs out.
    bool locate_line(std::uint32_t n);
    // Rebuilds the cache from the line numbers alone (after blocks were relinked): the
    // current line becomes line `current_number` and the top `top_number`, both clamped.
    bool rebuild_at(std::uint32_t top_number, std::uint32_t current_number);
    // Moves the cursor line by `delta` lines (clamped), keeping the top where it is.
    void move_current(std::int64_t delta);
    // Moves the top line to number `n` (clamped), keeping the cursor where it is.
    void set_top(std::uint32_t n);

    // --- staleness: another view changed the document
    bool stale() const { return stale_; }
    void mark_stale() { stale_ = true; }
    // Brings the copies back in line with the blocks; keeps the top and current numbers.
    // True when anything was replaced.
    bool refresh();
    // Refreshes when marked stale (every primitive below starts with it).
    void ensure_fresh() {
        if (stale_) refresh();
    }

    // --- positions (columns are cells: the editor turns them into bytes)
    TextPos pos_in(const LineRecord* r, std::uint32_t at) const;

    // --- the primitive edits every higher operation reduces to. Each works on the record's
    // block and copy, keeps this view's records, top and current (pointers and numbers)
    // right, and ends with Document::note_change; none moves the cursor column. They return
    // false (or none) and change nothing when memory runs out, a line would pass
    // kMaxLineLength, or the arguments are out of range. A block that would reach
    // kMaxBlockText is split round the line first, so that a long line stands alone.
    //
    // Inserts bytes at byte `at` of the line; past the end of the line's text the line is first
    // padded with spaces. The bytes may hold neither NUL nor the first byte of the line end.
    // An empty document's line becomes the bytes and the line end.
    bool insert_text(LineRecord* r, std::uint32_t at, std::string_view bytes);
    // Removes `count` bytes of the line's text (never its line end) from byte `at`.
    bool remove_text(LineRecord* r, std::uint32_t at, std::uint32_t count);
    // Replaces `count` bytes of the line's text from byte `at` by `bytes` (the same rules as
    // insert_text); bytes of the same length are written over in place.
    bool replace_text(LineRecord* r, std::uint32_t at, std::uint32_t count, std::string_view bytes);
    // Breaks the line at byte `at` (clamped to the text) with the document's line end; the rest
    // becomes a new record after r, which is returned. An empty document's line becomes just
    // the line end, and the new record an empty line after it. A block whose text passes
    // kSplitAfterNewLine is split after the new record.
    LineRecord* split_line(LineRecord* r, std::uint32_t at);
    // Appends the next line to r, removing r's line end; the next line's record goes. False at
    // the last line. A next line in a following block moves into r's block first.
    bool join_lines(LineRecord* r);
    // Moves the text after r's line into a new block linked after r's block; the records that
    // follow r in its block move with it. `into`, when given, is that new block (empty, large
    // enough; taken over in every case). False when nothing follows (nothing to split) or
    // memory runs out.
    bool split_block_after(LineRecord* r, TextBlock* into = nullptr);

    // The byte-to-cell checkpoints of a cached line's text (without its line end) under
    // `rules`, kept for one line at a time (the caret's, as the editor asks): the primitive
    // edits tell it where the text changed, so an edit costs a rebuild from that byte only.
    const CellIndex& cell_index(const LineRecord* r, const CellRules& rules);

    // Verifies the cache against the blocks: order, offsets, copies, counts, top and current.
    bool check(std::string* why = nullptr) const;
    // Document::debug_dump plus the cached records.
    std::string debug_dump() const;

  private:
    explicit EditView(std::shared_ptr<Document> doc);
    struct Chain {
        LineRecord* first = nullptr;
        LineRecord* last = nullptr;
        std::uint32_t count = 0;
    };
    bool build_chain(TextBlock* b, TrimEnd end, const LineRecord* keep, Chain& out);
    LineRecord* new_record(TextBlock* b, std::uint32_t offset, TrimEnd end, const LineRecord* keep);
    bool make_copy(LineRecord* r, const LineRecord* keep);
    void trim(TrimEnd end, bool forced, const LineRecord* keep);
    void free_record(LineRecord* r);
    void free_chain(LineRecord* first);
    void unlink_record(LineRecord* r);
    void link_record_after(LineRecord* at, LineRecord* r);
    bool comes_after(const LineRecord* a, const LineRecord* b) const; // b lies after a
    bool make_room(LineRecord* r, std::uint32_t extra);
    bool rebuild_group(LineRecord* first, LineRecord* last);
    // Rebuilds the cache round `target` (and the block before it); top and current its first
    // line. False when the block is not in the document or memory runs out.
    bool jump_to_block(TextBlock* target);
    bool full_rebuild();

    // The line whose text changed from byte `at` on (an edit by a primitive), to its end.
    void cells_changed(const LineRecord* r, std::uint32_t at) {
        if (r != cells_.line) return;
        if (at < cells_.dirty_from) cells_.dirty_from = at;
        cells_.tail_known = false;
    }
    // The line whose `removed` bytes at `at` became `inserted` bytes, the rest unchanged.
    void cells_edited(const LineRecord* r, std::uint32_t at, std::uint32_t removed,
                      std::uint32_t inserted);
    void forget_cells() { cells_.line = nullptr; }
    struct CellCache {
        const LineRecord* line = nullptr; // none: nothing kept
        const char* text = nullptr;       // the copy it was built on
        std::uint32_t length = 0;
        CellRules rules;
        std::uint32_t dirty_from = UINT32_MAX; // the first byte changed since, if any
        // When known, the bytes from dirty_end on (in today's text) are the bytes the index
        // was built on from dirty_end - delta on.
        bool tail_known = false;
        std::uint32_t dirty_end = 0;
        std::int64_t delta = 0;
        CellIndex index;
    };

    std::shared_ptr<Document> doc_;
    CellCache cells_;
    LineRecord* top_ = nullptr;
    LineRecord* current_ = nullptr;
    std::uint32_t top_number_ = 1;
    std::uint32_t current_number_ = 1;
    int column_ = 1;
    int first_column_ = 0;
    LineRecord* head_ = nullptr;     // first cached record
    LineRecord* tail_ = nullptr;     // last cached record
    std::uint32_t cached_lines_ = 0; // records from head_ to tail_
    bool stale_ = false;
    std::uint64_t seen_revision_ = 0; // the document's structure revision the cache was built on
};

} // namespace vx::core
