// The line cache of a view and the primitive edits made through it.
#include "editor/core/edit_view.h"

#include "editor/core/colour_request.h"
#include "editor/core/document_undo.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vx::core {
namespace {

// Gives one view a linked chain of line records, each with its own copy of a line, covering
// consecutive whole blocks of the shared document. next_line and prev_line grow the chain block by
// block, and trim drops blocks from its ends. The primitive edits change block and copy together,
// correct the offsets behind the change and notify the document. A stale view refuses these edits
// and reads nothing past its cache until refresh compares or rebuilds its records. top_ and
// current_ point into the chain, and one cell index is kept for a single line.
char* alloc_copy(std::uint32_t length) {
    return static_cast<char*>(std::malloc(line_copy_capacity(length)));
}

// Installs `buf` (from alloc_copy) as r's copy of the block's bytes at r's offset.
void install_copy(LineRecord* r, char* buf, std::uint32_t length) {
    // Reads from the block, so the record's block and offset must be set and the block already
    // edited. The record owns buf from here on, and length counts the line end.
    std::memcpy(buf, r->block->memory + r->offset, length);
    buf[length] = 0;
    std::free(r->text);
    r->text = buf;
    r->length = length;
    r->capacity = line_copy_capacity(length);
}

// Makes r's copy able to hold `length` bytes and its NUL, keeping its bytes; false, the copy
// unchanged, when memory runs out.
bool reserve_copy(LineRecord* r, std::uint32_t length) {
    // Strictly less, because one byte beyond the line is needed for the NUL.
    if (r->text && length < r->capacity) return true;
    std::uint32_t cap = line_copy_growth(length);
    auto* m = static_cast<char*>(std::realloc(r->text, cap));
    if (!m) return false;
    // A first allocation holds no defined bytes, so it is made an empty string.
    if (!r->text) m[0] = 0;
    r->text = m;
    r->capacity = cap;
    return true;
}

// After an edit of r's line in its block from byte `from` of the line, the copy takes the
// block's bytes from there to the line's new `length` (room reserved before).
void resync_copy(LineRecord* r, std::uint32_t from, std::uint32_t length) {
    // When the end of the text was cut off there is nothing to copy, and only the NUL moves.
    if (length > from)
        std::memcpy(r->text + from, r->block->memory + r->offset + from, length - from);
    r->text[length] = 0;
    r->length = length;
    // A long line cut short gives back most of its room.
    if (r->capacity > (1u << 16) && r->capacity / 4 > length) {
        // Reached above 65536 bytes of room when the line needs less than a quarter of it: a copy
        // with room for 100000 shrinks once the line is below 25000. If realloc fails, the larger
        // copy stays valid.
        std::uint32_t cap = line_copy_capacity(length);
        if (auto* m = static_cast<char*>(std::realloc(r->text, cap))) {
            r->text = m;
            r->capacity = cap;
        }
    }
}

// The record is the only line of its block.
bool alone(const LineRecord* r) {
    return r->offset == 0 && r->length == r->block->used;
}

// A NUL would end the copy early, and the first byte of a line end could start a line that has no
// record. Inserted text may therefore hold neither, and new lines come from split_line.
bool has_forbidden_byte(std::string_view bytes, char first) {
    return bytes.find('\0') != std::string_view::npos ||
           bytes.find(first) != std::string_view::npos;
}

} // namespace

EditView::EditView(std::shared_ptr<Document> doc) : doc_(std::move(doc)) {}

std::unique_ptr<EditView> EditView::create(std::shared_ptr<Document> doc, bool insert_mode) {
    if (!doc) return nullptr;
    std::unique_ptr<EditView> v(new (std::nothrow) EditView(doc));
    if (!v) return nullptr;
    v->set_insert_mode(insert_mode);
    // Registered before the first build. If that build fails, the view's destructor runs and takes
    // it off the document's list again.
    doc->views_.push_back(v.get());
    if (!v->reset_to_start()) return nullptr;
    return v;
}

EditView::~EditView() {
    discard_cache();
    auto& vs = doc_->views_;
    vs.erase(std::remove(vs.begin(), vs.end(), this), vs.end());
}

// ---------------------------------------------------------------- records

void EditView::free_record(LineRecord* r) {
    // The cell cache knows its line by the record's address. Forgotten here, it cannot mistake a
    // later record at the same address for this one.
    if (r == cells_.line) forget_cells();
    std::free(r->text);
    delete r;
}

void EditView::free_chain(LineRecord* first) {
    while (first) {
        LineRecord* n = first->next;
        free_record(first);
        first = n;
    }
}

// The record is neither freed nor replaced as top_ or current_: the caller moves those off it
// first, as join_lines does.
void EditView::unlink_record(LineRecord* r) {
    if (r->prev)
        r->prev->next = r->next;
    else
        head_ = r->next;
    if (r->next)
        r->next->prev = r->prev;
    else
        tail_ = r->prev;
    r->prev = r->next = nullptr;
    --cached_lines_;
}

void EditView::link_record_after(LineRecord* at, LineRecord* r) {
    r->prev = at;
    r->next = at->next;
    if (at->next)
        at->next->prev = r;
    else
        tail_ = r;
    at->next = r;
    ++cached_lines_;
}

// False when both are the same record. The walk runs to the end of the cache when b is not behind
// a.
bool EditView::comes_after(const LineRecord* a, const LineRecord* b) const {
    for (const LineRecord* q = a->next; q; q = q->next)
        if (q == b) return true;
    return false;
}

