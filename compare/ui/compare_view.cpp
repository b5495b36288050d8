/*
 * Feeds a table control with the rows of a comparison, in one of two modes: an outline with one
 * row per item that passes the filter, or the expanded lines of the current item. Each change of
 * mode or settings first rebuilds the row lists and column widths and then tells the table, whose
 * questions about size, columns and cells are answered from those lists. An expanded item without
 * lines to show has a single row holding a note instead. Chosen rows come back through the
 * selection callback, and the moves between changes and between moved lines start from that row.
 */
#include "compare/ui/compare_view.h"

#include "compare/engine/compare_texts.h"
#include "editor/core/cell_map.h"

#include <cstdio>

#include <algorithm>

namespace vx::compare::ui {
namespace {

// Lines are shown as UTF-8, tabs at every 8 cells, other bytes as escapes.
constexpr core::CellRules kCellRules{8, true};

// UTF-8 bytes after the first of a character have the top bits 10, the range 0x80 to 0xBF.
bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Takes off a whole run of trailing CR and LF bytes, so "a\r\n" gives "a" and a bare line end
// gives an empty view.
std::string_view without_line_end(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    return line;
}

// State colours of the rows.
void colour_of(CompareState state, bool outline, CellProps& p) {
    auto set = [&](std::uint32_t text, std::uint32_t back, bool has_back) {
        p.flags |= cellflag::TextColour;
        p.text_colour = text;
        if (has_back) {
            p.flags |= cellflag::Background;
            p.background = back;
        }
    };
    switch (state) {
    case CompareState::SizesDiffer:
        if (outline) set(rgb(255, 0, 0), 0, false);
        break;
    case CompareState::LinesInLeftOnly:
        set(rgb(0, 0, 0), rgb(255, 0, 0), true);
        break;
    case CompareState::LinesInRightOnly:
        set(rgb(0, 0, 0), rgb(255, 255, 0), true);
        break;
    // Moved lines keep the background of their side's unmatched lines; only the text colour tells
    // them apart.
    case CompareState::MovedLeftSide:
        set(rgb(0, 0, 128), rgb(255, 0, 0), true);
        break;
    case CompareState::MovedRightSide:
        set(rgb(0, 0, 255), rgb(255, 255, 0), true);
        break;
    default:
        if (outline && is_difference(state)) set(rgb(255, 0, 0), 0, false);
        break;
    }
}

bool passes_filter(CompareState s, int filter) {
    switch (s) {
    case CompareState::Same:
        return filter & kShowSame;
    case CompareState::FileInLeftOnly:
        return filter & kShowLeftOnly;
    case CompareState::FileInRightOnly:
        return filter & kShowRightOnly;
    default:
        // States without a filter bit of their own are shown whatever the filter says.
        return is_difference(s) ? (filter & kShowDifferent) != 0 : true;
    }
}

// In a one-file mode the lines found only in the other file, and the moved copies on its side, are
// hidden.
bool passes_expand(CompareState s, int mode) {
    if (mode == kLeftFileOnly)
        return s != CompareState::LinesInRightOnly && s != CompareState::MovedRightSide;
    if (mode == kRightFileOnly)
        return s != CompareState::LinesInLeftOnly && s != CompareState::MovedLeftSide;
    return true;
}

// Counts characters, not bytes, by skipping continuation bytes: an accented letter stored as C3 A9
// counts 1. The column widths are built from this.
int chars(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        n += continuation(c) ? 0 : 1;
    return n;
}

} // namespace

// Files present on one side only do not count as differences here, so they have their own filter
// bits, and the moves between changes in the outline pass over them.
bool is_difference(CompareState state) {
    return state == CompareState::SizesDiffer;
}

std::string display_text(std::string_view line) {
    line = without_line_end(line);
    std::string out;
    out.reserve(line.size());
    std::uint64_t cell = 0;
    for (std::uint32_t at = 0; at < line.size();) {
        const core::CellUnit u = core::unit_at(line, at, cell, kCellRules);
        if (u.kind == core::UnitKind::Tab) {
            // A tab becomes as many spaces as it is wide at this cell, so later text keeps its
            // place: in "ab\tc" the tab starts at cell 2 and gives 6 spaces, putting c at cell 8.
            out.append(u.width, ' ');
        } else if (u.kind == core::UnitKind::Escape) {
            // The mask keeps the value to two hex digits, so the text is at most "<FF>" and its
            // terminator, 5 of the 8 bytes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "<%02X>", static_cast<unsigned>(u.code & 0xFF));
            out += escape;
        } else {
            out.append(line.substr(u.byte, u.length));
        }
        cell += u.width;
        // Moves on by at least one byte, so a unit of length 0 cannot hold the loop in place.
        at += std::max<std::uint32_t>(1, u.length);
    }
    return out;
}

int display_width(std::string_view line) {
    line = without_line_end(line);
    // Printable ASCII and tabs, as most lines are, without the general map.
    std::uint32_t cells = 0;
    for (char c : line) {
        const auto b = static_cast<unsigned char>(c);
        // A tab goes to the next multiple of the tab size, at least one cell on: 3 becomes 8, and
        // 8 becomes 16. The first byte that is neither a tab nor printable ASCII drops this count,
        // and the whole line is measured by the general map with the same rules as display_text.
        if (b == '\t')
            cells = (cells / kCellRules.tab_size + 1) * kCellRules.tab_size;
        else if (b >= 0x20 && b < 0x7F)
            ++cells;
        else
            return static_cast<int>(core::line_cells(line, kCellRules));
    }
    return static_cast<int>(cells);
}

CompareView::CompareView(TableControl& table, ViewSettings& settings)
    : table_(table), settings_(settings) {}

std::vector<CompareItem*>& CompareView::items() {
    return items_;
}
const std::vector<CompareItem*>& CompareView::items() const {
    return items_;
}

// Only the item list grows here; the row appears at the next outline_refresh. The pointer is kept
// without ownership, so the item must outlive its place in the list.
void CompareView::item_added(CompareItem& item) {
    items_.push_back(&item);
}

// A view takes one list for its lifetime: a second one, or null, is refused. The items stay owned
// by the list, and items_ only points at them, so it is emptied first and filled again from the
// list.
bool CompareView::attach(std::unique_ptr<CompareList> list) {
    if (list_ || !list) return false;
    list_ = std::move(list);
    items_.clear();
    for (auto& item : list_->items())
        items_.push_back(item.get());
    build_outline(true);
    return true;
}

std::string CompareView::names() const {
    if (!list_) return {};
    return compare::txt::format(compare::txt::TwoNames,
                                {list_->left_tree().path(), list_->right_tree().path()});
}

// Compares addresses only and never looks inside the item.
bool CompareView::holds(const CompareItem* item) const {
    return item && std::find(items_.begin(), items_.end(), item) != items_.end();
}

// A note takes the place of all expanded rows and counts as one.
std::int32_t CompareView::row_count() const {
    if (expanded_ && !note_.empty()) return 1;
    return static_cast<std::int32_t>(expanded_ ? rows_.size() : outline_.size());
}

void CompareView::add_outline_rows() {
    // outlined_ also moves past items the filter rejects, so an item whose state changes later is
    // looked at again only after build_outline sets the cursor back to 0.
    for (; outlined_ < items_.size(); ++outlined_) {
        CompareItem* item = items_[outlined_];
        if (!passes_filter(item->state(), settings_.filter)) continue;
        outline_.push_back(item);
        tag_width_ = std::max(tag_width_, chars(item->tag()));
        text_width_ = std::max(text_width_, chars(item->result()));
    }
}

void CompareView::build_outline(bool tell) {
    outline_.clear();
    outlined_ = 0;
    tag_width_ = text_width_ = 0;
    add_outline_rows();
    if (!tell) return;
    // The row of the current item is looked up again because filtering shifts the rows. If the
    // filter now hides the item, nothing is selected.
    const auto at = std::find(outline_.begin(), outline_.end(), current_);
    const std::int32_t current_row =
        current_ && at != outline_.end() ? static_cast<std::int32_t>(at - outline_.begin()) : -1;
    table_.new_data(kScreenId);
    if (current_row >= 0) select_row(current_row);
}

void CompareView::outline_refresh() {
    if (expanded_) return;
    const int tag = tag_width_, text = text_width_;
    const auto old_rows = static_cast<std::int32_t>(outline_.size());
    // Only the items added since the last refresh are looked at, so pairing stays linear.
    add_outline_rows();
    // Wider columns or the first rows need the table to start afresh, with the scroll position
    // read before and put back after. Otherwise it is told the new total of rows, not the number
    // added.
    if (tag_width_ > tag || text_width_ > text || old_rows == 0) {
        const std::int32_t top = table_.top_row();
        table_.new_data(kScreenId);
        table_.set_top_row(top);
    } else {
        table_.rows_appended(static_cast<std::int32_t>(outline_.size()), kScreenId);
    }
}

void CompareView::build_expanded() {
    rows_.clear();
    note_.clear();
    composite_ = nullptr;
    tag_width_ = 5;
    text_width_ = 0;
    if (!current_) return;
    if (!current_->binary()) composite_ = current_->composite(settings_.blanks);
    if (!composite_) {
        // A binary pair is never cut into lines; a file that cannot be read has none.
        note_ = current_->trouble().empty() ? current_->result() : current_->trouble();
        text_width_ = chars(note_);
        return;
    }
    // Index 0 is the left file and 1 the right, matching the choice by section side below.
    FileText* files[2] = {current_->left_file(), current_->right_file()};
    std::size_t count = 0;
    for (const CompareSection& s : *composite_)
        if (passes_expand(s.state, settings_.expand_mode))
            count += static_cast<std::size_t>(s.size());
    rows_.reserve(count);
    for (std::size_t si = 0; si < composite_->size(); ++si) {
        const CompareSection& s = (*composite_)[si];
        if (!passes_expand(s.state, settings_.expand_mode)) continue;
        const FileText* f = files[s.side == Side::Left ? 0 : 1];
        std::int32_t left = s.left_number, right = s.right_number;
        for (int i = s.first; i <= s.last; ++i) {
            // The section index counts the hidden sections too, because row_state and cell_text
            // use it directly on the composite.
            rows_.push_back({static_cast<std::int32_t>(si), i, left, right});
            // A number of 0 means the line has none on that side and must stay 0. A three-line
            // section with left number 11 and right number 0 gives 11, 12, 13 on the left and 0
            // throughout on the right.
            if (left) ++left;
            if (right) ++right;
            if (f) text_width_ = std::max(text_width_, display_width(f->text(i)));
        }
    }
}

bool CompareView::expand(CompareItem* item) {
    // An expanded view refuses to expand again, so refilter and recompare_all clear expanded_
    // before calling this.
    if (!item || expanded_) return false;
    current_ = item;
    expanded_ = true;
    selected_ = -1;
    build_expanded();
    table_.new_data(kScreenId);
    return true;
}

bool CompareView::expand_selected() {
    if (expanded_ || selected_ < 0 || selected_ >= row_count()) return false;
    return expand(outline_[static_cast<std::size_t>(selected_)]);
}

void CompareView::show_outline() {
    expanded_ = false;
    rows_.clear();
    note_.clear();
    composite_ = nullptr;
    // A row number from the expanded lines means nothing in the outline; build_outline selects the
    // current item's row instead.
    selected_ = -1;
    build_outline(true);
}

// The line number of the top row, on the side it belongs to.
std::int32_t CompareView::top_line(Side& side) const {
    // Set before the early return, so the caller has a valid side even when there is no top line
    // and the result is 0.
    side = Side::Left;
    const std::int32_t top = table_.top_row();
    if (top < 0 || top >= static_cast<std::int32_t>(rows_.size())) return 0;
    const ViewRow& r = rows_[static_cast<std::size_t>(top)];
    const CompareState s = row_state(top);
    if (s == CompareState::MovedRightSide || s == CompareState::LinesInRightOnly) {
        side = Side::Right;
        return r.right;
    }
    return r.left;
}

void CompareView::scroll_to_line(Side side, std::int32_t line) {
    // A moved copy's number on the side it came from is not its place there.
    const CompareState copy =
        side == Side::Left ? CompareState::MovedRightSide : CompareState::MovedLeftSide;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const std::int32_t n = side == Side::Left ? rows_[i].left : rows_[i].right;
        if (n >= line && row_state(static_cast<std::int32_t>(i)) != copy) {
            table_.set_top_row(static_cast<std::int32_t>(i));
            return;
        }
    }
}

