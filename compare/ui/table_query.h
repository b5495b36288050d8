// The table window's query protocol: the table holds no data of its own and asks its owner
// for the size, the columns and the cells of the rows on screen. Row counts and row numbers
// are 32 bits.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace vx::compare::ui {

// Which properties a cell, a column or the table gives.
namespace cellflag {
inline constexpr std::uint16_t TextColour = 1 << 0;
inline constexpr std::uint16_t Background = 1 << 1;
inline constexpr std::uint16_t Font = 1 << 2;
inline constexpr std::uint16_t Alignment = 1 << 3;
inline constexpr std::uint16_t Box = 1 << 5;
inline constexpr std::uint16_t PixelWidth = 1 << 6;
inline constexpr std::uint16_t RowHeight = 1 << 7;
} // namespace cellflag

// Fonts a cell may name: the window's own, or the system's fixed-pitch font.
inline constexpr int kWindowFont = 0;
inline constexpr int kFixedFont = 1;

inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignCentre = 2;
inline constexpr int kAlignRight = 1;

// Colours as 0x00BBGGRR.
constexpr std::uint32_t rgb(unsigned r, unsigned g, unsigned b) {
    return r | (g << 8) | (b << 16);
}

struct CellProps {
    std::uint16_t flags = 0;
    std::uint32_t text_colour = 0;
    std::uint32_t background = 0;
    int font = kWindowFont;
    int alignment = kAlignLeft;
    int box = 0; // bit 0 top, 1 bottom, 2 left, 3 right edge
    int pixel_width = 0;
    int pixel_height = 0;
};

// Table styles.
inline constexpr int kStyleWholeRows = 1 << 0;
inline constexpr int kStyleInvertFirstColumn = 1 << 2;

struct TableProps {
    std::int32_t id = 0;
    std::int32_t rows = 0;
    int columns = 0;
    int fixed_rows = 0;
    int fixed_columns = 0;
    bool fixed_selectable = false;
    bool line_under_fixed_rows = false;
    bool line_after_fixed_columns = false;
    int style = 0;
    bool notify_scroll = false;
    CellProps defaults;
};

struct ColumnDesc {
    int width_chars = 0;
    CellProps props;
};

struct Cell {
    std::size_t buffer_size = 0; // the owner writes at most buffer_size - 1 bytes
    std::string text;            // bytes as shown; a tab advances to the next multiple of 8
    CellProps props;
};

// A rectangle of cells; rows 0 means no selection.
struct Selection {
    std::int32_t id = 0;
    std::int32_t row = 0;
    std::int32_t column = 0;
    std::int32_t rows = 0;
    std::int32_t columns = 0;
};

// The owner's side: the queries the table sends. A false reply is a failure.
class TableOwner {
  public:
    virtual ~TableOwner() = default;
    virtual bool table_size(TableProps& props) = 0;
    virtual bool table_columns(std::int32_t id, int first, std::span<ColumnDesc> columns) = 0;
    // When `printing`, no colours or screen fonts are wanted.
    virtual bool table_cells(std::int32_t id, std::int32_t row, int first, std::span<Cell> cells,
                             bool printing) = 0;
    virtual void table_selection_changed(const Selection& selection) = 0;
    virtual void table_selection_entered(const Selection& selection) = 0;
    virtual void table_closing(std::int32_t id) = 0;
    virtual void table_scrolled(std::int32_t top_row) = 0;
};

// The table's side: the messages the owner sends it.
class TableControl {
  public:
    virtual ~TableControl() = default;
    // Asks the size again and forgets every fetched cell.
    virtual void refresh() = 0;
    // Drops the current data (without the closing query) and lays out the data of `id`.
    virtual void new_data(std::int32_t id) = 0;
    // Sends the closing query and drops the data.
    virtual void close_data() = 0;
    // Selects the given cells, notifies, and brings them into view.
    virtual void select(const Selection& selection) = 0;
    virtual std::int32_t top_row() const = 0;
    virtual void set_top_row(std::int32_t row) = 0;
    virtual std::int32_t last_row() const = 0;
    virtual void rows_appended(std::int32_t rows, std::int32_t id) = 0;
};

} // namespace vx::compare::ui