// Drops the records of one whole end block, since the cache must hold a block's lines completely
// or not at all. Unless forced, it waits until kCacheTrimLines lines are cached. If the end block
// holds the top line, the current line or keep, nothing is freed.
void EditView::trim(TrimEnd end, bool forced, const LineRecord* keep) {
    if (!head_) return;
    if (!forced && cached_lines_ < kCacheTrimLines) return;
    LineRecord* e = end == TrimEnd::Head ? head_ : tail_;
    TextBlock* blk = e->block;
    if ((top_ && top_->block == blk) || (current_ && current_->block == blk) ||
        (keep && keep->block == blk))
        return;
    if (end == TrimEnd::Head) {
        while (head_ && head_->block == blk) {
            LineRecord* r = head_;
            head_ = r->next;
            free_record(r);
            --cached_lines_;
        }
        if (head_)
            head_->prev = nullptr;
        else
            tail_ = nullptr;
    } else {
        while (tail_ && tail_->block == blk) {
            LineRecord* r = tail_;
            tail_ = r->prev;
            free_record(r);
            --cached_lines_;
        }
        if (tail_)
            tail_->next = nullptr;
        else
            head_ = nullptr;
    }
}

// When memory runs out, the cache gives up its head block, then its tail block, with a new try
// after each. keep is a record the caller still holds, whose block must survive this.
bool EditView::make_copy(LineRecord* r, const LineRecord* keep) {
    TextBlock* b = r->block;
    auto len =
        static_cast<std::uint32_t>(line_length_at(b->memory, b->used, r->offset, line_end()));
    char* buf = alloc_copy(len);
    if (!buf) {
        trim(TrimEnd::Head, true, keep);
        buf = alloc_copy(len);
    }
    if (!buf) {
        trim(TrimEnd::Tail, true, keep);
        buf = alloc_copy(len);
    }
    if (!buf) return false;
    install_copy(r, buf, len);
    return true;
}

LineRecord* EditView::new_record(TextBlock* b, std::uint32_t offset, TrimEnd end,
                                 const LineRecord* keep) {
    auto* r = new (std::nothrow) LineRecord;
    if (!r) {
        trim(end, true, keep);
        r = new (std::nothrow) LineRecord;
        if (!r) return nullptr;
    }
    r->block = b;
    r->offset = offset;
    // A block without text gets a record with no copy. A null text thus marks the single line of
    // an empty document, which the edits treat apart.
    if (b->used > 0 && !make_copy(r, keep)) {
        delete r;
        return nullptr;
    }
    return r;
}

// Builds a chain that is not yet linked into the cache. Lengths include the line end, so with "\n"
// a block "ab\ncd\n" gives records at offsets 0 and 3. The loop runs at least once, which gives an
// empty block its one record. On failure out is empty, though cached blocks may have been trimmed.
bool EditView::build_chain(TextBlock* b, TrimEnd end, const LineRecord* keep, Chain& out) {
    trim(end, false, keep);
    out = {};
    std::uint32_t off = 0;
    do {
        LineRecord* r = new_record(b, off, end, keep);
        if (!r) {
            free_chain(out.first);
            out = {};
            return false;
        }
        if (out.last) {
            out.last->next = r;
            r->prev = out.last;
        } else {
            out.first = r;
        }
        out.last = r;
        ++out.count;
        off += r->length;
    } while (off < b->used);
    return true;
}

// ---------------------------------------------------------------- the cache

LineRecord* EditView::next_line(LineRecord* r) {
    // Null means the end of the text, a stale view or no memory. Growing the cache can trim other
    // blocks, so a record pointer held across this call survives only if it lies in the block of
    // r, top_ or current_.
    if (!r) return nullptr;
    if (r->next) return r->next;
    if (stale_) return nullptr; // its blocks may be gone: nothing past the cache until refreshed
    TextBlock* nb = r->block->next;
    if (!nb) return nullptr;
    Chain c;
    if (!build_chain(nb, TrimEnd::Head, r, c)) return nullptr;
    // r's block was kept from trimming, so the tail still exists and is the line the new block
    // follows.
    tail_->next = c.first;
    c.first->prev = tail_;
    tail_ = c.last;
    cached_lines_ += c.count;
    return c.first;
}

// The mirror of next_line: the cache grows at its head and is trimmed at its tail, with the same
// limit on which record pointers survive.
LineRecord* EditView::prev_line(LineRecord* r) {
    if (!r) return nullptr;
    if (r->prev) return r->prev;
    if (stale_) return nullptr;
    TextBlock* pb = r->block->prev;
    if (!pb) return nullptr;
    Chain c;
    if (!build_chain(pb, TrimEnd::Tail, r, c)) return nullptr;
    head_->prev = c.last;
    c.last->next = head_;
    head_ = c.first;
    cached_lines_ += c.count;
    return c.last;
}

