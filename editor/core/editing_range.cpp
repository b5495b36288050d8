// Ranges of text by line and column: finding them in the blocks, copying, erasing and
// inserting text of any size across blocks.
#include "editor/core/editing.h"

#include "editor/core/block_builder.h"
#include "editor/core/core_texts.h"
#include "platform/host/host.h"

#include <algorithm>
#include <vector>

namespace vx::core {

namespace {

// Length of the line at off including its line end; an empty block has a line of length 0.
std::uint32_t line_len(const TextBlock* b, std::uint32_t off, const LineEnd& le) {
    if (b->used == 0) return 0;
    return static_cast<std::uint32_t>(line_length_at(b->memory, b->used, off, le));
}

} // namespace

// Turns a line and byte column into a place in the blocks. Both are clamped to what exists, so
// callers compare the returned line with the one asked for to learn whether it is there. The
// result holds only until the blocks change.
Editor::LinePos Editor::locate(std::uint32_t line, std::uint32_t column) {
    sync_view();
    const LineEnd& le = view_.line_end();
    if (line < 1) line = 1;
    if (column < 1) column = 1;
    // The cursor's block is wholly cached: its first record gives the block's first line.
    LineRecord* r = view_.current_line();
    std::uint32_t first = view_.current_line_number();
    while (r->prev && r->prev->block == r->block) {
        r = r->prev;
        --first;
    }
    TextBlock* b = r->block;
    // Going back, the first line drops by the count of each block passed: from 101 over a block of
    // 40 lines to 61.
    while (line < first && b->prev) {
        b = b->prev;
        first -= static_cast<std::uint32_t>(block_line_count(*b, le));
    }
    for (;;) {
        auto cnt = static_cast<std::uint32_t>(std::max<std::size_t>(1, block_line_count(*b, le)));
        if (line < first + cnt || !b->next) break;
        first += cnt;
        b = b->next;
    }
    LinePos p;
    p.block = b;
    p.block_first = first;
    std::uint32_t off = 0, l = first;
    while (l < line) {
        std::uint32_t len = line_len(b, off, le);
        // The block's last line is reached; a line number beyond it stays here.
        if (off + len >= b->used) break;
        off += len;
        ++l;
    }
    std::uint32_t len = line_len(b, off, le);
    auto v = static_cast<std::uint32_t>(visible_length(std::string_view(b->memory + off, len), le));
    p.line = l;
    // Column v + 1 is the place just before the line end. UINT32_MAX on a line of 10 visible bytes
    // gives column 11, which is how callers ask for the end of a line.
    p.column = std::min(column, v + 1);
    p.line_offset = off;
    p.offset = off + p.column - 1;
    p.cell_column = static_cast<std::uint32_t>(
        cell_of_byte(std::string_view(b->memory + off, v), p.column - 1, rules()) + 1);
    return p;
}

// Like locate, but the column counts cells on the screen. A cell inside a wide unit goes to the
// unit's start: with tab size 8 and a leading tab, cell column 5 gives byte column 1, and cell
// column 9 gives byte column 2.
Editor::LinePos Editor::locate_cell(std::uint32_t line, std::uint32_t cell_column) {
    LinePos p = locate(line, 1);
    const LineEnd& le = view_.line_end();
    std::string_view text;
    if (p.block->used > 0) {
        std::uint32_t len = line_len(p.block, p.line_offset, le);
        std::string_view whole(p.block->memory + p.line_offset, len);
        text = whole.substr(0, visible_length(whole, le));
    }
    CellPos at = byte_of_cell(text, cell_column < 1 ? 0 : cell_column - 1u, rules(), Snap::Before);
    if (at.byte > text.size()) { // past the text: its end
        at.byte = static_cast<std::uint32_t>(text.size());
        at.cell = line_cells(text, rules());
    }
    p.column = at.byte + 1;
    p.cell_column = static_cast<std::uint32_t>(at.cell + 1);
    p.offset = p.line_offset + at.byte;
    return p;
}

// Must be called before the erase, as it copies the text between the two places. Its columns are
// byte columns, not cells.
UndoRecord Editor::deletion_of(const LinePos& s, const LinePos& e) const {
    UndoRecord rec;
    rec.kind = UndoKind::DeleteStream;
    rec.first_line = s.line;
    rec.first_column = s.column;
    rec.second_line = e.line;
    rec.second_column = e.column;
    rec.text = range_text(s, e);
    return rec;
}

std::string Editor::range_text(const LinePos& s, const LinePos& e) const {
    std::size_t size = 0;
    // The size is summed first so that the string is allocated once, however many blocks the range
    // spans.
    each_piece(s, e, [&](std::string_view piece) { size += piece.size(); });
    std::string out;
    out.reserve(size);
    each_piece(s, e, [&](std::string_view piece) { out.append(piece); });
    return out;
}

// Rebuilds the view's line records from block b, whose first line is b_first, and puts the cursor
// and the top line back. If that fails, it counts from the start of the document instead.
void Editor::place_after_rebuild(TextBlock* b, std::uint32_t b_first, std::uint32_t line,
                                 std::uint32_t column, std::uint32_t row) {
    if (!view_.rebuild_from(b, b_first)) {
        view_.reset_to_start();
        b_first = 1;
    }
    if (line > b_first) view_.move_current(static_cast<std::int64_t>(line - b_first));
    view_.set_column(column); // clamped to 1 … kMaxColumn
    view_.set_top(line > row ? line - row : 1);
}

// Erases between two places and joins the lines at the ends. Whatever can fail is done before any
// text moves, so a false result leaves the text unchanged.
bool Editor::erase_range(const LinePos& s, const LinePos& e) {
    Document& doc = view_.document();
    const LineEnd& le = view_.line_end();
    std::uint32_t row = view_.current_line_number() >= view_.top_line_number()
                            ? view_.current_line_number() - view_.top_line_number()
                            : 0;
    // An empty or reversed range within one block is a success with nothing done.
    if (s.block == e.block && e.offset <= s.offset) return true;
    TextBlock* kept = s.block;
    if (s.block == e.block) {
        block_erase(*s.block, s.offset, e.offset - s.offset);
    } else {
        TextBlock* b1 = s.block;
        TextBlock* bk = e.block;
        // The line that the erase joins: the start's line up to the start, and the end's
        // line from the end through its line end.
        std::uint32_t head = s.offset - s.line_offset;
        std::uint32_t tail = line_len(bk, e.offset, le);
        // The sum is 64-bit so that it cannot wrap before it is compared with the limit.
        if (std::uint64_t{head} + tail > kMaxLineLength + le.length) return false;
        // The head moves to the end block's front, or the tail back to the start block's end;
        // a joined line too long to share a block gets a block of its own between them.
        bool into_end = false;
        TextBlock* own = nullptr;
        // With no head, the erase starts at a line's beginning and the rest of the end block can
        // stay where it is.
        if (head > 0) {
            // What the end block will hold: 5000 bytes used, an end offset of 1200 and a head of
            // 300 need 4100. The room asked for is never below what is used now, because the block
            // is still full at this point.
            std::uint32_t end_need = bk->used - e.offset + head;
            std::uint32_t start_need = s.offset + tail;
            if (end_need < kMaxBlockText && grow_block(*bk, std::max(bk->used, end_need))) {
                into_end = true;
            } else if (!(start_need < kMaxBlockText &&
                         grow_block(*b1, std::max(b1->used, start_need)))) {
                std::string joined(b1->memory + s.line_offset, head);
                joined.append(bk->memory + e.offset, tail);
                own = new_block_with(joined);
                if (!own) return false;
            }
        }
        // A copy, because the start block is cut back before the head is inserted into the end
        // block.
        std::string head_bytes(b1->memory + s.line_offset, head);
        for (TextBlock* b = b1->next; b && b != bk;) {
            // The next block is read before this one is removed.
            TextBlock* n = b->next;
            doc.remove_block(b);
            b = n;
        }
        if (head == 0) {
            block_truncate(*b1, s.offset);
            block_erase(*bk, 0, e.offset);
        } else if (own) {
            block_truncate(*b1, s.line_offset);
            // The tail is already part of the joined line, so it leaves the end block along with
            // the erased text.
            block_erase(*bk, 0, e.offset + tail);
            doc.link_after(b1, own);
        } else if (into_end) {
            block_truncate(*b1, s.line_offset);
            block_erase(*bk, 0, e.offset);
            block_insert(*bk, 0, head_bytes); // room was made above
        } else {
            block_truncate(*b1, s.offset);
            block_insert(*b1, b1->used, std::string_view(bk->memory + e.offset, tail));
            block_erase(*bk, 0, e.offset + tail);
        }
        // A block left without text is dropped. If that is the start block, the block after it
        // begins at the same line number, so s.block_first still fits.
        if (bk->used == 0) doc.remove_block(bk);
        if (b1->used == 0) {
            kept = b1->next;
            doc.remove_block(b1);
        }
    }
    doc.bump_structure();
    doc.note_change(&view_);
    place_after_rebuild(kept, s.block_first, s.line, s.cell_column, row);
    return true;
}

bool Editor::insert_raw(const LinePos& p, std::string_view text) {
    return insert_pieces(p, text.size(), [text](const auto& put) { return put(text); });
}

// Inserts text that arrives in pieces. size must be the sum of the pieces, as it alone decides
// whether they are gathered or streamed. On failure the document's text is as before.
bool Editor::insert_pieces(const LinePos& p, std::size_t size, const PieceSource& source) {
    Document& doc = view_.document();
    const LineEnd& le = view_.line_end();
    std::uint32_t row = view_.current_line_number() >= view_.top_line_number()
                            ? view_.current_line_number() - view_.top_line_number()
                            : 0;
    TextBlock* b = p.block;
    // The empty document first becomes one empty line, before which the text goes.
    bool bare = b->used == 0;
    TextBlock* first = b;
    if (size == 0) return true;
    // A short text is gathered first; a large one goes into the new blocks as it comes.
    std::string text;
    if (size < 4096) {
        text.reserve(size);
        source([&](std::string_view piece) {
            text.append(piece);
            return true;
        });
    }
    // A long line's block holds it alone: a short text without a line end goes straight in.
    const bool short_text =
        size < 4096 &&
        (b->used + size < kSplitAfterPaste ||
         (b->used >= kMaxBlockText && text.find(le.first()) == std::string_view::npos));
    if (!bare && short_text) {
        // The sum spans from the line's start to the block's end plus the new text, so it is at
        // least as long as the line the text lands in.
        if (p.offset - p.line_offset + std::uint64_t{size} + (b->used - p.offset) >
            kMaxLineLength + le.length)
            return false;
        if (!block_insert(*b, p.offset, text)) return false;
    } else {
        // The line's head, the text and the rest of the block are cut into new blocks of
        // whole lines as loading does (a longer line gets its own block), as the text comes:
        // a large paste is never gathered into one more copy first.
        BlockBuilder built(le, kLoadBlockText);
        auto add = [&](std::string_view piece) {
            return built.append(piece) == BlockBuilder::Status::Ok;
        };
        // These views point into the old block, which must stay untouched until the builder has
        // taken them in.
        const std::string_view head(b->memory + p.line_offset, p.offset - p.line_offset);
        const std::string_view rest =
            bare ? le.view() : std::string_view(b->memory + p.offset, b->used - p.offset);
        // The order gives the final text: head, inserted text, rest. Stopping here costs only the
        // new blocks, as none is linked yet.
        if (!add(head) || !(size < 4096 ? add(text) : source(add)) || !add(rest)) return false;
        if (built.finish() != BlockBuilder::Status::Ok || !built.first()) return false;
        TextBlock* made = built.release();
        // The head and the rest now live in the new blocks; the old one keeps just the lines
        // before.
        block_truncate(*b, p.line_offset);
        TextBlock* at_block = b;
        while (made) {
            // Read before linking, which puts the block into the document's chain.
            TextBlock* n = made->next;
            doc.link_after(at_block, made);
            at_block = made;
            made = n;
        }
        // The insertion was in the block's first line, so nothing is left in it and the first new
        // block takes over its line number.
        if (b->used == 0) {
            first = b->next;
            doc.remove_block(b);
        }
    }
    doc.bump_structure();
    doc.note_change(&view_);
    place_after_rebuild(first, p.block_first, p.line, p.cell_column, row);
    return true;
}

void Editor::advance_past(std::uint32_t& line, std::uint32_t& column, std::string_view text) const {
    const LineEnd& le = view_.line_end();
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t len = line_length_at(text.data(), text.size(), at, le);
        std::size_t v = visible_length(text.substr(at, len), le);
        if (v < len) {
            ++line;
            column = 1;
        } else {
            column += static_cast<std::uint32_t>(len);
        }
        at += len;
    }
}

