// A document's undo history: up to 2048 records, undoable below the position, redoable above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::core {

enum class UndoKind : std::uint16_t {
    InsertChar = 1,   // typed in insert mode: first = where it went; value = the character
    DeleteChar = 2,   // Delete of one character: first = where it was; value
    DeleteStream = 3, // first..second = the range; text = the deleted bytes
    PasteStream = 4,  // first = the cursor; second = right after the text; text = the bytes
    Unused = 5,       // never stored
    NewLine = 6,      // first = cursor before the break; second = after it and the indentation
    JoinLines = 7,    // first = the join point (end of the upper line)
    Overtype = 8,     // first = where it went; value = new character; replaced = old one
    DeleteColumn = 9, // first = top-left, second = bottom-right; text = clipboard form
    PasteColumn = 10, // first = the cursor; second = last row, column + width; text
    // A change made of many records (a change-all, a block indent) kept as one: parts = the
    // records in the order they were made. Undo replays them backwards, redo forwards. It is
    // one record of the 2048, however many parts it holds.
    Group = 11,
    // The whole text replaced (a reload from disk): before = the text as it was, text = as it
    // became, value and replaced = their line-end kinds, tail_before and tail_after = their
    // final tails. One record of the 2048, however big the texts.
    Reload = 12,
    // A change-all made in one pass: the bytes at each of `offsets` (in the text before,
    // ascending) replaced by `text`; `before` = the bytes replaced, one after the other, each
    // lengths[k] long (no lengths: all as long, before.size() / offsets.size()). Undo and
    // redo each make one pass over the blocks. In a Group.
    Substitute = 13,
};

// Positions are line numbers (from 1) and columns (from 1): block positions move. Columns
// are 32 bits: a join point or the end of a paste may lie past the cursor's last column.
struct UndoRecord {
    UndoKind kind = UndoKind::Unused;
    std::uint32_t first_line = 0;
    std::uint32_t first_column = 0;
    std::uint32_t second_line = 0;
    std::uint32_t second_column = 0;
    unsigned char value = 0;    // InsertChar, DeleteChar, Overtype
    unsigned char replaced = 0; // Overtype
    // Undone and redone in one step with the record before it (the padding that a typed
    // character or a paste made beyond the end of a line goes with it).
    bool joined = false;
    // The operation gave an empty document its first text: undoing it empties it again.
    bool from_empty = false;
    std::string text;         // DeleteStream, PasteStream, DeleteColumn, PasteColumn
    std::uint64_t serial = 0; // given by the history: names the state right after the record
    // DeleteColumn, PasteColumn: the text of the lines the block touched as they were
    // (first line to its last, without the last line end), so that undo restores them
    // exactly, padding and lines made at the end included.
    std::string before;
    std::vector<UndoRecord> parts;                      // Group
    std::optional<std::string> tail_before, tail_after; // Reload
    std::vector<std::uint64_t> offsets;                 // Substitute
    std::vector<std::uint32_t> lengths;                 // Substitute
    // PasteStream of a large text: the text was left in the document, not copied here;
    // `text` stays empty until an Undo takes it out of the document (a Redo gives it back
    // and empties it again), and `text_hash` (TextHash) tells the Undo that the range
    // still holds it.
    bool text_in_document = false;
    std::uint64_t text_hash = 0;
};

// A hash of bytes that may come in pieces of any size: the same bytes give the same value
// however they were cut.
class TextHash {
  public:
    void add(std::string_view bytes);
    std::uint64_t value() const;

  private:
    std::uint64_t hash_ = 14695981039346656037ull;
    std::uint64_t word_ = 0; // the bytes of an unfinished 8-byte word
    unsigned have_ = 0;      // how many
    std::uint64_t size_ = 0;
};

class UndoHistory {
  public:
    static constexpr std::size_t kCapacity = 2048;
    static constexpr std::size_t kShed = 512; // dropped from the old end when full

    // Stores `r` at the position, dropping the redoable records first, and the oldest 512
    // when the history is full. A record that cannot be stored (no memory) clears the
    // whole history, so that it never disagrees with the text; false then. Kinds outside
    // 1..13 and kind 5 store nothing and return false without clearing.
    bool append(UndoRecord r);

    std::size_t position() const { return position_; }
    std::size_t count() const { return count_; }
    bool can_undo() const { return position_ > 0; }
    bool can_redo() const { return count_ > position_; }

    // The record the next undo replays (below the position) or the next redo replays.
    const UndoRecord* next_undo() const { return can_undo() ? &at(position_ - 1) : nullptr; }
    const UndoRecord* next_redo() const { return can_redo() ? &at(position_) : nullptr; }
    // The same for the replay, which may move a record's text between it and the document.
    UndoRecord* next_undo() { return can_undo() ? &at(position_ - 1) : nullptr; }
    UndoRecord* next_redo() { return can_redo() ? &at(position_) : nullptr; }
    void step_back() {
        if (position_ > 0) --position_;
    }
    void step_forward() {
        if (position_ < count_) ++position_;
    }
    void clear();

    // The text as it stands at this point of the history, as a number: equal numbers are the
    // same text (as far as the records go), whatever was undone and redone in between.
    std::uint64_t state() const { return position_ ? at(position_ - 1).serial : base_; }
    // The file on disk holds the text of the present state (after a load or a save); a
    // change the records do not carry (a merge) leaves no state equal to the file's.
    void mark_saved() { saved_ = state(); }
    void forget_saved() { saved_ = kNoState; }
    bool at_saved() const { return state() == saved_; }

    // The bytes of text the undoable records hold (text and before, a group's parts too): the
    // redoable ones go with the next record.
    std::uint64_t held_bytes() const;

    // The invariants: position <= count <= capacity; the first record starts a step.
    bool check() const;

  private:
    void shed();
    // Forgets the records from the n-th on; their slots keep nothing.
    void drop_from(std::size_t n);
    // The i-th record, the oldest first.
    const UndoRecord& at(std::size_t i) const { return ring_[(first_ + i) % ring_.size()]; }
    UndoRecord& at(std::size_t i) { return ring_[(first_ + i) % ring_.size()]; }

    // The records in a ring of slots that grows to kCapacity: storing and shedding move no
    // record and, once it has grown, allocate nothing. The oldest is at first_, which is 0
    // until the ring is full.
    std::vector<UndoRecord> ring_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;    // invariant: <= kCapacity
    std::size_t position_ = 0; // invariant: <= count_
    static constexpr std::uint64_t kNoState = ~std::uint64_t{0};
    std::uint64_t serials_ = 0; // the last serial given
    std::uint64_t base_ = 0;    // the state with nothing left to undo
    std::uint64_t saved_ = 0;   // the state the file on disk holds
};

} // namespace vx::core