// Returns a reference to the view's single cell cache, so asking for another line overwrites what
// an earlier reference shows.
const CellIndex& EditView::cell_index(const LineRecord* r, const CellRules& rules) {
    std::string_view text = r && r->text ? r->visible(line_end()) : std::string_view();
    CellCache& c = cells_;
    const bool same_rules = c.rules.tab_size == rules.tab_size && c.rules.utf8 == rules.utf8;
    if (c.line == r && same_rules && c.dirty_from == UINT32_MAX && c.text == text.data() &&
        c.length == text.size())
        return c.index;
    // The same line changed by the primitives: rebuilt from the first changed byte, up to
    // where the unchanged end meets its old checkpoints; else whole.
    const bool same_line = c.line == r && same_rules;
    // For the same line with no noted change this is UINT32_MAX, which means its text differs in a
    // way no edit reported. The build below then starts at 0.
    const std::uint32_t from = same_line ? c.dirty_from : 0;
    CellIndex::Unchanged tail;
    const bool moved =
        same_line && from != UINT32_MAX && c.tail_known && std::int64_t{c.dirty_end} - c.delta >= 0;
    // Gives the start of the unchanged end in the old text and in the new. After inserting 3 bytes
    // at 10, dirty_end is 13 and delta 3, so the end began at 10 and now begins at 13.
    if (moved)
        tail = {static_cast<std::uint32_t>(std::int64_t{c.dirty_end} - c.delta), c.dirty_end};
    c.index.build(text, rules, from == UINT32_MAX ? 0 : from, moved ? &tail : nullptr);
    c.line = r;
    c.text = text.data();
    c.length = static_cast<std::uint32_t>(text.size());
    c.rules = rules;
    c.dirty_from = UINT32_MAX;
    c.tail_known = false;
    return c.index;
}

// Adds up the edits made to the indexed line since its index was built, so that cell_index can do
// one partial rebuild for them all. Edits to other lines are ignored.
void EditView::cells_edited(const LineRecord* r, std::uint32_t at, std::uint32_t removed,
                            std::uint32_t inserted) {
    CellCache& c = cells_;
    if (r != c.line) return;
    if (c.dirty_from == UINT32_MAX) { // the first change since the index was built
        c.dirty_from = at;
        c.tail_known = true;
        c.dirty_end = at + inserted;
        // Replacing 2 bytes at 10 by 5 gives dirty_end 15 and delta 3: old byte 12 is where the
        // unchanged end began.
        c.delta = std::int64_t{inserted} - removed;
        return;
    }
    if (at < c.dirty_from) c.dirty_from = at;
    if (!c.tail_known) return;
    // The changed span grows to cover this change; what lies after both is still unchanged.
    std::int64_t end = c.dirty_end;
    // A change wholly before the end shifts it, and one reaching past it sets it anew. With
    // dirty_end 15 and delta 3, removing 4 bytes at 2 gives 11 and -1, which still leads back to
    // old byte 12.
    if (end > at)
        end = end >= std::int64_t{at} + removed ? end - removed + inserted : at + inserted;
    c.dirty_end =
        static_cast<std::uint32_t>(std::max<std::int64_t>(end, std::int64_t{at} + inserted));
    c.delta += std::int64_t{inserted} - removed;
}

void EditView::discard_cache() {
    forget_cells();
    free_chain(head_);
    head_ = tail_ = nullptr;
    top_ = current_ = nullptr;
    cached_lines_ = 0;
}

// The old records go before the new ones are built, so a failure leaves the cache empty with head_
// null. walk_to tests for that. On success the top and the cursor both stand on the block's first
// line.
bool EditView::rebuild_from(TextBlock* b, std::uint32_t first_line_number) {
    discard_cache();
    Chain c;
    if (!build_chain(b, TrimEnd::Head, nullptr, c)) return false;
    head_ = c.first;
    tail_ = c.last;
    cached_lines_ = c.count;
    top_ = current_ = head_;
    top_number_ = current_number_ = first_line_number;
    // The revision the records were built from: refresh compares it to learn whether their block
    // pointers still hold.
    seen_revision_ = doc_->structure_revision();
    stale_ = false;
    return true;
}

bool EditView::reset_to_start() {
    column_ = 1;
    first_column_ = 0;
    return rebuild_from(doc_->first_block(), 1);
}

// Reads the line again from the block at r's offset. The offsets of the records behind it are left
// to the caller.
bool EditView::refresh_line(LineRecord* r) {
    cells_changed(r, 0);
    if (r->block->used == 0) {
        std::free(r->text);
        r->text = nullptr;
        r->length = r->capacity = 0;
        return true;
    }
    TextBlock* b = r->block;
    auto len =
        static_cast<std::uint32_t>(line_length_at(b->memory, b->used, r->offset, line_end()));
    char* buf = alloc_copy(len);
    // The old copy is still in place here, since install_copy frees it only once the new one is
    // filled.
    if (!buf) return false;
    install_copy(r, buf, len);
    return true;
}

// Computes each offset from the record before it, so r's length must already be the new one. Stops
// at the next block, whose offsets count from its own start.
void EditView::fix_offsets_after(LineRecord* r) {
    for (LineRecord *p = r, *q = r->next; q && q->block == r->block; p = q, q = q->next)
        q->offset = p->offset + p->length;
}

bool EditView::locate_line(std::uint32_t n) {
    if (n == 0) n = 1;
    std::uint64_t before = 0;
    TextBlock* b = doc_->first_block();
    for (;;) {
        std::size_t cnt = block_line_count(*b, line_end());
        if (before + cnt >= n || !b->next) break;
        before += cnt;
        b = b->next;
    }
    if (!rebuild_from(b, static_cast<std::uint32_t>(before + 1))) return false;
    while (current_number_ < n) {
        LineRecord* nx = next_line(current_);
        if (!nx) break;
        // The top moves along with the cursor, so blocks passed on the way are free to be trimmed.
        top_ = current_ = nx;
        top_number_ = ++current_number_;
    }
    return true;
}