// The last line's own line end is left out, which matches the range replace_lines erases, so the
// text can be put back through it.
std::string Editor::lines_text(std::uint32_t first, std::uint32_t last) {
    LinePos s = locate(first, 1);
    LinePos e = locate(last, UINT32_MAX);
    return range_text(s, e);
}

bool Editor::replace_lines(std::uint32_t first, std::uint32_t last, std::string_view text) {
    LinePos s = locate(first, 1);
    LinePos e = locate(last, UINT32_MAX);
    if (!erase_range(s, e)) return false;
    // The place is looked up again because the erase has changed the blocks that s pointed into.
    return insert_raw(locate(first, 1), text);
}

// A document that holds a single line end and nothing else becomes truly empty, and the view
// starts over.
void Editor::empty_if_bare_line_end() {
    Document& doc = view_.document();
    TextBlock* b = doc.first_block();
    if (b->next || b->text() != view_.line_end().view()) return;
    if (!doc.replace_chain(nullptr)) return;
    doc.note_change(&view_);
    view_.reset_to_start();
}

void Editor::after_bulk_change() {
    Document& doc = view_.document();
    // Lines are recounted before the check looks at the document. A failed check brings up a
    // message, and the repaint still follows.
    doc.count_lines();
    if (!doc.check()) {
        host().message_box(texts::kDebugAlertText, texts::kDebugAlertCaption,
                           box::Ok | box::IconError);
    }
    host().repaint(&view_);
}

} // namespace vx::core