void CompareView::refilter() {
    if (!expanded_) {
        build_outline(true);
        return;
    }
    Side side;
    // Must be read before expand, which throws away the rows it is worked out from.
    const std::int32_t line = top_line(side);
    expanded_ = false;
    expand(current_);
    scroll_to_line(side, line);
}

void CompareView::recompare_all() {
    Side side = Side::Left;
    // Read before the results are discarded, because it looks at the sections of the current item.
    const std::int32_t line = expanded_ ? top_line(side) : 0;
    for (CompareItem* item : items())
        item->discard_results();
    if (!expanded_) return;
    expanded_ = false;
    expand(current_);
    scroll_to_line(side, line);
}

CompareState CompareView::row_state(std::int32_t row) const {
    if (row < 0 || row >= row_count()) return CompareState::Same;
    if (!expanded_) return outline_[static_cast<std::size_t>(row)]->state();
    // Must come before the section lookup: with a note there is no composite and rows_ is empty.
    if (!note_.empty()) return current_->state();
    return (*composite_)[static_cast<std::size_t>(rows_[static_cast<std::size_t>(row)].section)]
        .state;
}

CompareItem* CompareView::row_item(std::int32_t row) const {
    // Every expanded row belongs to the current item, so the row number is not checked.
    if (expanded_) return current_;
    if (row < 0 || row >= row_count()) return nullptr;
    return outline_[static_cast<std::size_t>(row)];
}