// Stops without notice at either end of the text. The top line is not moved, so the caller has to
// see that the cursor stays in the window.
void EditView::move_current(std::int64_t delta) {
    for (; delta > 0; --delta) {
        LineRecord* nx = next_line(current_);
        if (!nx) break;
        current_ = nx;
        ++current_number_;
    }
    for (; delta < 0; ++delta) {
        LineRecord* pv = prev_line(current_);
        if (!pv) break;
        current_ = pv;
        --current_number_;
    }
    doc_->raise_line_count(current_number_);
}

bool EditView::cursor_down() {
    LineRecord* nx = next_line(current_);
    if (!nx) return false;
    current_ = nx;
    ++current_number_;
    return true;
}

bool EditView::cursor_up() {
    LineRecord* pv = prev_line(current_);
    if (!pv) return false;
    current_ = pv;
    --current_number_;
    return true;
}

bool EditView::top_down() {
    LineRecord* nx = next_line(top_);
    if (!nx) return false;
    top_ = nx;
    ++top_number_;
    return true;
}

bool EditView::top_up() {
    LineRecord* pv = prev_line(top_);
    if (!pv) return false;
    top_ = pv;
    --top_number_;
    return true;
}

namespace {

// A position between two lines belongs to the lower one. With two lines of 3 bytes in a block,
// offset 3 is in the second, and so is 6, the end of the block's text.
bool holds(const LineRecord* r, TextPos p) {
    if (r->block != p.block || p.offset < r->offset) return false;
    std::uint32_t end = r->offset + r->length;
    // The end of a block's text belongs to its last line.
    return p.offset < end || (p.offset == end && (!r->next || r->next->block != r->block));
}

// p lies before the line r in text order. The chain is walked both ways from r's block at
// once, so the cost is the distance between the two.
bool before(const LineRecord* r, TextPos p) {
    if (r->block == p.block) return p.offset < r->offset;
    const TextBlock* ahead = r->block->next;
    const TextBlock* back = r->block->prev;
    while (ahead || back) {
        if (ahead == p.block) return false;
        if (back == p.block) return true;
        if (ahead) ahead = ahead->next;
        if (back) back = back->prev;
    }
    return false;
}

} // namespace

// The line number is 1 plus the lines of the blocks before: 10 and 20 lines ahead of the target
// give 31. A target outside the document returns false with the cache untouched, while a failed
// rebuild leaves it empty.
bool EditView::jump_to_block(TextBlock* target) {
    std::uint64_t first = 1;
    TextBlock* b = doc_->first_block();
    for (; b && b != target; b = b->next)
        first += block_line_count(*b, line_end());
    if (!b || first > UINT32_MAX) return false;
    if (!rebuild_from(b, static_cast<std::uint32_t>(first))) return false;
    // The block before comes too, so that lines above a match near the block's start can
    // stand above it in the window.
    if (b->prev) prev_line(head_);
    return true;
}

// Near positions move the cursor alone. A far one also puts the top on the first line of the
// target's block, so the caller may have to place the top again.
bool EditView::walk_to(TextPos pos) {
    ensure_fresh();
    LineRecord* r = current_;
    if (!r || !pos.block) return false;
    // Beyond the neighbouring blocks: straight there, with the number from the blocks' counts,
    // instead of a record for every line passed over.
    if (pos.block != r->block && pos.block != r->block->next && pos.block != r->block->prev) {
        const std::uint32_t top_no = top_number_, cur_no = current_number_;
        if (!jump_to_block(pos.block)) {
            // Not in the document (or no memory): the cursor stays where it stood.
            if (!head_) rebuild_at(top_no, cur_no);
            return false;
        }
        r = current_; // the block's first line
    }
    std::uint32_t n = current_number_;
    bool back = before(r, pos);
    // r and n are local until the line is found, so a walk that fails leaves the cursor where it
    // was. It also keeps the cursor's block from being trimmed meanwhile.
    while (r && !holds(r, pos)) {
        r = back ? prev_line(r) : next_line(r);
        n = back ? n - 1 : n + 1;
    }
    if (!r) return false;
    current_ = r;
    current_number_ = n;
    return true;
}

void EditView::place_top_above(std::uint32_t lines) {
    top_to_cursor();
    // Follows cached records only and loads nothing, so the top may end up fewer lines above the
    // cursor than asked. jump_to_block brings in the preceding block for this.
    for (std::uint32_t k = 0; k < lines && top_->prev; ++k) {
        top_ = top_->prev;
        --top_number_;
    }
}

// Steps from the present top, so the cost grows with the distance. At the end of the text, or when
// memory runs out, the top stays at the last line reached.
void EditView::set_top(std::uint32_t n) {
    while (top_number_ < n) {
        LineRecord* nx = next_line(top_);
        if (!nx) break;
        top_ = nx;
        ++top_number_;
    }
    while (top_number_ > n && top_number_ > 1) {
        LineRecord* pv = prev_line(top_);
        if (!pv) break;
        top_ = pv;
        --top_number_;
    }
}

// ---------------------------------------------------------------- stale views

bool EditView::full_rebuild() {
    return rebuild_at(top_number_, current_number_);
}

