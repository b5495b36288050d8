// A document's undo history: up to 2048 records, undoable below the position, redoable above.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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
    std::string text; // DeleteStream, PasteStream, DeleteColumn, PasteColumn
    // DeleteColumn, PasteColumn: the text of the lines the block touched as they were
    // (first line to its last, without the last line end), so that undo restores them
    // exactly, padding and lines made at the end included.
    std::string before;
};

class UndoHistory {
  public:
    static constexpr std::size_t kCapacity = 2048;
    static constexpr std::size_t kShed = 512; // dropped from the old end when full

    // Stores `r` at the position, dropping the redoable records first, and the oldest 512
    // when the history is full. A record that cannot be stored (no memory) clears the
    // whole history, so that it never disagrees with the text; false then. Kinds outside
    // 1..10 and kind 5 store nothing and return false without clearing.
    bool append(UndoRecord r);

    std::size_t position() const { return position_; }
    std::size_t count() const { return records_.size(); }
    bool can_undo() const { return position_ > 0; }
    bool can_redo() const { return records_.size() > position_; }

    // The record the next undo replays (below the position) or the next redo replays.
    const UndoRecord* next_undo() const { return can_undo() ? &records_[position_ - 1] : nullptr; }
    const UndoRecord* next_redo() const { return can_redo() ? &records_[position_] : nullptr; }
    void step_back() {
        if (position_ > 0) --position_;
    }
    void step_forward() {
        if (position_ < records_.size()) ++position_;
    }
    void clear();

    // The invariants: position <= count <= capacity; the first record starts a step.
    bool check() const;

  private:
    void shed();

    std::vector<UndoRecord> records_; // size() is the count; invariant: <= kCapacity
    std::size_t position_ = 0;        // invariant: <= records_.size()
};

} // namespace vx::core