bool CompareView::next_change() {
    const std::int32_t n = row_count();
    std::int32_t i = selected_ >= 0 ? selected_ + 1 : table_.top_row();
    if (expanded_) {
        // Leaves the block of changed rows first, then the Same rows after it, to reach the start
        // of the next block. With Same, Same, changed, changed, Same, changed and row 2 selected,
        // the search starts at 3 and stops at 5. Changed sections that touch count as one block.
        while (i < n && row_state(i) != CompareState::Same)
            ++i;
        while (i < n && row_state(i) == CompareState::Same)
            ++i;
    } else {
        // In the outline each differing item is a stop of its own.
        while (i < n && !is_difference(row_state(i)))
            ++i;
    }
    if (i < 0 || i >= n) return false;
    select_row(i);
    return true;
}

bool CompareView::previous_change() {
    std::int32_t i = selected_ >= 0 ? selected_ - 1 : table_.top_row();
    // A start past the end is pulled back to the last row; with no rows it becomes -1 and the
    // search fails.
    if (i >= row_count()) i = row_count() - 1;
    if (expanded_) {
        while (i >= 0 && row_state(i) != CompareState::Same)
            --i;
        // Going backwards, this stops at the last row of the previous block, not its first: in the
        // example of next_change, row 5 leads to row 3.
        while (i >= 0 && row_state(i) == CompareState::Same)
            --i;
    } else {
        while (i >= 0 && !is_difference(row_state(i)))
            --i;
    }
    if (i < 0) return false;
    select_row(i);
    return true;
}