// Places the cursor first and then the top by its distance from it. With top 40 and cursor 50 in a
// text now 30 lines long, the cursor lands on 30 and the top on 20.
bool EditView::rebuild_at(std::uint32_t top_no, std::uint32_t cur_no) {
    if (!locate_line(cur_no)) return false;
    if (top_no <= cur_no) {
        std::uint32_t back = cur_no - top_no;
        for (; back > 0; --back) {
            LineRecord* pv = prev_line(top_);
            if (!pv) break;
            top_ = pv;
            --top_number_;
        }
    } else {
        set_top(top_no);
    }
    return true;
}

bool EditView::rebuild_group(LineRecord* first, LineRecord* last) {
    TextBlock* b = first->block;
    // Kept as positions in the group, because the records top_ and current_ point to are about to
    // be freed.
    int top_index = -1, cur_index = -1, i = 0;
    for (LineRecord* q = first;; q = q->next, ++i) {
        if (q == top_) top_index = i;
        if (q == current_) cur_index = i;
        if (q == last) break;
    }
    Chain c;
    // Built without trimming: the group is replaced in place.
    std::uint32_t off = 0;
    do {
        // first is passed as keep, so trimming for memory cannot free the group being replaced. On
        // failure the old group is still linked as it was.
        LineRecord* r = new_record(b, off, TrimEnd::Head, first);
        if (!r) {
            free_chain(c.first);
            return false;
        }
        if (c.last) {
            c.last->next = r;
            r->prev = c.last;
        } else {
            c.first = r;
        }
        c.last = r;
        ++c.count;
        off += r->length;
    } while (off < b->used);
    std::uint32_t old_count = 0;
    for (LineRecord* q = first;; q = q->next) {
        ++old_count;
        if (q == last) break;
    }
    LineRecord* before = first->prev;
    LineRecord* after = last->next;
    // Cuts the group off from what follows, so that free_chain stops at its last record.
    last->next = nullptr;
    free_chain(first);
    c.first->prev = before;
    c.last->next = after;
    if (before)
        before->next = c.first;
    else
        head_ = c.first;
    if (after)
        after->prev = c.last;
    else
        tail_ = c.last;
    cached_lines_ = cached_lines_ - old_count + c.count;
    // Gives the k-th new record, or the block's last when it has fewer now: position 7 in a block
    // that shrank to 5 lines gives the fifth.
    auto nth = [&](int k) {
        LineRecord* q = c.first;
        for (int j = 0; j < k && q->next && q->next->block == b; ++j)
            q = q->next;
        return q;
    };
    if (top_index >= 0) top_ = nth(top_index);
    if (cur_index >= 0) current_ = nth(cur_index);
    return true;
}

// Returns true when records were replaced, which tells the caller to repaint. Without a change in
// the block structure only the blocks whose text differs are built again, and the rest keep their
// records.
bool EditView::refresh() {
    stale_ = false;
    forget_cells();
    // After a structure change the records may name blocks that are gone, so they are not compared
    // but rebuilt by line number.
    if (!head_ || doc_->structure_revision() != seen_revision_) return full_rebuild();
    bool changed = false;
    LineRecord* r = head_;
    while (r) {
        TextBlock* b = r->block;
        LineRecord* first = r;
        LineRecord* last = r;
        std::uint32_t off = 0;
        bool same = true;
        for (; r && r->block == b; r = r->next) {
            last = r;
            // After the first difference the loop goes on only to find the group's last record.
            if (!same) continue;
            if (r->offset != off || off + r->length > b->used ||
                (r->length && std::memcmp(b->memory + off, r->text, r->length) != 0))
                same = false;
            off += r->length;
        }
        // Catches text added behind the last cached line, which the comparison of the records
        // cannot see.
        if (same && off != b->used) same = false;
        if (!same) {
            if (!rebuild_group(first, last)) return full_rebuild();
            changed = true;
        }
    }
    // Lines may have come or gone before the cached ones: the numbers are counted afresh
    // from the blocks, never carried over.
    top_number_ = doc_->line_number_of({top_->block, top_->offset});
    current_number_ = doc_->line_number_of({current_->block, current_->offset});
    return changed;
}

// ---------------------------------------------------------------- positions

TextPos EditView::pos_in(const LineRecord* r, std::uint32_t at) const {
    // A place past the text is pulled back to the line's visible end, so the position does not
    // fall inside or behind the line end.
    if (!r) return {};
    return {r->block, r->offset + std::min(at, r->visible_length(line_end()))};
}

// ---------------------------------------------------------------- primitive edits

bool EditView::split_block_after(LineRecord* r, TextBlock* into) {
    // Moves the text after r into a new block linked behind this one. into is taken over in each
    // case: used when large enough, else freed. False when r is the block's last line or memory
    // runs out.
    TextBlock* b = r->block;
    std::uint32_t split = r->offset + r->length;
    if (split >= b->used) {
        free_block(into);
        return false;
    }
    std::uint32_t rest = b->used - split;
    // The size must exceed rest, because a NUL follows the text.
    TextBlock* nb = into && into->size > rest ? into : new_block(rest + 1);
    if (nb != into) free_block(into);
    if (!nb) return false;
    std::memcpy(nb->memory, b->memory + split, rest);
    nb->memory[rest] = 0;
    nb->used = rest;
    block_truncate(*b, split);
    doc_->link_after(b, nb);
    // This view adopts the new revision because it corrects its own records just below. The other
    // views see a different one and rebuild.
    seen_revision_ = doc_->structure_revision();
    for (LineRecord* q = r->next; q && q->block == b; q = q->next) {
        // The same lines now count from the new block's start: with a split at 100, a record at
        // 130 moves to 30.
        q->block = nb;
        q->offset -= split;
    }
    doc_->mark_views_stale(this);
    return true;
}

