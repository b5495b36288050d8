// Document: one open file's text as a chain of TextBlocks, shared by all of its views.
#pragma once

#include "editor/core/line_end.h"
#include "editor/core/text_block.h"
#include "editor/core/text_pos.h"
#include "platform/files/replace_file.h"
#include "platform/host/codepage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx::core {

class EditView;

// Bits of Document::flags.
namespace doc_flags {
inline constexpr std::uint8_t Modified = 1;
inline constexpr std::uint8_t ReadOnly = 2;
inline constexpr std::uint8_t LineEndShift = 2; // bits 2 and 3: the LineEndKind
inline constexpr std::uint8_t LineEndMask = 0x0C;
inline constexpr std::uint8_t ViewsStale = 16;
} // namespace doc_flags

inline constexpr std::uint32_t kScrollLimit = 32000; // scroll-bar values stay within this

// Called after every change of any document's text (by: the view that made it, or none).
using ChangeListener = std::function<void(const class Document&, const EditView* by)>;
void set_change_listener(ChangeListener listener);

// The program-wide request to refresh stale views, served by the idle loop.
bool views_refresh_requested();
void clear_views_refresh_request();

class Document {
  public:
    // A document with one empty block; none when memory runs out.
    static std::shared_ptr<Document> create(LineEndKind kind);
    ~Document(); // frees every block and closes the lock handle
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // --- flags
    std::uint8_t flags() const { return flags_; }
    bool modified() const { return flags_ & doc_flags::Modified; }
    void set_modified(bool on) { set_flag(doc_flags::Modified, on); }
    bool read_only() const { return flags_ & doc_flags::ReadOnly; }
    void set_read_only(bool on) { set_flag(doc_flags::ReadOnly, on); }
    bool views_stale() const { return flags_ & doc_flags::ViewsStale; }
    void clear_views_stale() { set_flag(doc_flags::ViewsStale, false); }
    LineEndKind line_end_kind() const {
        return static_cast<LineEndKind>((flags_ & doc_flags::LineEndMask) >>
                                        doc_flags::LineEndShift);
    }
    void set_line_end_kind(LineEndKind k);
    // --- characters and tabs, kept from the document's load (a later CHARSET applies to
    // documents opened afterwards)
    // The text is UTF-8 (CHARSET 65001), else bytes of an 8-bit set (Windows-1252 or code
    // page 437).
    codepage::Page page() const { return page_; }
    void set_page(codepage::Page p) { page_ = p; }
    bool utf8() const { return page_ == codepage::Page::Utf8; }
    void set_utf8(bool on) { page_ = on ? codepage::Page::Utf8 : codepage::Page::Windows1252; }
    // The Tab key inserts a tab character here: a makefile, or a file whose indentation
    // already uses tabs.
    bool tab_key_inserts_tab() const { return tab_key_tab_; }
    void set_tab_key_inserts_tab(bool on) { tab_key_tab_ = on; }

    // The sequence in force for every test of this document's text.
    const LineEnd& line_end() const { return line_end_; }

    // --- the chain
    TextBlock* first_block() const;
    TextBlock* last_block() const;
    bool empty() const; // one block with no text
    std::size_t block_count() const;
    // Chain edits that views must hear of: each bumps the structure revision.
    void link_after(TextBlock* at, TextBlock* b);
    void link_before(TextBlock* at, TextBlock* b);
    void remove_block(TextBlock* b); // unlinks and frees; never the only block
    // Replaces the whole text by the chain starting at `first` (none: one empty block). Every
    // view must rebuild its cache afterwards (EditView::reset_to_start does).
    bool replace_chain(TextBlock* first);
    std::uint64_t structure_revision() const { return structure_revision_; }
    void bump_structure() { ++structure_revision_; }

    // The whole text (tests and small documents only).
    std::string text() const;
    std::uint64_t text_size() const;

    // --- lines
    // Recounts the lines (each line end, plus a final piece without one; at least 1), stores
    // the count and the vertical scroll scale, and returns the count.
    std::uint32_t count_lines();
    std::uint32_t line_count() const { return line_count_; }
    // Stores a count made elsewhere (as the text was cut into blocks); at least 1.
    void set_line_count(std::uint64_t n);
    // Raised when a cursor movement passes the stored count; the scale follows.
    void raise_line_count(std::uint32_t n);
    // 1 up to kScrollLimit lines, else count / kScrollLimit + 1.
    std::uint32_t scroll_scale() const { return scroll_scale_; }
    std::uint32_t scroll_range_max() const; // count / scale - 1 (0 for small documents)
    std::uint32_t scroll_position(std::uint32_t line_number) const; // line / scale - 1, at least 0
    // The number (from 1) of the line holding the position.
    std::uint32_t line_number_of(TextPos pos) const;

    // --- views and changes
    const std::vector<EditView*>& views() const { return views_; }
    // The one call after every change of the text: sets Modified, marks the other views
    // stale, and tells the change listener.
    void note_change(const EditView* by);
    // Counts note_change calls: equal counts mean an unchanged text (autosave's test).
    std::uint64_t change_count() const { return change_count_; }
    // Flags the document (ViewsStale) and every view but `by` when it has two or more views,
    // and raises the program-wide refresh request.
    void mark_views_stale(const EditView* by);

    // --- lock handle: an open descriptor holding a flock while LOCKFILES is on; -1 when none
    int lock_fd() const { return lock_fd_; }
    void set_lock_fd(int fd); // closes the previous one
    void release_lock() { set_lock_fd(-1); }

    // --- the file on disk: what it was when the text was loaded or last saved (`loaded`),
    // and the latest state of it the user has been told about (`seen`)
    struct DiskState {
        files::FileIdentity loaded, seen;
    };
    // The file's last line had no whole line end: a save writes these bytes in place of the
    // text's final line end, so bytes the user did not edit do not change. None otherwise.
    std::optional<std::string> final_tail;
    DiskState& disk() { return disk_; }
    const DiskState& disk() const { return disk_; }

    // Verifies every block: links, NUL at used with none before it, size, below kMaxBlockText
    // or else one line alone of at most kMaxLineLength bytes, whole lines; only an empty document's
    // one block is empty. False with the first fault described in `why`.
    bool check(std::string* why = nullptr) const;
    // The blocks with their sizes and lines, one per line, for failing tests.
    std::string debug_dump() const;

  private:
    friend class EditView;
    explicit Document(LineEndKind kind);
    void set_flag(std::uint8_t bit, bool on) { flags_ = on ? (flags_ | bit) : (flags_ & ~bit); }

    mutable TextBlock* first_ = nullptr; // some block of the chain; first_block() walks back
    std::uint32_t line_count_ = 1;
    std::uint32_t scroll_scale_ = 1;
    codepage::Page page_ = codepage::Page::Windows1252;
    bool tab_key_tab_ = false;
    std::uint8_t flags_ = 0;
    LineEnd line_end_{};
    int lock_fd_ = -1;
    DiskState disk_;
    std::uint64_t structure_revision_ = 0;
    std::uint64_t change_count_ = 0;
    std::vector<EditView*> views_; // every live view; EditView registers itself
};

// Appends bytes with CR, LF, backslash and other control bytes written as escapes (dumps).
void escape_into(std::string& out, std::string_view bytes);

// The vertical scroll scale for a line count.
std::uint32_t scroll_scale_for(std::uint32_t count);

} // namespace vx::core