bool CompareView::jump_to_moved() {
    if (!expanded_ || selected_ < 0 || selected_ >= static_cast<std::int32_t>(rows_.size()))
        return false;
    const ViewRow& r = rows_[static_cast<std::size_t>(selected_)];
    const CompareState s = row_state(selected_);
    Side side;
    std::int32_t line;
    // A moved row carries its number in both files, and the other file's number finds the
    // counterpart. A MovedLeftSide row with left 12 and right 40 looks for another row with right
    // 40.
    if (s == CompareState::MovedLeftSide) {
        side = Side::Right;
        line = r.right;
    } else if (s == CompareState::MovedRightSide) {
        side = Side::Left;
        line = r.left;
    } else {
        return false;
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const std::int32_t n = side == Side::Left ? rows_[i].left : rows_[i].right;
        const CompareState si = row_state(static_cast<std::int32_t>(i));
        // The state must differ, or the selected row would find itself, as it holds the same
        // number. The search fails when the expand mode hides the counterpart.
        if (n == line && si != s) {
            select_row(static_cast<std::int32_t>(i));
            return true;
        }
    }
    return false;
}

// selected_ is not set here; a chosen row is recorded in selection.
void CompareView::select_row(std::int32_t row) {
    table_.select({kScreenId, row, 0, 1, 1});
}

std::int32_t CompareView::row_for_line(Side side, std::int32_t line) const {
    // Line numbers start at 1. Without this test, 0 would match the first row that has no number
    // on that side.
    if (!expanded_ || line <= 0) return -1;
    // A moved copy's number on the side it was moved from is shown in parentheses.
    const CompareState copy =
        side == Side::Left ? CompareState::MovedRightSide : CompareState::MovedLeftSide;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const std::int32_t n = side == Side::Left ? rows_[i].left : rows_[i].right;
        if (n == line && row_state(static_cast<std::int32_t>(i)) != copy)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}

std::int32_t CompareView::line_for_editor(Side side) const {
    if (!expanded_ || rows_.empty()) return 0;
    // Without a usable selection the first row stands in. The result is 0 when the row has no
    // number on the asked side.
    const std::int32_t row = selected_ > 0 && selected_ < row_count() ? selected_ : 0;
    const ViewRow& r = rows_[static_cast<std::size_t>(row)];
    return side == Side::Left ? r.left : r.right;
}

