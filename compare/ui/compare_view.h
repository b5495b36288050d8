// CompareView: the rows behind the table window in its two modes, the outline (one row per
// item of the comparison, with its verdict) and the expanded view (the composite of one item,
// one row per line, with line number and marker), and its answers to the table's queries.
#pragma once

#include "compare/engine/compare_list.h"
#include "compare/ui/table_query.h"
#include "compare/ui/view_settings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vx::compare::ui {

// The identifier that asks for the current view without screen colours or fonts (printing).
inline constexpr std::int32_t kPrintId = 1;
inline constexpr std::int32_t kScreenId = 2;

struct ViewRow {
    std::int32_t section; // index into the composite
    std::int32_t line;    // index of the line in the section's file
    std::int32_t left;    // line numbers from 1; 0 where the line is not on that side
    std::int32_t right;
};

// Items whose files differ in content (the outline's changes).
bool is_difference(CompareState state);

// The text of a line as the expanded view shows it: without its line end, as UTF-8, tabs
// expanded to the next multiple of 8 cells, control bytes and bytes of no UTF-8 character as
// escapes such as <E9>.
std::string display_text(std::string_view line);
// The width in cells of display_text(line).
int display_width(std::string_view line);

class CompareView {
  public:
    CompareView(TableControl& table, ViewSettings& settings);

    // Pairing: items arrive one by one before the list is attached.
    void item_added(CompareItem& item);
    // Attaches the finished list (refused when one is attached) and shows its outline.
    bool attach(std::unique_ptr<CompareList> list);
    CompareList* list() const { return list_.get(); }
    // "LEFT : RIGHT", the two tree paths; empty before a list is attached.
    std::string names() const;

    bool expanded() const { return expanded_; }
    CompareItem* current_item() const { return current_; }
    std::int32_t row_count() const;
    std::int32_t selected_row() const { return selected_; }
    // True when `item` is still one of this view's items.
    bool holds(const CompareItem* item) const;

    // Outline refresh after a new item during pairing.
    void outline_refresh();
    // Expands `item` (false when already expanded or none).
    bool expand(CompareItem* item);
    // Expands the selected outline row's item.
    bool expand_selected();
    // Back to the outline; the current item's row is selected.
    void show_outline();
    // After a change of filter, line-number mode or expand mode.
    void refilter();
    // After ignore blanks changed, or a file was edited: every item is compared again.
    void recompare_all();

    // Select the next or previous change; false when there is none.
    bool next_change();
    bool previous_change();
    // Expanded: selects the other copy of the selected moved row; false when there is none.
    bool jump_to_moved();
    void select_row(std::int32_t row);

    // Cells by the view's own columns: 0 number, 1 tag or marker, 2 result or text.
    std::string cell_text(std::int32_t row, int column) const;
    CompareState row_state(std::int32_t row) const;
    CompareItem* row_item(std::int32_t row) const;
    const ViewRow& view_row(std::int32_t row) const { return rows_[static_cast<std::size_t>(row)]; }
    // The first row whose plain (not parenthesised) number on `side` is `line`; -1 if none.
    std::int32_t row_for_line(Side side, std::int32_t line) const;
    // The editor's line for a side: the number of the selected row (row 0 when none).
    std::int32_t line_for_editor(Side side) const;

    // The answers to the table's queries.
    bool table_size(TableProps& props) const;
    bool table_columns(std::int32_t id, int first, std::span<ColumnDesc> columns) const;
    bool table_cells(std::int32_t id, std::int32_t row, int first, std::span<Cell> cells,
                     bool printing) const;
    void selection(const Selection& selection);

  private:
    void build_outline(bool tell);
    void add_outline_rows();
    void build_expanded();
    std::int32_t top_line(Side& side) const;
    void scroll_to_line(Side side, std::int32_t line);
    int visible_column(int table_column) const;
    std::vector<CompareItem*>& items();
    const std::vector<CompareItem*>& items() const;

    TableControl& table_;
    ViewSettings& settings_;
    std::unique_ptr<CompareList> list_;
    std::vector<CompareItem*> items_; // the list's items in order (kept during pairing too)
    bool expanded_ = false;
    CompareItem* current_ = nullptr;
    std::int32_t selected_ = -1;
    int tag_width_ = 0, text_width_ = 0;
    std::vector<CompareItem*> outline_;
    std::size_t outlined_ = 0; // items_ looked at for outline_
    std::vector<ViewRow> rows_;
    const SectionList* composite_ = nullptr;
    std::string note_; // expanded without lines (binary or unreadable files): why, in one row
};

} // namespace vx::compare::ui