// Tries the cheapest way first: room as it is, then moving the lines behind r out, then the lines
// before it. The results of the splits are not looked at, since the test after each decides. A
// split before r changes its block and offset.
bool EditView::make_room(LineRecord* r, std::uint32_t extra) {
    if (r->block->used + extra < kMaxBlockText) return true;
    split_block_after(r);
    if (r->block->used + extra < kMaxBlockText) return true;
    if (r->prev && r->prev->block == r->block) split_block_after(r->prev);
    if (r->block->used + extra < kMaxBlockText) return true;
    // A line this long grows in a block of its own.
    return alone(r) && r->block->used + extra <= kMaxLongBlockText;
}

bool EditView::insert_text(LineRecord* r, std::uint32_t at, std::string_view bytes) {
    if (stale_ || !r || has_forbidden_byte(bytes, line_end().first())) return false;
    const LineEnd& le = line_end();
    const std::uint32_t old_vis = r->text ? r->visible_length(le) : 0;
    // Computed in 64 bits so the sum cannot wrap. The larger of at and the present length counts,
    // as an insert past the end pads up to at.
    if (std::uint64_t{std::max(at, old_vis)} + bytes.size() > kMaxLineLength) return false;
    if (at == 0 && bytes.empty()) return true;
    if (!r->text) {
        // The empty document's line: the text becomes padding, the bytes and the line end.
        std::string s(at, ' ');
        s.append(bytes);
        s.append(le.view());
        // Allocated before the block is changed, so that running out of memory leaves the document
        // empty as it was.
        char* buf = alloc_copy(static_cast<std::uint32_t>(s.size()));
        if (!buf) return false;
        if (!block_insert(*r->block, 0, s)) {
            std::free(buf);
            return false;
        }
        install_copy(r, buf, static_cast<std::uint32_t>(s.size()));
        cells_changed(r, 0);
        note_colour_bytes(*doc_, bytes);
        doc_->note_change(this);
        return true;
    }
    std::uint32_t vis = r->visible_length(le);
    // An insert behind the line's end fills the gap with spaces: 3 bytes at 10 on a line of 4 add
    // 6 spaces and make it 13 long.
    std::uint32_t pad = at > vis ? at - vis : 0;
    auto total = static_cast<std::uint32_t>(pad + bytes.size());
    if (total == 0) return true;
    // Room in the block and in the copy is secured before the text changes. After the block has
    // taken the bytes, updating the copy needs no memory that could be refused.
    if (!make_room(r, total) || !reserve_copy(r, r->length + total)) return false;
    bool ok;
    const std::uint32_t from = std::min(at, vis);
    if (pad) {
        std::string ins(pad, ' ');
        ins.append(bytes);
        ok = block_insert(*r->block, r->offset + from, ins);
    } else {
        ok = block_insert(*r->block, r->offset + from, bytes);
    }
    if (!ok) return false;
    cells_edited(r, from, 0, total);
    // Sets the record's new length, which fix_offsets_after needs to place the lines behind it.
    resync_copy(r, from, r->length + total);
    fix_offsets_after(r);
    note_colour_bytes(*doc_, bytes);
    doc_->note_change(this);
    return true;
}

// For another length the new text goes in behind the old, which is then removed: "bc" in "abcd"
// replaced by "xyz" passes through "abcxyzd" to "axyzd". Unlike insert_text, it does not pad, so
// the range must lie within the visible line.
bool EditView::replace_text(LineRecord* r, std::uint32_t at, std::uint32_t count,
                            std::string_view bytes) {
    if (stale_ || !r || !r->text || has_forbidden_byte(bytes, line_end().first())) return false;
    std::uint32_t vis = r->visible_length(line_end());
    if (at > vis || count > vis - at) return false;
    if (count == bytes.size()) {
        if (count == 0) return true;
        // Written over in place, in the block and the copy.
        note_colour_bytes(*doc_, r->line().substr(at, count));
        note_colour_bytes(*doc_, bytes);
        std::memcpy(r->block->memory + r->offset + at, bytes.data(), count);
        touch_block(*r->block);
        std::memcpy(r->text + at, bytes.data(), count);
        cells_edited(r, at, count, count);
        doc_->note_change(this);
        return true;
    }
    // The new bytes go in after the old ones first, so that a block that cannot grow
    // leaves the line as it was.
    if (!insert_text(r, at + count, bytes)) return false;
    if (remove_text(r, at, count)) return true;
    remove_text(r, at + count, static_cast<std::uint32_t>(bytes.size())); // memory ran out
    return false;
}

