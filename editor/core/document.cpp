// The block chain of a document: flags, line counting, changes and the consistency check.
#include "editor/core/document.h"

#include "editor/core/edit_view.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

namespace vx::core {
namespace {
// The static is built on the first call, so a listener can be installed even while other globals
// are still being initialised. It stays empty until one is set, which is why note_change tests it
// before calling.
ChangeListener& listener() {
    static ChangeListener l;
    return l;
}
bool g_refresh_requested = false;

} // namespace

// Works byte by byte, so a UTF-8 character comes out as its separate bytes: C3 A9 becomes
// \xc3\xa9. Reading through unsigned char keeps bytes from 128 up from being sign-extended in the
// hex output.
void escape_into(std::string& out, std::string_view s) {
    for (unsigned char c : s) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else if (c < 32 || c >= 127) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        } else
            out += static_cast<char>(c);
    }
}

void set_change_listener(ChangeListener l) {
    listener() = std::move(l);
}
bool views_refresh_requested() {
    return g_refresh_requested;
}
void clear_views_refresh_request() {
    g_refresh_requested = false;
}

// The extra 1 makes up for the integer division: 32001 lines give scale 2, and 100000 give 4, so
// count / scale stays within the limit.
std::uint32_t scroll_scale_for(std::uint32_t count) {
    return count <= kScrollLimit ? 1 : count / kScrollLimit + 1;
}

Document::Document(LineEndKind kind) {
    set_line_end_kind(kind);
}

std::shared_ptr<Document> Document::create(LineEndKind kind) {
    // The block is allocated first, so a failure here leaves nothing to undo. first_block()
    // dereferences first_, and the destructor calls it, so a Document must have its block before
    // it is used or destroyed.
    TextBlock* b = new_block(kMinBlockSize);
    if (!b) return nullptr;
    std::shared_ptr<Document> d(new (std::nothrow) Document(kind));
    if (!d) {
        free_block(b);
        return nullptr;
    }
    d->first_ = b;
    return d;
}

Document::~Document() {
    TextBlock* b = first_block();
    while (b) {
        // The link has to be read before the block holding it is freed.
        TextBlock* n = b->next;
        free_block(b);
        b = n;
    }
    if (lock_fd_ >= 0) ::close(lock_fd_);
}

// Replaces only the two kind bits and refreshes line_end_, which must agree with them. The text is
// not converted, and the stored line count is not recomputed.
void Document::set_line_end_kind(LineEndKind k) {
    flags_ = static_cast<std::uint8_t>((flags_ & ~doc_flags::LineEndMask) |
                                       (static_cast<std::uint8_t>(k) << doc_flags::LineEndShift));
    line_end_ = vx::core::line_end_of(k);
}

// Blocks can be linked in front of first_ without updating it, so this walks back and remembers
// the head for the next call. That is why first_ is mutable.
TextBlock* Document::first_block() const {
    while (first_->prev)
        first_ = first_->prev;
    return first_;
}

TextBlock* Document::last_block() const {
    TextBlock* b = first_;
    while (b->next)
        b = b->next;
    return b;
}

bool Document::empty() const {
    TextBlock* f = first_block();
    return !f->next && f->used == 0;
}

std::size_t Document::block_count() const {
    std::size_t n = 0;
    for (TextBlock* b = first_block(); b; b = b->next)
        ++n;
    return n;
}

void Document::link_after(TextBlock* at, TextBlock* b) {
    core::link_after(at, b);
    ++structure_revision_;
}

void Document::link_before(TextBlock* at, TextBlock* b) {
    core::link_before(at, b);
    ++structure_revision_;
}

void Document::remove_block(TextBlock* b) {
    if (!b->prev && !b->next) return;
    // first_ must leave the block before it is freed. Either neighbour will do, since
    // first_block() finds the head from there.
    if (first_ == b) first_ = b->next ? b->next : b->prev;
    unlink_block(b);
    free_block(b);
    ++structure_revision_;
}

// Takes over the given chain and frees the old one, so pointers to old blocks dangle afterwards.
// It can fail only while allocating the empty block, before the old text is touched.
bool Document::replace_chain(TextBlock* first) {
    if (!first) {
        first = new_block(kMinBlockSize);
        if (!first) return false;
    }
    TextBlock* b = first_block();
    while (b) {
        TextBlock* n = b->next;
        free_block(b);
        b = n;
    }
    first_ = first;
    ++structure_revision_;
    return true;
}

std::string Document::text() const {
    std::string s;
    for (TextBlock* b = first_block(); b; b = b->next)
        s.append(b->memory, b->used);
    return s;
}

std::uint64_t Document::text_size() const {
    std::uint64_t n = 0;
    for (TextBlock* b = first_block(); b; b = b->next)
        n += b->used;
    return n;
}

// Lines are recognised by line_end_, so the line-end kind must be set before counting.
std::uint32_t Document::count_lines() {
    std::uint64_t total = 0;
    for (TextBlock* b = first_block(); b; b = b->next)
        total += block_line_count(*b, line_end_);
    set_line_count(total);
    return line_count_;
}

