// Cursor movement, scrolling and the caret of a document window.
#include "editor/view/view_model.h"

#include <algorithm>

namespace vx::view {

namespace {
// One flag for all windows, not one per model. up() and down() read it to choose between a single
// step and the faster stepping of a held key, so whoever sets it must also reset it on release.
bool g_held_arrow = false;
} // namespace

bool held_arrow() {
    return g_held_arrow;
}
void set_held_arrow(bool on) {
    g_held_arrow = on;
}

ViewModel::ViewModel(core::EditView& view, const core::EditOptions& options, ViewSurface& surface)
    : view_(view), options_(options), surface_(&surface) {}

// The wrap column depends on both the cell and the window width, so it is worked out here and
// again in resize(). With a client width of 806 and cells 8 wide it is (806 - 6) / 8 - 2 = 98. The
// result is at most 1023 and fits the 16-bit cast.
void ViewModel::set_cell(CellSize cell) {
    geo_.cell = cell;
    view_.set_wrap_column(static_cast<std::uint16_t>(geo_.wrap_column()));
}

void ViewModel::resize(int width, int height) {
    geo_.client_width = std::max(width, 0);
    geo_.client_height = std::max(height, 0);
    view_.set_wrap_column(static_cast<std::uint16_t>(geo_.wrap_column()));
    // Nothing scrolls while the window is being sized. The flag stays up until
    // keep_cursor_visible() runs, which an edit sees to before it starts.
    keep_visible_pending_ = true;
}

void ViewModel::moved() {
    surface_->caret_moved();
    surface_->position_changed();
}

// The document's count may be behind the lines the cursor has reached. This only raises it and
// never lowers it, so it is harmless after a movement that went nowhere.
void ViewModel::raise_count() {
    if (view_.current_line_number() > document().line_count())
        document().raise_line_count(view_.current_line_number());
}

bool ViewModel::cursor_up_one() {
    return view_.cursor_up();
}

bool ViewModel::cursor_down_one() {
    return view_.cursor_down();
}

bool ViewModel::top_up_one() {
    return view_.top_up();
}

bool ViewModel::top_down_one() {
    return view_.top_down();
}

// Returns without a repaint or a scroll bar notice if the clamped value is the present one, so
// callers need not compare first. It redraws the whole window; the two functions below shift what
// is painted.
void ViewModel::set_first_column(int first, bool repaint) {
    first = std::clamp(first, 0, kMaxColumn);
    if (first == view_.first_column()) return;
    view_.set_first_column(first);
    if (repaint) surface_->invalidate_all();
    surface_->scroll_bars_changed();
}

// The surface gets the shift of the picture, which is opposite to the movement: from 8 hidden
// columns to 12 it is -4. At kMaxColumn nothing is left to scroll and the surface is not told.
void ViewModel::scroll_right_by(int columns) {
    const int before = view_.first_column();
    const int after = std::min(before + columns, kMaxColumn);
    if (after == before) return;
    view_.set_first_column(after);
    surface_->scroll_columns(before - after);
    surface_->scroll_bars_changed();
}

void ViewModel::scroll_left_by(int columns) {
    const int before = view_.first_column();
    const int after = std::max(before - columns, 0);
    if (after == before) return;
    view_.set_first_column(after);
    surface_->scroll_columns(before - after);
    surface_->scroll_bars_changed();
}

core::CellRules ViewModel::rules() const {
    return {static_cast<std::uint32_t>(options_.tab()), document().utf8()};
}

// Empty for a missing line or one without text, so callers need no null test. The line end is left
// out. The view refers to the line's own bytes and must not be used after the line has changed.
std::string_view ViewModel::cursor_text() const {
    const core::LineRecord* r = view_.current_line();
    return r && r->text ? r->visible(view_.line_end()) : std::string_view();
}

// Built for the same line and rules as cursor_text(); use the two together and never with the text
// of another line.
const core::CellIndex* ViewModel::cursor_index() const {
    return &view_.cell_index(view_.current_line(), rules());
}

// Columns count from 1 and cells from 0, hence the subtraction. Inside a tab or a wide character
// the result is the byte where it starts. With the cursor beyond the text the result may be past
// the last byte, so callers compare it with the text's size before using it.
std::uint32_t ViewModel::cursor_byte() const {
    return core::byte_of_cell(cursor_text(), static_cast<std::uint64_t>(view_.column() - 1),
                              rules(), core::Snap::Before, cursor_index())
        .byte;
}

void ViewModel::set_column_at_byte(std::uint32_t at) {
    view_.set_column(
        static_cast<std::int64_t>(core::cell_of_byte(cursor_text(), at, rules(), cursor_index())) +
        1);
}

// Moving to another line keeps the column number, which may fall inside a tab or a wide character
// there. On a line starting with a tab four cells wide, column 3 becomes column 1 with
// Snap::Before.
void ViewModel::snap_column(core::Snap snap) {
    const core::CellPos p =
        core::byte_of_cell(cursor_text(), static_cast<std::uint64_t>(view_.column() - 1), rules(),
                           snap, cursor_index());
    view_.set_column(static_cast<std::int64_t>(p.cell) + 1);
}

void ViewModel::right() {
    view_.ensure_fresh();
    // One caret unit on: a whole character, a tab, an escaped byte; past the text one cell.
    const std::string_view text = cursor_text();
    const std::uint32_t at = cursor_byte();
    if (at < text.size())
        set_column_at_byte(core::next_edge(text, at, rules()));
    else
        view_.set_column(view_.column() + 1);
    // With 80 visible columns and none hidden, column 80 still fits and column 81 scrolls by one
    // tab width, so that typing or stepping on does not scroll at each character.
    if (view_.column() - view_.first_column() > visible_columns()) scroll_right_by(options_.tab());
    moved();
}

void ViewModel::left() {
    view_.ensure_fresh();
    if (view_.column() == 1) {
        // On the first line up() changes nothing, and only the line number tells. Without the
        // comparison, Left at the very start of the document would jump to the end of that line.
        const std::uint32_t before = view_.current_line_number();
        up();
        if (view_.current_line_number() != before) end();
        return;
    }
    const std::string_view text = cursor_text();
    const std::uint32_t at = cursor_byte();
    // The end of the text still steps back by a whole character; only a cursor beyond it goes back
    // cell by cell. Byte 0 can occur here at a column above 1, inside a first tab, and then leads
    // to column 1.
    if (at <= text.size())
        set_column_at_byte(at > 0 ? core::prev_edge(text, at, rules()) : 0);
    else
        view_.set_column(view_.column() - 1);
    if (view_.column() <= view_.first_column())
        scroll_left_by(std::min<int>(view_.first_column(), options_.tab()));
    moved();
}

void ViewModel::up() {
    view_.ensure_fresh();
    if (!held_arrow()) {
        // Noted before anything moves. The top goes up ahead of the cursor, so the cursor is not
        // left above the window, and the test for a preceding line comes first, so the first line
        // scrolls nothing.
        const bool on_top = view_.current_line() == view_.top_line();
        if (!view_.prev_line(view_.current_line())) return;
        if (on_top || cursor_row() <= 0) {
            top_up_one();
            surface_->scroll_rows(1);
        }
        cursor_up_one();
        snap_column(core::Snap::Before);
        moved();
        surface_->scroll_bars_changed();
        return;
    }
    int top_moved = 0;
    bool any = false;
    // The loop ends as soon as the cursor is inside the window. From row 5 a held key therefore
    // moves one line; from row 0 each step leaves the window, the top follows, and three lines go
    // by. The surface is scrolled once for all of them.
    for (int i = 0; i < kHeldArrowSteps; ++i) {
        if (!cursor_up_one()) break;
        any = true;
        if (cursor_row() >= 0) break;
        if (top_up_one()) ++top_moved;
    }
    if (!any) return;
    if (top_moved) surface_->scroll_rows(top_moved);
    snap_column(core::Snap::Before);
    moved();
    surface_->scroll_bars_changed();
}

void ViewModel::down() {
    view_.ensure_fresh();
    // The last whole row; a partly shown row below it already calls for scrolling.
    const int last_row = visible_rows() - 1;
    if (!held_arrow()) {
        if (!view_.next_line(view_.current_line())) return;
        if (cursor_row() >= last_row) {
            top_down_one();
            surface_->scroll_rows(-1);
        }
        cursor_down_one();
        raise_count();
        snap_column(core::Snap::Before);
        moved();
        surface_->scroll_bars_changed();
        return;
    }
    int top_moved = 0;
    bool any = false;
    // The mirror of the loop in up(): one line while the cursor stays within the window, up to
    // three at its lower edge. The top moves after the cursor here, and the count is raised once
    // at the end.
    for (int i = 0; i < kHeldArrowSteps; ++i) {
        if (!cursor_down_one()) break;
        any = true;
        if (cursor_row() <= last_row) break;
        if (top_down_one()) ++top_moved;
    }
    if (!any) return;
    raise_count();
    if (top_moved) surface_->scroll_rows(-top_moved);
    snap_column(core::Snap::Before);
    moved();
    surface_->scroll_bars_changed();
}

// The underscore and the period count as part of a word whatever the options say, so a.b is passed
// in one step if letters are word characters. Units that are not plain text, such as tabs, end a
// word.
bool ViewModel::word_stop(std::string_view text, std::uint32_t at) const {
    const core::CellUnit u = core::unit_at(text, at, 0, rules());
    return u.kind == core::UnitKind::Text &&
           (u.code == '_' || u.code == '.' || options_.is_word_code(u.code, rules().utf8));
}

void ViewModel::word_left() {
    view_.ensure_fresh();
    // From column 1 the search goes on at the end of the line above and finds its last word in the
    // same step. If that line is empty the cursor is at column 1 again, and the step ends there.
    if (view_.column() == 1) {
        if (!view_.prev_line(view_.current_line())) return;
        left(); // up a line and to its end
        if (view_.column() == 1) return;
    }
    const std::string_view text = cursor_text();
    if (text.empty()) {
        set_column(1);
        return;
    }
    const core::CellRules r = rules();
    // Back over what is not a word, then over the word: stepping by whole characters.
    auto at = static_cast<std::uint32_t>(std::min<std::size_t>(cursor_byte(), text.size()));
    // Both loops look at the character before the place, not at it. In "ab, cd" from the c at byte
    // 4, the first loop goes back over the space and the comma to byte 2, the second over the word
    // to byte 0, if letters are word characters.
    while (at > 0 && !word_stop(text, core::prev_edge(text, at, r)))
        at = core::prev_edge(text, at, r);
    while (at > 0 && word_stop(text, core::prev_edge(text, at, r)))
        at = core::prev_edge(text, at, r);
    set_column_at_byte(at);
    keep_cursor_visible();
    moved();
}

void ViewModel::word_right() {
    view_.ensure_fresh();
    const std::string_view text = cursor_text();
    const core::CellRules r = rules();
    std::uint32_t at = cursor_byte();
    // The last character of the line is as far as a word step goes on it.
    const std::uint32_t last =
        text.empty() ? 0 : core::prev_edge(text, static_cast<std::uint32_t>(text.size()), r);
    // In "ab, cd" the last character is at byte 5. From byte 0 the loops pass the word to byte 2
    // and the gap to byte 4. The next step stops at byte 5, and the one after it finds no place
    // ahead on the line and goes to column 1 of the line below. On the last line it then stays
    // put.
    if (at < last) {
        if (word_stop(text, at))
            while (at < last && word_stop(text, at))
                at = core::next_edge(text, at, r);
        while (at < last && !word_stop(text, at))
            at = core::next_edge(text, at, r);
        set_column_at_byte(at);
        keep_cursor_visible();
        moved();
        return;
    }
    if (!view_.next_line(view_.current_line())) return;
    down();
    home();
}

void ViewModel::home() {
    view_.ensure_fresh();
    view_.set_column(1);
    set_first_column(0, true);
    moved();
}

void ViewModel::end() {
    view_.ensure_fresh();
    // The minimum is taken in 64 bits, before the cast, so a very long line cannot overflow the
    // int.
    const int column =
        static_cast<int>(std::min<std::uint64_t>(cursor_index()->cells() + 1, kMaxColumn));
    view_.set_column(column);
    if (column <= view_.first_column())
        set_first_column(0, true);
    else if (column - view_.first_column() > visible_columns())
        set_first_column(column - visible_columns(), true);
    moved();
}

void ViewModel::page_up() {
    view_.ensure_fresh();
    bool any = false;
    for (int i = 0; i < visible_rows(); ++i) {
        // Top and cursor go up together, which keeps the cursor in its row. If the first line is
        // reached before a full page is done, the page turns into a jump to the start of the
        // document, column 1 included.
        if (view_.top_line_number() <= 1 || !view_.prev_line(view_.top_line())) {
            top_of_file();
            return;
        }
        top_up_one();
        cursor_up_one();
        any = true;
    }
    if (!any) return;
    surface_->invalidate_all();
    surface_->scroll_bars_changed();
    moved();
}

void ViewModel::page_down() {
    view_.ensure_fresh();
    bool any = false;
    for (int i = 0; i < visible_rows(); ++i) {
        // The cursor leads and the top follows only a step it has made. With 12 lines left below
        // the cursor in a window of 30 rows, both move 12 lines.
        if (!cursor_down_one()) break;
        top_down_one();
        any = true;
    }
    if (!any) return;
    raise_count();
    surface_->invalidate_all();
    surface_->scroll_bars_changed();
    moved();
}

void ViewModel::top_of_file() {
    view_.ensure_fresh();
    // Taken before the cursor is moved, so a window already at the start is not redrawn. The
    // cached lines are rebuilt only if a line number differs; a change of column alone does not
    // need it.
    const bool changed = view_.top_line_number() != 1 || view_.current_line_number() != 1 ||
                         view_.column() != 1 || view_.first_column() != 0;
    if (view_.top_line_number() != 1 || view_.current_line_number() != 1)
        view_.rebuild_from(document().first_block(), 1);
    view_.set_column(1);
    view_.set_first_column(0);
    if (changed) surface_->invalidate_all();
    surface_->scroll_bars_changed();
    moved();
}

void ViewModel::end_of_file() {
    view_.ensure_fresh();
    const std::uint32_t before_top = view_.top_line_number(),
                        before_cur = view_.current_line_number();
    const int before_first = view_.first_column();
    // Counts the lines anew instead of using the stored count, which may be behind the text.
    const std::uint32_t count = document().count_lines();
    view_.locate_line(count);
    // Walks the top up from the last line until that line is in the last whole row: 29 steps for
    // 30 rows. A shorter document ends the loop early with its first line on top.
    for (int i = 0; i < visible_rows() - 1; ++i)
        if (!top_up_one()) break;
    view_.set_column(1);
    view_.set_first_column(0);
    if (before_top != view_.top_line_number() || before_cur != view_.current_line_number() ||
        before_first != 0)
        surface_->invalidate_all();
    surface_->scroll_bars_changed();
    // Sets the column at the line's end, scrolls sideways if needed and gives the movement
    // notices, so none are given here.
    end();
}

void ViewModel::go_to_line(std::uint32_t n, bool update) {
    view_.ensure_fresh();
    if (n == 0) n = 1;
    if (n == view_.current_line_number()) return;
    const std::int64_t on_screen = static_cast<std::int64_t>(n) - view_.top_line_number();
    int target = 0;
    if (on_screen >= 0 && on_screen < visible_rows()) {
        target = static_cast<int>(on_screen);
    } else {
        target = (visible_rows() - 1) / 2;
        surface_->invalidate_all();
    }
    view_.locate_line(n);
    for (int i = 0; i < target; ++i)
        if (!top_up_one()) break;
    if (update) {
        // The count follows the line reached, never a number past the document's end.
        raise_count();
        surface_->scroll_bars_changed();
    }
    keep_cursor_visible();
    moved();
}

void ViewModel::set_column(int n) {
    view_.ensure_fresh();
    view_.set_column(std::clamp(n, 1, kMaxColumn));
    snap_column(core::Snap::Before); // never inside a tab or a wide character
    keep_cursor_visible();
    moved();
}

void ViewModel::cursor_to_point(int x, int y) {
    view_.ensure_fresh();
    const int cw = geo_.cell.w();
    const int first_before = view_.first_column();
    // Half a cell is added so that a click goes to the nearer cell edge. With cells 8 wide and
    // nothing hidden, x = 17 gives column 2 and x = 18 gives column 3. A click in the margin
    // counts as one at its right edge.
    int column = view_.first_column() + (std::max(x, kMargin) + cw / 2 - kMargin) / cw + 1;
    column = std::clamp(column, 1, kMaxColumn);
    int row = std::max(y, 0) / geo_.cell.h();
    // A partly shown bottom row stands for the one above it: with rows 16 high and a client height
    // of 100, y = 98 is row 6, which would end at 112, so row 5 is taken.
    if (row > 0 && (row + 1) * geo_.cell.h() > geo_.client_height) --row;
    row = std::min(row, visible_rows() - 1); // a point below the window means its last row
    view_.set_column(column);
    if (view_.column() - view_.first_column() > visible_columns())
        scroll_right_by(view_.column() - view_.first_column() - visible_columns());
    // Steps line by line, so a click below the last line of a short document leaves the cursor on
    // that last line.
    while (cursor_row() < row && cursor_down_one()) {
    }
    while (cursor_row() > row && cursor_up_one()) {
    }
    // A click inside a tab or a wide character goes to its nearer edge, by the pixel.
    const std::string_view text = cursor_text();
    // Uses the first column from before the scrolling above, because the click was aimed at the
    // text as it was painted then.
    const std::int64_t px = std::int64_t{first_before} * cw + std::max(x, kMargin) - kMargin;
    const core::CellPos at =
        core::byte_of_cell(text, static_cast<std::uint64_t>(px / cw), rules(), core::Snap::Before);
    if (at.byte < text.size()) {
        const core::CellUnit u = core::unit_at(text, at.byte, at.cell, rules());
        const std::int64_t start = static_cast<std::int64_t>(u.cell) * cw;
        const std::int64_t end = static_cast<std::int64_t>(u.cell + u.width) * cw;
        // A tie goes to the right edge. For a tab over cells 0 to 4 at 8 pixels each, pixel 15
        // gives column 1 and pixel 16 gives column 5. Beyond the text the column worked out
        // earlier stands.
        view_.set_column(
            static_cast<std::int64_t>(end - px <= px - start ? u.cell + u.width : u.cell) + 1);
    }
    raise_count();
    surface_->scroll_bars_changed();
    moved();
}

void ViewModel::keep_cursor_visible() {
    view_.ensure_fresh();
    keep_visible_pending_ = false;
    int first = view_.first_column();
    // A caret hidden on the left first brings the view back to column 1, and the next line scrolls
    // right from there as far as needed. With 200 columns hidden, 80 visible and the caret in
    // column 150, 70 are hidden afterwards.
    if (view_.column() <= first) first = 0;
    if (view_.column() - first > visible_columns()) first = view_.column() - visible_columns();
    set_first_column(first, true);
    bool moved_line = false;
    // Here the cursor goes up into the window and the top stays, for instance after the window was
    // made lower. after_edit() does the reverse, since the place of an edit must not change.
    while (cursor_row() > visible_rows() - 1 && cursor_up_one())
        moved_line = true;
    if (moved_line) moved();
    surface_->caret_moved();
}

void ViewModel::after_edit() {
    view_.ensure_fresh();
    // An edit may leave the cursor above the top (a join at the top row, a deleted selection):
    // the top follows it there.
    if (view_.current_line_number() < view_.top_line_number()) {
        view_.top_to_cursor();
        surface_->invalidate_all();
    }
    int first = view_.first_column();
    // Leaves a tab width of text visible before the caret: column 20 with tabs of 4 hides 15
    // columns.
    if (view_.column() <= first) first = std::max(0, view_.column() - 1 - options_.tab());
    // On by whole tab widths until the caret shows (counted, not stepped: a long line's
    // caret may lie millions of columns on).
    if (const int past = view_.column() - first - visible_columns(); past > 0) {
        const int tab = options_.tab();
        // Rounds up to whole tabs. With 80 visible columns, tabs of 4 and the caret in column 90,
        // 10 columns are missing, so 12 are hidden and the caret is 78 columns in.
        first += (past + tab - 1) / tab * tab;
    }
    if (first != view_.first_column()) {
        set_first_column(std::min(first, kMaxColumn), true);
    }
    // The top goes down to the cursor, so the cursor keeps the line the edit left it on.
    while (cursor_row() > visible_rows() - 1) {
        if (!top_down_one()) break;
        surface_->invalidate_all();
    }
    raise_count();
    surface_->scroll_bars_changed();
    moved();
}

void ViewModel::horizontal_scroll(ScrollAction action, int position) {
    view_.ensure_fresh();
    const int tab = options_.tab();
    int first = view_.first_column();
    switch (action) {
    case ScrollAction::LineBack:
        first = std::max(first - tab, 0);
        break;
    case ScrollAction::LineForward:
        // A forward step is made only if it ends below kMaxColumn; close to the limit the view
        // stays where it is instead of being clamped to it.
        if (first < kMaxColumn - tab) first += tab;
        break;
    case ScrollAction::PageBack:
        first = std::max(first - kPageColumns, 0);
        break;
    case ScrollAction::PageForward:
        if (first < kMaxColumn - kPageColumns) first += kPageColumns;
        break;
    case ScrollAction::ThumbTrack:
    case ScrollAction::ThumbPosition:
        first = std::clamp(position, 0, kMaxColumn);
        break;
    case ScrollAction::End:
        return;
    }
    if (first == view_.first_column()) return;
    const int before = view_.first_column();
    view_.set_first_column(first);
    surface_->scroll_columns(before - first);
    surface_->scroll_bars_changed();
    // The caret is drawn along with the view: with 20 columns hidden and 80 visible it is held
    // between columns 21 and 100. Left outside, it would make the next movement scroll back.
    if (view_.column() <= view_.first_column())
        view_.set_column(std::min(view_.first_column() + 1, kMaxColumn));
    if (view_.column() - view_.first_column() > visible_columns())
        view_.set_column(std::max(view_.first_column() + visible_columns(), 1));
    moved();
}

// The range covers the fixed width, the cursor's line and the columns already hidden, so the
// scroll bar's position does not exceed its maximum. The cap is applied before the cast to int.
int ViewModel::horizontal_maximum() const {
    const std::uint64_t cells = cursor_index()->cells();
    return static_cast<int>(std::min<std::uint64_t>(
        std::max<std::uint64_t>({kScrollColumns, cells, std::uint64_t(view_.first_column())}),
        kMaxColumn));
}

void ViewModel::vertical_scroll(ScrollAction action, int position) {
    view_.ensure_fresh();
    switch (action) {
    case ScrollAction::LineBack:
        if (view_.top_line_number() <= 1) {
            // With the document's start already on top there is nothing to scroll, so the cursor
            // goes up a line instead, until it reaches the top line.
            if (view_.current_line() != view_.top_line() && cursor_up_one()) moved();
            return;
        }
        if (!top_up_one()) return;
        surface_->scroll_rows(1);
        // The text has moved down a row; a cursor that was in the last row is taken up a line to
        // stay in the window.
        if (cursor_row() > visible_rows() - 1 && cursor_up_one()) moved();
        surface_->scroll_bars_changed();
        return;
    case ScrollAction::LineForward: {
        // Noted before the top moves, as the comparison would fail afterwards. A cursor on the
        // line that scrolls out goes down with the top.
        const bool on_top = view_.current_line() == view_.top_line();
        if (!view_.next_line(view_.top_line())) return;
        top_down_one();
        surface_->scroll_rows(-1);
        if (on_top && cursor_down_one()) {
            raise_count();
            moved();
        }
        surface_->scroll_bars_changed();
        return;
    }
    case ScrollAction::PageBack:
        page_up();
        return;
    case ScrollAction::PageForward:
        page_down();
        return;
    case ScrollAction::ThumbTrack:
    case ScrollAction::ThumbPosition: {
        const std::uint64_t line =
            static_cast<std::uint64_t>(std::max(position, 0)) * document().scroll_scale() + 1;
        go_to_line(static_cast<std::uint32_t>(std::min<std::uint64_t>(line, 0xFFFFFFFFu)), true);
        return;
    }
    case ScrollAction::End:
        // go_to_line() may have stopped at another line than the thumb showed, so the bar is set
        // again when the thumb is let go.
        surface_->scroll_bars_changed();
        return;
    }
}

int ViewModel::vertical_maximum() const {
    return static_cast<int>(document().scroll_range_max());
}

// Follows the cursor's line, not the top line, which fits dragging the thumb, as that moves the
// cursor.
int ViewModel::vertical_position() const {
    return static_cast<int>(document().scroll_position(view_.current_line_number()));
}

// May lie outside the window when the cursor has been scrolled away; caret_visible() tells whether
// it can be shown.
Point ViewModel::caret_point() const {
    return {geo_.column_x(view_.column(), view_.first_column()), geo_.row_y(cursor_row())};
}

bool ViewModel::caret_visible() const {
    const int cell = view_.column() - view_.first_column() - 1;
    // One cell and one row more than the whole ones are allowed, because partly shown ones are
    // painted as well: with 80 visible columns the cell numbered 80 from zero still counts.
    return cell >= 0 && cell < visible_columns() + 1 && cursor_row() >= 0 &&
           cursor_row() <= visible_rows();
}

core::LineRecord* ViewModel::line_at_row(int row) const {
    view_.ensure_fresh(); // another window's change reaches this cache before it is read
    core::LineRecord* r = view_.top_line();
    // Walks from the top line and gives null for a row past the document's end, which callers must
    // test. Row 0 and negative rows give the top line.
    for (int i = 0; r && i < row; ++i)
        r = view_.next_line(r);
    return r;
}

} // namespace vx::view