// The count is clipped to the visible text, so the line end stays. Removing that is left to
// join_lines.
bool EditView::remove_text(LineRecord* r, std::uint32_t at, std::uint32_t count) {
    if (stale_ || !r) return false;
    if (count == 0) return true;
    std::uint32_t vis = r->visible_length(line_end());
    if (at >= vis) return false;
    count = std::min(count, vis - at);
    cells_edited(r, at, count, 0);
    // Noted before the erase, while the copy still holds the bytes that are going.
    note_colour_bytes(*doc_, r->line().substr(at, count));
    block_erase(*r->block, r->offset + at, count);
    resync_copy(r, at, r->length - count);
    fix_offsets_after(r);
    doc_->note_change(this);
    return true;
}

LineRecord* EditView::split_line(LineRecord* r, std::uint32_t at) {
    if (stale_ || !r) return nullptr;
    cells_changed(r, at);
    const LineEnd& le = line_end();
    // The empty document's line first gets a line end of its own, then the split adds another.
    // With "\n" the block ends up as "\n\n" and both records are 1 long.
    if (!r->text) {
        char* buf = alloc_copy(le.length);
        if (!buf) return nullptr;
        if (!block_insert(*r->block, 0, le.view())) {
            std::free(buf);
            return nullptr;
        }
        install_copy(r, buf, le.length);
    }
    std::uint32_t vis = r->visible_length(le);
    std::uint32_t pos = std::min(at, vis);
    if (!make_room(r, le.length)) return nullptr;
    // The lower part takes the old line end with it, and the upper gets a new one: "abcd\n" split
    // at 2 becomes "ab\n" and "cd\n", with a lower length of 3.
    const std::uint32_t lower_len = r->length - pos;
    // A long line's block holds it alone: the lower part gets a block of its own, made first
    // so that running out of memory changes nothing.
    TextBlock* lower_block = nullptr;
    if (r->block->used + le.length >= kMaxBlockText) {
        lower_block = new_block(lower_len + 1);
        if (!lower_block) return nullptr;
    }
    auto* nr = new (std::nothrow) LineRecord;
    char* lower = alloc_copy(lower_len);
    // The block insert stands last in the chain, so if any allocation before it fails the text has
    // not changed.
    if (!nr || !lower || !reserve_copy(r, pos + le.length) ||
        !block_insert(*r->block, r->offset + pos, le.view())) {
        delete nr;
        std::free(lower);
        free_block(lower_block);
        return nullptr;
    }
    // Asked before the new record is linked. A top or cursor on r itself stays with the upper part
    // and keeps its number, while those below move down by one.
    bool top_after = comes_after(r, top_), cur_after = comes_after(r, current_);
    resync_copy(r, pos, pos + le.length);
    nr->block = r->block;
    // r's length is already the shortened one, so this is where the lower part begins in the
    // block.
    nr->offset = r->offset + r->length;
    install_copy(nr, lower, lower_len);
    link_record_after(r, nr);
    fix_offsets_after(r);
    if (top_after) ++top_number_;
    if (cur_after) ++current_number_;
    if (lower_block)
        split_block_after(r, lower_block); // cannot fail: the block is there
    else if (nr->block->used > kSplitAfterNewLine)
        split_block_after(nr);
    doc_->note_change(this);
    return nr;
}

bool EditView::join_lines(LineRecord* r) {
    if (stale_ || !r || !r->text) return false;
    // May load the following block, so l can lie in another block than r.
    LineRecord* l = next_line(r);
    if (!l) return false;
    const LineEnd& le = line_end();
    const std::uint32_t vis = r->visible_length(le);
    if (std::uint64_t{vis} + l->visible_length(le) > kMaxLineLength) return false;
    // Counts l's line end but not r's: "ab\n" and "cd\n" give 2 + 3 = 5 for "abcd\n".
    const std::uint32_t joined = vis + l->length;
    TextBlock* rb = r->block;
    if (l->block != rb) {
        // The next line opens the following block: it moves to the end of r's block, which
        // is first split before r when the joined line is too long to share a block.
        if (rb->used - (r->length - vis) + l->length >= kMaxBlockText && !alone(r) &&
            !(r->prev && r->prev->block == rb && split_block_after(r->prev)))
            return false;
        // Grown ahead of time, so the insert below has its room before anything is taken from the
        // other block.
        if (!grow_block(*rb, rb->used + l->length)) return false;
    }
    if (!reserve_copy(r, joined)) return false;
    cells_changed(r, vis);
    // Settled while l is still in the chain, since the walk from l needs its links.
    bool top_moves = top_ == l || comes_after(l, top_);
    bool cur_moves = current_ == l || comes_after(l, current_);
    if (l->block != rb) {
        TextBlock* lb = l->block;
        // r is the last line of its block here, so appending puts l's bytes directly behind it, as
        // they would be within one block.
        block_insert(*rb, rb->used, l->line()); // room was made above
        block_erase(*lb, 0, l->length);
        for (LineRecord* q = l->next; q && q->block == lb; q = q->next)
            q->offset -= l->length;
        // A block without text may stand only for an empty document, so one left empty is taken
        // out of the chain.
        if (lb->used == 0) {
            doc_->remove_block(lb);
            seen_revision_ = doc_->structure_revision();
            doc_->mark_views_stale(this);
        }
    }
    // Removing r's line end is what joins the lines, because l's bytes follow it directly in the
    // block.
    block_erase(*rb, r->offset + vis, r->length - vis);
    if (top_ == l) top_ = r;
    if (current_ == l) current_ = r;
    if (top_moves) --top_number_;
    if (cur_moves) --current_number_;
    unlink_record(l);
    free_record(l);
    r->length = vis; // the copy's line end is gone; the joined bytes follow from the block
    resync_copy(r, vis, joined);
    fix_offsets_after(r);
    doc_->note_change(this);
    return true;
}