// Keeps the count between 1 and the 32-bit maximum, and updates the scale with it, since the
// scroll functions divide by that scale.
void Document::set_line_count(std::uint64_t n) {
    if (n == 0) n = 1;
    line_count_ = n > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(n);
    scroll_scale_ = scroll_scale_for(line_count_);
}

void Document::raise_line_count(std::uint32_t n) {
    if (n <= line_count_) return;
    line_count_ = n;
    scroll_scale_ = scroll_scale_for(n);
}

std::uint32_t Document::scroll_range_max() const {
    std::uint32_t r = line_count_ / scroll_scale_;
    return r > 0 ? r - 1 : 0;
}

std::uint32_t Document::scroll_position(std::uint32_t line_number) const {
    std::uint32_t p = line_number / scroll_scale_;
    return p > 0 ? p - 1 : 0;
}

// Whole blocks before the position add their line counts, then the position's own block is walked
// line by line. If the block is not in the chain, the result is one more than the lines counted.
std::uint32_t Document::line_number_of(TextPos pos) const {
    std::uint64_t n = 0;
    for (TextBlock* b = first_block(); b; b = b->next) {
        if (b == pos.block) {
            std::uint32_t off = pos.offset > b->used ? b->used : pos.offset;
            // Lines that end at or before the offset lie wholly before it.
            std::uint32_t at = 0;
            while (at < b->used) {
                std::size_t len = line_length_at(b->memory, b->used, at, line_end_);
                if (at + len > off) break;
                at += static_cast<std::uint32_t>(len);
                ++n;
            }
            return static_cast<std::uint32_t>(n + 1);
        }
        n += block_line_count(*b, line_end_);
    }
    return static_cast<std::uint32_t>(n + 1);
}

void Document::note_change(const EditView* by) {
    ++change_count_;
    set_modified(true);
    mark_views_stale(by);
    // The listener runs last, so it sees the new change count, the Modified flag and the stale
    // marks.
    if (listener()) listener()(*this, by);
}

void Document::mark_views_stale(const EditView* by) {
    // A lone view has no other view to bring up to date, so neither the flag nor the refresh
    // request is raised.
    if (views_.size() < 2) return;
    set_flag(doc_flags::ViewsStale, true);
    for (EditView* v : views_)
        if (v != by) v->mark_stale();
    g_refresh_requested = true;
}

void Document::set_lock_fd(int fd) {
    // Setting the same descriptor again must not close it, or the document would keep a closed
    // handle.
    if (lock_fd_ >= 0 && lock_fd_ != fd) ::close(lock_fd_);
    lock_fd_ = fd;
}

// The order of the tests matters: the buffer must exist and used must lie below size before the
// byte at used is read, and that byte must be NUL before strlen can rely on it.
bool Document::check(std::string* why) const {
    auto fail = [&](std::size_t index, const char* what) {
        if (why) *why = "block " + std::to_string(index) + ": " + what;
        return false;
    };
    std::size_t i = 0;
    TextBlock* first = first_block();
    for (TextBlock* b = first; b; b = b->next, ++i) {
        if (!(b->flags & kBlockPresent) || !b->memory) return fail(i, "no buffer");
        if (b->next && b->next->prev != b) return fail(i, "broken link to the next block");
        if (b->used >= b->size) return fail(i, "used reaches size");
        if (b->used >= kMaxBlockText) {
            // Only a long line may have a block this size, and only alone.
            if (block_line_count(*b, line_end_) != 1)
                return fail(i, "a block of 65534 bytes or more holds more than one line");
            if (visible_length(b->text(), line_end_) > kMaxLineLength)
                return fail(i, "a line is longer than the longest allowed");
        }
        if (b->memory[b->used] != 0) return fail(i, "no NUL at used");
        if (std::strlen(b->memory) != b->used) return fail(i, "NUL byte inside the text");
        // Only a first block with no successor may be empty.
        if (b->used == 0 && (b != first || b->next))
            return fail(i, "empty block in a document with text");
        if (!ends_at_line_boundary(b->text(), line_end_))
            return fail(i, "text does not end with a whole line end");
        if (!line_count_holds(*b, line_end_)) return fail(i, "kept line count is out of date");
    }
    return true;
}

// The number before each line is its byte offset within the block, not a line number.
std::string Document::debug_dump() const {
    std::string out;
    std::size_t i = 0;
    for (TextBlock* b = first_block(); b; b = b->next, ++i) {
        out += "block " + std::to_string(i) + " used=" + std::to_string(b->used) +
               " size=" + std::to_string(b->size) + "\n";
        std::uint32_t at = 0;
        while (at < b->used) {
            std::size_t len = line_length_at(b->memory, b->used, at, line_end_);
            out += "  " + std::to_string(at) + ": ";
            escape_into(out, std::string_view(b->memory + at, len));
            out += "\n";
            at += static_cast<std::uint32_t>(len);
        }
    }
    return out;
}

} // namespace vx::core
