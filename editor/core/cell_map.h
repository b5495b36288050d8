// The byte-to-cell map of a line: where each byte of a line's text stands on the screen's
// grid of character cells, and the caret units (the places the caret may stop) between them.
//
// The text store keeps a file's bytes; columns the user sees are cells computed from them by
// this map, the one place that knows the rules:
// - a tab spans from its cell to the next multiple of the tab size;
// - under UTF-8 a character takes the cells of its East Asian width (2 for wide characters and
//   most emoji, 1 otherwise; the tables are those of one Unicode version, cell_tables.inc), and
//   a base character with the zero-width marks that follow it is one caret unit;
// - a control byte (below 32 or 127) or a byte that is not part of a well-formed UTF-8
//   character shows as an escape such as <E9>, kEscapeCells wide, and is kept as it is;
// - under the 8-bit character sets every other byte is one character of one cell.
// Past the end of the text the grid goes on one byte per cell (the padding a typed character
// there would insert).
//
// Cells and bytes count from 0 here; the editor's columns are cell + 1. Every function is pure
// and costs a walk from the line's start (or from a checkpoint of a CellIndex) to the place
// asked about. Qt-free: the painter, the view, the editing core, search and the comparison
// program's expanded view all use it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vx::core {

inline constexpr std::uint32_t kEscapeCells = 4; // "<E9>"

struct CellRules {
    std::uint32_t tab_size = 8; // 1 or more (TABSIZE)
    bool utf8 = false;          // the document's character set is UTF-8 (else 8-bit)
};

enum class UnitKind : std::uint8_t {
    Text,   // a character: 8-bit byte, or UTF-8 character with its marks
    Tab,    // one tab byte
    Escape, // a control byte or a byte of no well-formed UTF-8 character: shown as <XX>
};

// One caret unit: the bytes [byte, byte + length) at the cells [cell, cell + width).
struct CellUnit {
    std::uint32_t byte = 0;
    std::uint32_t length = 0;
    std::uint64_t cell = 0;
    std::uint32_t width = 0;
    UnitKind kind = UnitKind::Text;
    char32_t code = 0; // Text: the code point under UTF-8 (the base character), else the byte;
                       // Tab and Escape: the byte
    std::uint32_t base_length = 0; // Text under UTF-8: bytes of the base character (no marks)
};

// The unit that begins at byte `at` (< line.size()) of `line`, standing at cell `cell`.
CellUnit unit_at(std::string_view line, std::uint32_t at, std::uint64_t cell, const CellRules& r);

// Cells of a character's code point under UTF-8: 0 (a joining mark), 1 or 2.
std::uint32_t code_cells(char32_t c);
// A letter or a digit of any script (the word characters under UTF-8).
bool is_letter_or_digit(char32_t c);
// The Unicode version the tables come from, e.g. "15.0.0".
const char* unicode_version();

// Decodes one UTF-8 character at `at`: its code point and length, or length 0 when the bytes
// there are not a well-formed character (overlong, surrogate, above U+10FFFF, cut short).
struct Decoded {
    char32_t code = 0;
    std::uint32_t length = 0;
};
Decoded decode_utf8(std::string_view s, std::size_t at);
// Appends the UTF-8 form of c (nothing for a surrogate or a value above U+10FFFF).
void append_utf8(std::string& out, char32_t c);

// Where a byte and a cell meet: a unit edge, or a place past the end of the text.
struct CellPos {
    std::uint32_t byte = 0;
    std::uint64_t cell = 0;
    friend bool operator==(const CellPos&, const CellPos&) = default;
};

// Which unit edge a cell inside a unit (a tab's, a wide character's) goes to.
enum class Snap {
    Before, // the unit's start (keeping the caret's cell column on Up and Down)
    Nearer, // the nearer edge, the start on a tie (a click)
};

// Cells of the whole text.
std::uint64_t line_cells(std::string_view line, const CellRules& r);

// A line's checkpoints: (byte, cell) at unit edges about every kStride bytes, so that a place
// deep in a long line costs a walk from the nearest checkpoint instead of from the line's
// start. Built for one text and rules; rebuilt (from the first changed byte) when they change.
class CellIndex {
  public:
    static constexpr std::uint32_t kStride = 4096;
    CellIndex() = default;
    CellIndex(std::string_view line, const CellRules& r) { build(line, r); }
    // The end of the line an edit left alone: the text from new_byte on is the old text
    // from old_byte on.
    struct Unchanged {
        std::uint32_t old_byte = 0;
        std::uint32_t new_byte = 0;
    };
    // (Re)builds for `line`, keeping the checkpoints before byte `from` (the first changed byte:
    // those before it stay true when the text before it is unchanged). With `tail`, the walk
    // ends where it meets an old checkpoint of the unchanged end in step, and takes over the
    // rest moved, so a key in the middle of a long line costs no walk to its end.
    void build(std::string_view line, const CellRules& r, std::uint32_t from = 0,
               const Unchanged* tail = nullptr);
    // Every checkpoint is a unit edge with its true cell, and cells() is the text's (a kept
    // index may place its checkpoints other than a fresh build does).
    bool holds_for(std::string_view line, const CellRules& r) const;
    // The last checkpoint at or before `byte`, or before `cell`.
    CellPos at_or_before_byte(std::uint32_t byte) const;
    CellPos at_or_before_cell(std::uint64_t cell) const;
    std::uint64_t cells() const { return cells_; } // of the whole text
    friend bool operator==(const CellIndex&, const CellIndex&) = default;

  private:
    std::vector<CellPos> marks_; // marks_[0] is {0, 0}
    std::uint64_t cells_ = 0;
};

// The cell where the unit holding `byte` begins (a byte inside a unit belongs to that unit);
// past the end of the text, the text's cells plus the bytes beyond it.
std::uint64_t cell_of_byte(std::string_view line, std::uint32_t byte, const CellRules& r,
                           const CellIndex* index = nullptr);
// The unit edge for `cell`: its start when the cell begins a unit, else as `snap` says; past
// the end of the text, one byte per cell.
CellPos byte_of_cell(std::string_view line, std::uint64_t cell, const CellRules& r, Snap snap,
                     const CellIndex* index = nullptr);
// The unit edge after / before byte `at` (which lies on an edge): one unit on; past the end of
// the text one byte; before the start, 0.
std::uint32_t next_edge(std::string_view line, std::uint32_t at, const CellRules& r);
std::uint32_t prev_edge(std::string_view line, std::uint32_t at, const CellRules& r);
// `at` moved back to the start of the unit holding it.
std::uint32_t unit_start(std::string_view line, std::uint32_t at, const CellRules& r);

// Calls f(const CellUnit&) for each unit from the edge `from` on, until f returns false or the
// text ends. The painter walks a row with it from the first cell shown.
template <class F>
void for_each_unit(std::string_view line, CellPos from, const CellRules& r, F&& f) {
    std::uint32_t at = from.byte;
    std::uint64_t cell = from.cell;
    while (at < line.size()) {
        CellUnit u = unit_at(line, at, cell, r);
        if (!f(static_cast<const CellUnit&>(u))) return;
        at += u.length;
        cell += u.width;
    }
}

// The characters an escape unit shows: "<E9>" for byte 0xE9.
void escape_text(unsigned char byte, char out[5]);

} // namespace vx::core