// ---------------------------------------------------------------- checking

bool EditView::check(std::string* why) const {
    // Reports the first broken rule with the index of its record, and changes nothing. The
    // document's own check comes before the cache's, as the records are compared with its blocks.
    auto fail = [&](std::size_t index, const std::string& what) {
        if (why) *why = "record " + std::to_string(index) + ": " + what;
        return false;
    };
    if (stale_) return true; // a stale view's records may name blocks that are gone
    if (!doc_->check(why)) return false;
    if (!head_ || head_->prev || !tail_ || tail_->next)
        return fail(0, "cache ends are not linked right");
    if (column_ < 1 || column_ > kMaxColumn || first_column_ < 0 || first_column_ > kMaxColumn)
        return fail(0, "column out of range");
    std::size_t i = 0;
    bool saw_top = false, saw_current = false;
    std::int64_t top_index = 0, current_index = 0;
    const LineEnd& le = line_end();
    for (const LineRecord* r = head_; r; r = r->next, ++i) {
        if (r->next && r->next->prev != r) return fail(i, "broken link to the next record");
        if (!r->next && r != tail_) return fail(i, "tail is not the last record");
        if (r == top_) {
            saw_top = true;
            top_index = static_cast<std::int64_t>(i);
        }
        if (r == current_) {
            saw_current = true;
            current_index = static_cast<std::int64_t>(i);
        }
        const TextBlock* b = r->block;
        if (!b) return fail(i, "no block");
        // Offsets start at 0 in each block and follow on without gaps, and neighbouring cached
        // blocks must be neighbours in the document too.
        bool first_of_block = !r->prev || r->prev->block != b;
        if (first_of_block) {
            if (r->offset != 0) return fail(i, "a block's first record is not at offset 0");
            if (r->prev && r->prev->block->next != b)
                return fail(i, "cached blocks are not consecutive");
        } else if (r->offset != r->prev->offset + r->prev->length) {
            return fail(i, "offset does not follow its predecessor");
        }
        if (b->used == 0) {
            if (r->text || r->length || r->next) return fail(i, "empty document's line holds text");
            continue;
        }
        if (!r->text) return fail(i, "no copy");
        // Also catches a NUL inside the line, which would make strlen stop short.
        if (std::strlen(r->text) != r->length) return fail(i, "length is not the copy's");
        if (r->capacity <= r->length) return fail(i, "the copy has no room for its NUL");
        if (r->offset + r->length > b->used ||
            std::memcmp(b->memory + r->offset, r->text, r->length) != 0)
            return fail(i, "copy differs from the block");
        if (line_length_at(b->memory, b->used, r->offset, le) != r->length)
            return fail(i, "copy is not exactly one line");
        bool last_of_block = !r->next || r->next->block != b;
        // The loaded blocks must be cached to their last line, since next_line goes straight to
        // the following block from the tail.
        if (last_of_block && r->offset + r->length != b->used)
            return fail(i, "the block's lines are not all cached");
    }
    if (i != cached_lines_)
        return fail(i, "cached lines " + std::to_string(cached_lines_) + " but " +
                           std::to_string(i) + " records");
    if (!saw_top || !saw_current) return fail(i, "top or current line is not in the cache");
    // The index is compared only when no edit is pending and it was built from this very text.
    // Otherwise cell_index rebuilds it on the next request.
    if (const LineRecord* c = cells_.line; c && cells_.dirty_from == UINT32_MAX) {
        std::string_view text = c->text ? c->visible(le) : std::string_view();
        if (text.data() == cells_.text && text.size() == cells_.length &&
            !cells_.index.holds_for(text, cells_.rules))
            return fail(0, "the kept cell checkpoints differ from the line's");
    }
    // Catches an edit that moved one of the two lines or numbers without the other.
    if (current_index - top_index !=
        static_cast<std::int64_t>(current_number_) - static_cast<std::int64_t>(top_number_))
        return fail(static_cast<std::size_t>(current_index),
                    "top and current numbers differ from their distance in the cache");
    return true;
}

std::string EditView::debug_dump() const {
    std::string out = doc_->debug_dump();
    out += "cache lines=" + std::to_string(cached_lines_) + " top=" + std::to_string(top_number_) +
           " current=" + std::to_string(current_number_) + " column=" + std::to_string(column_) +
           (stale_ ? " stale" : "") + "\n";
    if (stale_) return out;
    for (const LineRecord* r = head_; r; r = r->next) {
        // The cursor line is marked ">" and the top line "^". When they are the same line, ">"
        // wins.
        out += r == current_ ? "> " : r == top_ ? "^ " : "  ";
        out += std::to_string(r->offset) + ": ";
        escape_into(out, r->line());
        out += "\n";
    }
    return out;
}

UndoHistory* history_of(Document& doc) {
    for (EditView* v : doc.views())
        if (v->document_undo) return &v->document_undo->history;
    return nullptr;
}

// Without a history yet there is nothing to mark, and the call does nothing.
void mark_saved(Document& doc) {
    if (UndoHistory* h = history_of(doc)) h->mark_saved();
}

void forget_saved(Document& doc) {
    if (UndoHistory* h = history_of(doc)) h->forget_saved();
}

} // namespace vx::core