// Columns are counted here as if line numbers were shown: 0 is the number, 1 the tag or marker, 2
// the text. Callers with a table column convert it through visible_column first.
std::string CompareView::cell_text(std::int32_t row, int column) const {
    if (row < 0 || row >= row_count()) return {};
    if (!expanded_) {
        const CompareItem* item = outline_[static_cast<std::size_t>(row)];
        if (column == 0) return std::to_string(row + 1);
        return column == 1 ? item->tag() : item->result();
    }
    if (!note_.empty()) return column == 2 ? note_ : column == 1 ? "    " : "";
    const ViewRow& r = rows_[static_cast<std::size_t>(row)];
    const CompareSection& s = (*composite_)[static_cast<std::size_t>(r.section)];
    if (column == 0) {
        if (settings_.line_mode == kNoLineNumbers) return {};
        const bool left = settings_.line_mode == kLeftLineNumbers;
        const std::int32_t n = left ? r.left : r.right;
        if (n == 0) return {};
        // With left numbers shown, a MovedRightSide row with left number 12 reads "(12)": the
        // line's place in the other file, not a place in the order of these rows.
        const bool bracket = (left && s.state == CompareState::MovedRightSide) ||
                             (!left && s.state == CompareState::MovedLeftSide);
        return bracket ? "(" + std::to_string(n) + ")" : std::to_string(n);
    }
    if (column == 1) return state_marker(s.state);
    // The row's line index counts within the file of its section's side, so the text must come
    // from that file.
    const FileText* f = s.side == Side::Left ? current_->left_file() : current_->right_file();
    return f ? display_text(f->text(r.line)) : std::string();
}

int CompareView::visible_column(int table_column) const {
    // Without the number column, table column 0 is the tag, so everything shifts by one. The
    // column count in table_size has to agree with this.
    return settings_.line_mode == kNoLineNumbers ? table_column + 1 : table_column;
}

bool CompareView::table_size(TableProps& p) const {
    const bool numbers = settings_.line_mode != kNoLineNumbers;
    p.rows = row_count();
    p.columns = numbers ? 3 : 2;
    p.fixed_columns = numbers ? 1 : 0;
    p.fixed_rows = 0;
    p.fixed_selectable = false;
    p.line_under_fixed_rows = true;
    p.line_after_fixed_columns = true;
    p.style = kStyleWholeRows | (expanded_ ? kStyleInvertFirstColumn : 0);
    p.notify_scroll = true;
    p.defaults = {};
    return true;
}

bool CompareView::table_columns(std::int32_t id, int first, std::span<ColumnDesc> columns) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const int c = visible_column(first + static_cast<int>(i));
        ColumnDesc& d = columns[i];
        d.props = {};
        d.props.flags = cellflag::Alignment;
        d.props.alignment = c == 0 ? kAlignCentre : kAlignLeft;
        if (c == 0)
            d.width_chars = 5 + 1;
        else if (c == 1)
            d.width_chars = tag_width_ + tag_width_ / 20 + 1;
        else
            d.width_chars = text_width_ + 1;
        // Text is set in the fixed font except when printing.
        if (c == 2 && id != kPrintId) {
            d.props.flags |= cellflag::Font;
            d.props.font = kFixedFont;
        }
    }
    return true;
}

bool CompareView::table_cells(std::int32_t, std::int32_t row, int first, std::span<Cell> cells,
                              bool printing) const {
    if (row < 0 || row >= row_count()) return false;
    const CompareState state = row_state(row);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        Cell& cell = cells[i];
        cell.text = cell_text(row, visible_column(first + static_cast<int>(i)));
        // A buffer size of 0 means no limit, and testing for it first keeps the unsigned
        // subtraction from wrapping. A size of 80 leaves at most 79 bytes.
        if (cell.buffer_size > 0 && cell.text.size() > cell.buffer_size - 1)
            cell.text.resize(cell.buffer_size - 1);
        cell.props = {};
        if (!printing) colour_of(state, !expanded_, cell.props);
    }
    return true;
}

void CompareView::selection(const Selection& s) {
    // An empty selection is stored as -1, which the moves between changes take as a sign to start
    // from the top row.
    selected_ = s.rows > 0 ? s.row : -1;
}

} // namespace vx::compare::ui
