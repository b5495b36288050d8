/*
 * Draws a scrolling grid of text cells fetched on demand from a TableOwner, and turns mouse and
 * key input into selections reported back to it. new_data asks the owner for size and columns,
 * measure turns them into pixels, and lay_out refits the scroll bars and column edges. Painting
 * maps screen rows to data rows through offset_, the count of rows scrolled, and reads cells
 * through a cache that has to be cleared when their contents change. Until new_data succeeds
 * has_data_ is false and only a white background is painted. Printing builds its own layout but
 * shares the fetching and row drawing.
 */
#include "compare/ui/qt/table_window.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace vx::compare::ui {
namespace {

// The longest range given to the vertical scroll bar; update_scrollbars scales down tables that
// need more.
constexpr int kMaxRange = 32766;
constexpr int kTabChars = 8;

// The low byte is red, the next green, the next blue: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor colour(std::uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

// Cell bytes as shown: UTF-8, tabs advanced to the next multiple of 8 characters.
QString shown(const std::string& bytes) {
    QString s = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (!s.contains(QLatin1Char('\t'))) return s;
    QString out;
    for (QChar c : s) {
        if (c == QLatin1Char('\t')) {
            // Measured on the output, so spaces from earlier tabs count. After 2 characters a tab
            // adds 6 spaces; after exactly 8 it adds another 8.
            const qsizetype next = (out.size() / kTabChars + 1) * kTabChars;
            out += QString(next - out.size(), QLatin1Char(' '));
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

TableWindow::TableWindow(TableOwner& owner, QWidget* parent)
    : QAbstractScrollArea(parent), owner_(owner),
      fixed_font_(QFontDatabase::systemFont(QFontDatabase::FixedFont)) {
    setObjectName(QStringLiteral("GTableClass"));
    viewport()->setAutoFillBackground(true);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    viewport()->setPalette(pal);
    // Moves must arrive with no button down, or the cursor could not change over a column border.
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    verticalScrollBar()->setRange(0, 1);
    horizontalScrollBar()->setRange(0, 1);
    // Steps and pages move by rows, whatever the scale of the thumb.
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int action) {
        std::int32_t n = 0;
        // screen_rows_ counts a last row that may be cut off, so a page is two less than the full
        // rows: 11 gives 10 full rows and a page of 8.
        const int page = std::max(1, screen_rows_ - 3);
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            n = 1;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            n = -1;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            n = page;
            break;
        case QAbstractSlider::SliderPageStepSub:
            n = -page;
            break;
        // Thumb drags are not handled here; they reach the table through scrollContentsBy.
        default:
            return;
        }
        scroll_rows(n);
        // Qt takes over the slider position after this signal. Setting it to where scroll_rows
        // ended replaces the bar's own step, which would be worth scale_ rows a unit.
        verticalScrollBar()->setSliderPosition(offset_ / scale_);
    });
}

// The owner is called from here, so it must outlive the window.
TableWindow::~TableWindow() {
    if (has_data_) owner_.table_closing(layout_.props.id);
}

QFont TableWindow::font_for(const CellProps& p, const QFont& window_font,
                            const QFont& fixed) const {
    return (p.flags & cellflag::Font) && p.font == kFixedFont ? fixed : window_font;
}

// Fills in what the cell leaves unset, first from its column and then from the table defaults.
// Each value taken also sets its flag in out, which is why the table default can't overwrite a
// column's value. Row height and pixel width are not passed down here, as measure reads them
// itself.
CellProps TableWindow::resolve(const Layout& l, int column, const CellProps& cell) const {
    CellProps out = cell;
    const CellProps* sources[] = {&l.columns[static_cast<std::size_t>(column)].props,
                                  &l.props.defaults};
    for (const CellProps* s : sources) {
        auto take = [&](std::uint16_t flag, auto member) {
            if (!(out.flags & flag) && (s->flags & flag)) {
                out.*member = s->*member;
                out.flags |= flag;
            }
        };
        take(cellflag::TextColour, &CellProps::text_colour);
        take(cellflag::Background, &CellProps::background);
        take(cellflag::Font, &CellProps::font);
        take(cellflag::Alignment, &CellProps::alignment);
        take(cellflag::Box, &CellProps::box);
    }
    return out;
}

// Computes row height, column widths and their total for one device. It depends only on the layout
// and the fonts, so it can be run again after a column's properties change.
void TableWindow::measure(Layout& l, const QFont& window_font, const QFont& fixed,
                          QPaintDevice* device) {
    QFontMetrics wm(window_font, device), fm(fixed, device);
    const bool table_fixed =
        (l.props.defaults.flags & cellflag::Font) && l.props.defaults.font == kFixedFont;
    // Used for cell margins and the horizontal scroll step; never below 1, even for a font that
    // reports no width.
    l.char_w = std::max(1, (table_fixed ? fm : wm).averageCharWidth());
    if (l.props.defaults.flags & cellflag::RowHeight)
        l.row_h = std::max(1, l.props.defaults.pixel_height);
    else
        l.row_h = std::max(wm.height() + wm.leading(), fm.height() + fm.leading());
    l.width.assign(l.columns.size(), 0);
    l.total_w = 0;
    for (std::size_t c = 0; c < l.columns.size(); ++c) {
        const CellProps& p = l.columns[c].props;
        int w;
        if (p.flags & cellflag::PixelWidth)
            w = p.pixel_width;
        else if (l.props.defaults.flags & cellflag::PixelWidth)
            w = l.props.defaults.pixel_width;
        else {
            // The column's own font setting wins over the table's; the cells' fonts play no part
            // in the width.
            const bool fixed_col = (p.flags & cellflag::Font) ? p.font == kFixedFont : table_fixed;
            const int cw = std::max(1, (fixed_col ? fm : wm).averageCharWidth());
            // The extra character makes room for the half-character margins draw_row leaves on
            // both sides. With 10 characters of 7 pixels the width is 11 * 7 + 2 = 79.
            w = (l.columns[c].width_chars + 1) * cw + 2;
        }
        l.width[c] = std::max(1, w);
        l.total_w += l.width[c];
    }
}

// Starts from an empty layout and returns false when the owner refuses or reports a negative size,
// leaving l only partly filled. A table with no columns is accepted without asking for them.
bool TableWindow::build_layout(std::int32_t id, Layout& l, const QFont& window_font,
                               const QFont& fixed, QPaintDevice* device) {
    l = Layout{};
    l.props.id = id;
    if (!owner_.table_size(l.props) || l.props.columns < 0 || l.props.rows < 0) return false;
    l.columns.assign(static_cast<std::size_t>(l.props.columns), ColumnDesc{});
    if (!l.columns.empty() && !owner_.table_columns(id, 0, l.columns)) return false;
    measure(l, window_font, fixed, device);
    return true;
}

// Switches to another table, starting at its top with nothing selected. The selection is reset
// before lay_out, and the owner hears of it only if the layout was built.
void TableWindow::new_data(std::int32_t id) {
    has_data_ = build_layout(id, layout_, font(), fixed_font_, viewport());
    cache_.clear();
    offset_ = 0;
    hoffset_ = 0;
    scale_ = 1;
    mouse_ = 0;
    set_selection({}, true);
    lay_out();
    viewport()->update();
}

void TableWindow::refresh() {
    if (!has_data_) return;
    TableProps p;
    p.id = layout_.props.id;
    if (owner_.table_size(p)) {
        // True for any change in the row count, fewer rows included; lay_out then also pulls
        // offset_ back into range.
        const bool grew = p.rows != layout_.props.rows;
        // The old defaults are kept because the measured row height and column widths were derived
        // from them.
        p.defaults = layout_.props.defaults;
        layout_.props = p;
        if (grew) lay_out();
    }
    cache_.clear();
    viewport()->update();
}

void TableWindow::close_data() {
    if (has_data_) {
        // Cleared before the call, so an owner that calls close_data again from table_closing is
        // not notified twice.
        has_data_ = false;
        owner_.table_closing(layout_.props.id);
    }
    cache_.clear();
    layout_ = Layout{};
    selection_ = {};
    offset_ = 0;
    lay_out();
    viewport()->unsetCursor();
    viewport()->update();
}

// Takes growth only; an equal or smaller count is ignored. The cache, scroll position and
// selection stay as they are, so rows already fetched must not have changed. For changed contents
// there is refresh.
void TableWindow::rows_appended(std::int32_t rows, std::int32_t id) {
    if (!has_data_ || rows <= layout_.props.rows) return;
    layout_.props.id = id;
    layout_.props.rows = rows;
    lay_out();
    viewport()->update();
}

// Has to run after any change to the row count, widths or viewport size, since scrolling, painting
// and hit tests use what it computes.
void TableWindow::lay_out() {
    const int rh = has_data_ ? layout_.row_h : 1;
    // One more than the rows that fit whole, to cover a partly visible one: a height of 205 with
    // rows of 20 gives 11.
    screen_rows_ = has_data_ ? viewport()->height() / rh + 1 : 0;
    update_scrollbars();
    place_columns();
}

void TableWindow::update_scrollbars() {
    // Changing a bar's range can move its value and call scrollContentsBy while offsets and scale
    // are half updated; the flag makes that call return at once.
    syncing_ = true;
    if (!has_data_) {
        verticalScrollBar()->setRange(0, 1);
        horizontalScrollBar()->setRange(0, 1);
        syncing_ = false;
        return;
    }
    // The offset that puts the last row on the last whole screen row: 100 rows with screen_rows_
    // 11 give 90. A table that fits gives 0.
    const std::int32_t last_top = std::max(0, layout_.props.rows - (screen_rows_ - 1));
    offset_ = std::clamp(offset_, 0, last_top);
    scale_ = 1;
    std::int32_t range = last_top;
    // For a last_top of 100000 one pass gives scale_ 16 and a range of 6250, so each unit of the
    // thumb stands for 16 rows.
    while (range > kMaxRange) {
        scale_ *= 16;
        range /= 16;
    }
    verticalScrollBar()->setRange(0, range);
    verticalScrollBar()->setPageStep(std::max(1, (screen_rows_ - 3) / scale_));
    verticalScrollBar()->setValue(offset_ / scale_);
    const int hrange = std::max(0, layout_.total_w - viewport()->width());
    hoffset_ = std::clamp(hoffset_, 0, hrange);
    horizontalScrollBar()->setRange(0, hrange);
    horizontalScrollBar()->setSingleStep(layout_.char_w);
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width() * 2 / 3));
    horizontalScrollBar()->setValue(hoffset_);
    syncing_ = false;
}

// Works out the viewport edges of the columns. Fixed columns keep their place, the others shift
// left by hoffset_. It must run again whenever hoffset_ or a width changes.
void TableWindow::place_columns() {
    const std::size_t n = layout_.columns.size();
    left_.assign(n, 0);
    right_.assign(n, 0);
    int x = 1;
    const int fixed = std::min<int>(layout_.props.fixed_columns, static_cast<int>(n));
    for (int c = 0; c < fixed; ++c) {
        left_[static_cast<std::size_t>(c)] = x;
        x += layout_.width[static_cast<std::size_t>(c)];
        right_[static_cast<std::size_t>(c)] = x;
    }
    const int fixed_end = x;
    x -= hoffset_;
    for (std::size_t c = static_cast<std::size_t>(fixed); c < n; ++c) {
        // Both edges stop at the end of the fixed columns. With that end at 81, a column running
        // from -19 to 41 becomes 81 to 81, and this empty span is skipped in drawing and hit
        // tests.
        left_[c] = std::max(x, fixed_end);
        x += layout_.width[c];
        right_[c] = std::max(x, fixed_end);
    }
}

int TableWindow::column_left(int c) const {
    return c >= 0 && c < static_cast<int>(left_.size()) ? left_[static_cast<std::size_t>(c)] : 0;
}
int TableWindow::column_right(int c) const {
    return c >= 0 && c < static_cast<int>(right_.size()) ? right_[static_cast<std::size_t>(c)] : 0;
}

void TableWindow::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    lay_out();
}

// Fixed rows ignore the scroll offset. With 2 fixed rows and offset_ 10, screen row 1 shows row 1
// and screen row 2 shows row 12.
std::int32_t TableWindow::data_row(int s) const {
    return s < layout_.props.fixed_rows ? s : s + offset_;
}

// The inverse of data_row: -1 for a row scrolled under the fixed rows or below the screen.
int TableWindow::screen_row_of(std::int32_t row) const {
    if (row < layout_.props.fixed_rows) return row;
    const std::int32_t s = row - offset_;
    return s >= layout_.props.fixed_rows && s < screen_rows_ ? s : -1;
}

// The result may lie past the last row of the table, so callers check the data row it maps to.
int TableWindow::screen_row_at(int y) const {
    return has_data_ && y >= 0 ? y / layout_.row_h : -1;
}

int TableWindow::column_at(int x) const {
    for (std::size_t c = 0; c < left_.size(); ++c)
        if (x >= left_[c] && x < right_[c]) return static_cast<int>(c);
    return -1;
}

// Finds the column whose right edge is within one pixel of x. Columns scrolled out of sight are
// passed over, since their edges all collapse onto the end of the fixed ones.
int TableWindow::border_at(int x) const {
    for (std::size_t c = 0; c < right_.size(); ++c)
        if (right_[c] > left_[c] && std::abs(x - right_[c]) <= 1) return static_cast<int>(c);
    return -1;
}

// Gets one row from the owner, ready to draw. On failure, or with no columns, it returns false and
// the cells' properties stay unresolved.
bool TableWindow::fetch(const Layout& l, std::int32_t row, std::vector<Cell>& cells,
                        bool printing) {
    cells.assign(l.columns.size(), Cell{});
    // A UTF-8 character takes up to 4 bytes, so a column 10 characters wide offers 41.
    for (std::size_t c = 0; c < cells.size(); ++c)
        cells[c].buffer_size = static_cast<std::size_t>(l.columns[c].width_chars) * 4 + 1;
    if (cells.empty() || !owner_.table_cells(l.props.id, row, 0, cells, printing)) return false;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        // Cells are drawn as a single line, so line breaks become spaces.
        for (char& ch : cells[c].text)
            if (ch == '\r' || ch == '\n') ch = ' ';
        cells[c].props = resolve(l, static_cast<int>(c), cells[c].props);
    }
    return true;
}

// Returns the row from the cache, fetching it on first use. The reference lasts only until the
// cache is cleared, which a later call may do.
const std::vector<Cell>& TableWindow::cells_of(std::int32_t row) {
    auto it = cache_.find(row);
    if (it != cache_.end()) return it->second;
    // Drops everything at once instead of tracking age. With 11 screen rows this happens above 108
    // entries, well over one screenful.
    if (cache_.size() > static_cast<std::size_t>(screen_rows_) * 4 + 64) cache_.clear();
    std::vector<Cell>& cells = cache_[row];
    // The result is not checked: a row that failed stays cached as it is and is not asked for
    // again until the cache is cleared.
    fetch(layout_, row, cells, false);
    return cells;
}

// Draws one row at the given top edge, for the screen and the printer alike. The caller sets the
// painter's font first, because it serves as the window font here.
void TableWindow::draw_row(QPainter& p, const Layout& l, const std::vector<Cell>& cells, int top,
                           const std::vector<int>& left, const std::vector<int>& right,
                           bool printing) {
    const QFont window_font = p.font();
    for (std::size_t c = 0; c < cells.size() && c < left.size(); ++c) {
        if (right[c] <= left[c]) continue;
        const Cell& cell = cells[c];
        const QRect r(left[c], top, right[c] - left[c], l.row_h);
        p.save();
        p.setClipRect(r);
        // In print each cell uses the painter's font, the same one the print layout was measured
        // with.
        p.setFont(printing ? window_font : font_for(cell.props, window_font, fixed_font_));
        if (cell.props.flags & cellflag::Background) p.fillRect(r, colour(cell.props.background));
        p.setPen((cell.props.flags & cellflag::TextColour) ? colour(cell.props.text_colour)
                                                           : QColor(Qt::black));
        const int margin = l.char_w / 2;
        const int align = (cell.props.flags & cellflag::Alignment) ? cell.props.alignment : 0;
        // Zero is left and kAlignCentre is centred; any other value counts as right.
        const Qt::Alignment a = align == kAlignCentre ? Qt::AlignHCenter
                                : align != 0          ? Qt::AlignRight
                                                      : Qt::AlignLeft;
        p.drawText(r.adjusted(margin, 0, -margin, 0), a | Qt::AlignVCenter | Qt::TextSingleLine,
                   shown(cell.text));
        if (cell.props.flags & cellflag::Box) {
            p.setPen(Qt::black);
            // The box value is a set of edges: 1 top, 2 bottom, 4 left, 8 right. So 5 draws top
            // and left, and 15 a full frame.
            if (cell.props.box & 1) p.drawLine(r.topLeft(), r.topRight());
            if (cell.props.box & 2) p.drawLine(r.bottomLeft(), r.bottomRight());
            if (cell.props.box & 4) p.drawLine(r.topLeft(), r.bottomLeft());
            if (cell.props.box & 8) p.drawLine(r.topRight(), r.bottomRight());
        }
        p.restore();
    }
}

void TableWindow::draw_lines(QPainter& p, int bottom) {
    p.setPen(Qt::black);
    const int fc = layout_.props.fixed_columns, fr = layout_.props.fixed_rows;
    if (layout_.props.line_after_fixed_columns && fc > 0 && fc <= static_cast<int>(right_.size()))
        p.drawLine(right_[static_cast<std::size_t>(fc - 1)], 0,
                   right_[static_cast<std::size_t>(fc - 1)], bottom);
    if (layout_.props.line_under_fixed_rows && fr > 0)
        p.drawLine(0, fr * layout_.row_h, layout_.total_w, fr * layout_.row_h);
}

// Marks the selected cells by inverting what is already painted, so it has to come after the rows.
// Nothing is drawn while the selected row is scrolled away or hide_selection_ is set.
void TableWindow::draw_selection(QPainter& p) {
    if (selection_.rows <= 0 || hide_selection_ || left_.empty()) return;
    const int s = screen_row_of(selection_.row);
    if (s < 0) return;
    // The selection may name columns the table lacks, so both ends are clamped to real ones before
    // they index the edges.
    const int first = std::clamp(selection_.column, 0, static_cast<int>(left_.size()) - 1);
    const int last = std::clamp(selection_.column + selection_.columns - 1, first,
                                static_cast<int>(left_.size()) - 1);
    const int top = s * layout_.row_h;
    p.save();
    // XOR with white turns each colour into its opposite: black text on white becomes white on
    // black.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    if (layout_.props.style & kStyleInvertFirstColumn) {
        const int c0 = left_[static_cast<std::size_t>(first)];
        const int c1 = right_[static_cast<std::size_t>(first)];
        p.fillRect(QRect(c0, top, c1 - c0, layout_.row_h), Qt::white);
        // Ends the XOR mode before the dotted frame, which is drawn in plain black around the
        // remaining columns.
        p.restore();
        if (last > first) {
            QPen pen(Qt::black, 1, Qt::DotLine);
            p.setPen(pen);
            p.drawRect(
                QRect(c1, top, right_[static_cast<std::size_t>(last)] - c1 - 1, layout_.row_h - 1));
        }
        return;
    }
    const int x0 = left_[static_cast<std::size_t>(first)];
    const int x1 = right_[static_cast<std::size_t>(last)];
    p.fillRect(QRect(x0, top, x1 - x0, layout_.row_h), Qt::white);
    p.restore();
}

void TableWindow::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    // The whole viewport is repainted each time, so the inversion always starts from fresh pixels
    // and can't cancel an earlier one.
    p.fillRect(viewport()->rect(), Qt::white);
    if (!has_data_) return;
    const int damaged_bottom = viewport()->height();
    for (int s = 0; s < screen_rows_; ++s) {
        const std::int32_t row = data_row(s);
        if (row >= layout_.props.rows) break;
        const int top = s * layout_.row_h;
        if (top > damaged_bottom) break;
        draw_row(p, layout_, cells_of(row), top, left_, right_, false);
    }
    draw_lines(p, damaged_bottom);
    draw_selection(p);
    if (mouse_ == 1) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawLine(drag_x_, 0, drag_x_, damaged_bottom);
    }
}

void TableWindow::scroll_to(std::int32_t offset) {
    scroll_rows(offset - offset_);
}

// The path by which vertical scrolling changes offset_: it clamps the target, moves the thumb and
// tells the owner if asked to. A move that ends where it began does nothing, so the owner gets no
// empty notice.
void TableWindow::scroll_rows(std::int32_t n) {
    if (!has_data_) return;
    const std::int32_t last_top = std::max(0, layout_.props.rows - (screen_rows_ - 1));
    const std::int32_t next = std::clamp(offset_ + n, 0, last_top);
    if (next == offset_) return;
    offset_ = next;
    syncing_ = true;
    verticalScrollBar()->setValue(offset_ / scale_);
    syncing_ = false;
    if (layout_.props.notify_scroll) owner_.table_scrolled(offset_);
    viewport()->update();
}

// Places the row directly under the fixed rows, as far as the end of the table allows.
void TableWindow::set_top_row(std::int32_t row) {
    scroll_to(row - layout_.props.fixed_rows);
}

void TableWindow::scrollContentsBy(int, int) {
    if (syncing_ || !has_data_) return;
    const std::int32_t want = verticalScrollBar()->value() * scale_;
    // Acts only when the thumb has really left the place offset_ gives it. With scale_ 16 and
    // offset_ 37 the thumb is at 2; without the test a horizontal scroll would snap the offset
    // back to 32.
    if (verticalScrollBar()->value() != offset_ / scale_) scroll_to(want);
    if (horizontalScrollBar()->value() != hoffset_) {
        hoffset_ = horizontalScrollBar()->value();
        place_columns();
        viewport()->update();
    }
}

void TableWindow::wheelEvent(QWheelEvent* e) {
    // Three rows a notch, whatever the scale of the thumb.
    const int notches = e->angleDelta().y() / 120;
    if (notches != 0)
        scroll_rows(-3 * notches);
    else
        QAbstractScrollArea::wheelEvent(e);
}

// In whole-row mode a click on a fixed column still selects its row; in cell mode fixed columns
// are refused. Fixed rows are refused in both unless fixed_selectable is set.
bool TableWindow::selectable(std::int32_t row, int column) const {
    if (!has_data_ || row < 0 || row >= layout_.props.rows) return false;
    if (layout_.props.fixed_selectable) return true;
    return row >= layout_.props.fixed_rows &&
           ((layout_.props.style & kStyleWholeRows) || column >= layout_.props.fixed_columns);
}

// The selection handlers end here. It stamps the current table id, shows the selection again if a
// drag had hidden it, and notifies even if nothing changed.
void TableWindow::set_selection(const Selection& s, bool notify) {
    Selection n = s;
    // A row outside the table turns into an empty selection instead of being moved to the nearest
    // row.
    if (n.rows > 0 && (n.row < 0 || n.row >= layout_.props.rows)) n = {};
    n.id = layout_.props.id;
    selection_ = n;
    hide_selection_ = false;
    viewport()->update();
    if (notify && has_data_) owner_.table_selection_changed(selection_);
}

// Selects from outside: the request is cut to one row, and to one cell or the full width depending
// on the style, then scrolled into comfortable view.
void TableWindow::select(const Selection& s) {
    if (!has_data_) return;
    Selection n = s;
    n.columns = (layout_.props.style & kStyleWholeRows) ? layout_.props.columns : 1;
    if (layout_.props.style & kStyleWholeRows) n.column = 0;
    n.rows = n.rows > 0 ? 1 : 0;
    set_selection(n, true);
    if (selection_.rows <= 0) return;
    const int body = std::max(1, screen_rows_ - layout_.props.fixed_rows);
    const std::int32_t pos = selection_.row - offset_ - layout_.props.fixed_rows;
    // Scrolls only when the row is outside the middle of the body. With a body of 20 and no fixed
    // rows, positions 4 to 16 stay put; otherwise the row moves to position 4, unless an end of
    // the table is in the way.
    if (pos < body / 5 || pos > body * 4 / 5) scroll_to(selection_.row - body / 5);
}

void TableWindow::select_screen_row(int s) {
    // Below the end of a short table the last row is taken; an empty table gives -1 and nothing is
    // selected.
    const std::int32_t row = std::min(data_row(s), layout_.props.rows - 1);
    if (row < 0) return;
    Selection n{layout_.props.id, row, 0, 1,
                (layout_.props.style & kStyleWholeRows) ? layout_.props.columns : 1};
    if (!(layout_.props.style & kStyleWholeRows)) n.column = layout_.props.fixed_columns;
    set_selection(n, true);
}

void TableWindow::bring_into_view(bool at_bottom) {
    if (selection_.rows <= 0) return;
    const int s = screen_row_of(selection_.row);
    // The last screen row may be cut off, so a selection there still counts as out of view.
    if (s >= 0 && s < screen_rows_ - 1) return;
    if (at_bottom)
        scroll_to(selection_.row - (screen_rows_ - 2));
    else
        scroll_to(selection_.row - layout_.props.fixed_rows);
}

// With nothing selected, the first key press only selects the top visible row below the fixed
// ones; the movement itself is dropped.
void TableWindow::move_selection(int rows, int columns) {
    if (!has_data_ || layout_.props.rows == 0) return;
    if (selection_.rows <= 0) {
        select_screen_row(layout_.props.fixed_rows);
        return;
    }
    Selection n = selection_;
    if (!(layout_.props.style & kStyleWholeRows)) {
        int col = n.column + columns;
        // At least 1, since a zero here would keep the loops below from ending.
        const int cols = std::max(1, layout_.props.columns);
        // Running off the right end continues on the next row: from column 4 of 5, one step right
        // gives column 0 and one row down.
        while (col >= cols) {
            col -= cols;
            ++rows;
        }
        while (col < 0) {
            col += cols;
            --rows;
        }
        n.column = std::max(col, layout_.props.fixed_selectable ? 0 : layout_.props.fixed_columns);
    }
    const std::int32_t low = layout_.props.fixed_selectable ? 0 : layout_.props.fixed_rows;
    n.row = std::clamp(n.row + rows, low, layout_.props.rows - 1);
    set_selection(n, true);
}

void TableWindow::keyPressEvent(QKeyEvent* e) {
    if (!has_data_) {
        e->ignore();
        return;
    }
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool whole = layout_.props.style & kStyleWholeRows;
    const std::int32_t rows = layout_.props.rows;
    // The last row that is fully visible, though never one of the fixed rows.
    const int visible_last = std::max(layout_.props.fixed_rows, screen_rows_ - 2);
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selection_.rows > 0) {
            // The entered row is made visible before the owner acts on it.
            bring_into_view(false);
            owner_.table_selection_entered(selection_);
        }
        return;
    case Qt::Key_Space:
        if (selection_.rows > 0)
            set_selection({}, true);
        else
            select_screen_row(layout_.props.fixed_rows);
        return;
    case Qt::Key_PageUp:
        scroll_rows(-std::max(1, screen_rows_ - 3));
        select_screen_row(layout_.props.fixed_rows);
        return;
    case Qt::Key_PageDown:
        scroll_rows(std::max(1, screen_rows_ - 3));
        select_screen_row(visible_last);
        return;
    case Qt::Key_Home:
        if (ctrl) scroll_to(0);
        select_screen_row(layout_.props.fixed_rows);
        bring_into_view(false);
        return;
    case Qt::Key_End:
        if (ctrl) {
            // In an empty table the count is 0, so this clears the selection.
            set_selection({layout_.props.id, rows - 1, 0, rows > 0 ? 1 : 0,
                           whole ? layout_.props.columns : 1},
                          true);
            bring_into_view(true);
        } else {
            select_screen_row(visible_last);
        }
        return;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const int d = e->key() == Qt::Key_Up ? -1 : 1;
        // With Ctrl the view scrolls by a row and the selection is dropped rather than moved.
        if (ctrl) {
            set_selection({}, true);
            scroll_rows(d);
        } else {
            move_selection(d, 0);
            bring_into_view(d > 0);
        }
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int d = e->key() == Qt::Key_Left ? -1 : 1;
        // With whole rows there is no cell to step to, so the arrows scroll sideways, or to either
        // end with Ctrl. The new value comes back through scrollContentsBy.
        if (whole) {
            QScrollBar* h = horizontalScrollBar();
            h->setValue(ctrl ? (d < 0 ? 0 : h->maximum()) : h->value() + d * layout_.char_w);
        } else {
            move_selection(0, d);
        }
        return;
    }
    default:
        e->ignore(); // the owner's window takes it (Esc, accelerators)
    }
}

void TableWindow::mousePressEvent(QMouseEvent* e) {
    if (!has_data_ || e->button() != Qt::LeftButton) return;
    const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
    // Borders are tested first, so a press within a pixel of a column's right edge starts a
    // resize, not a selection. mouse_ is 1 while resizing, 2 while a cell is pressed and 0
    // otherwise.
    const int b = border_at(x);
    if (b >= 0) {
        mouse_ = 1;
        drag_column_ = b;
        drag_x_ = x;
        viewport()->update();
        return;
    }
    const int s = screen_row_at(y);
    const int c = column_at(x);
    if (s < 0 || c < 0 || !selectable(data_row(s), c)) return;
    mouse_ = 2;
    press_row_ = data_row(s);
    press_column_ = c;
    const bool whole = layout_.props.style & kStyleWholeRows;
    // Shown at once but not reported; the owner hears of it on release.
    set_selection(
        {layout_.props.id, press_row_, whole ? 0 : c, 1, whole ? layout_.props.columns : 1}, false);
}

void TableWindow::mouseMoveEvent(QMouseEvent* e) {
    const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
    if (mouse_ == 1) {
        // The line follows while it stays right of the column's left edge.
        if (x > column_left(drag_column_) && x < viewport()->width()) {
            drag_x_ = x;
            viewport()->update();
        }
        return;
    }
    if (mouse_ == 2) {
        const int s = screen_row_at(y);
        // Away from the pressed cell the selection is hidden, matching what a release there would
        // do; coming back shows it again.
        const bool away = s < 0 || data_row(s) != press_row_ || column_at(x) != press_column_;
        if (away != hide_selection_) {
            hide_selection_ = away;
            viewport()->update();
        }
        return;
    }
    if (border_at(x) >= 0)
        viewport()->setCursor(Qt::SplitHCursor);
    else
        viewport()->unsetCursor();
}

void TableWindow::mouseReleaseEvent(QMouseEvent* e) {
    const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
    if (mouse_ == 1) {
        mouse_ = 0;
        const int w = drag_x_ - column_left(drag_column_);
        if (w > 0) {
            CellProps& p = layout_.columns[static_cast<std::size_t>(drag_column_)].props;
            // Marks the width as set in pixels, so measure keeps it instead of working it out from
            // characters. It lives only in layout_, and the next new_data discards it.
            p.flags |= cellflag::PixelWidth;
            p.pixel_width = w;
            measure(layout_, font(), fixed_font_, viewport());
            lay_out();
        }
        viewport()->update();
        return;
    }
    if (mouse_ != 2) return;
    mouse_ = 0;
    const int s = screen_row_at(y);
    // Releasing on the pressed cell confirms the selection to the owner; anywhere else clears it,
    // also with a notice.
    if (s >= 0 && data_row(s) == press_row_ && column_at(x) == press_column_)
        set_selection(selection_, true);
    else
        set_selection({}, true);
}

void TableWindow::mouseDoubleClickEvent(QMouseEvent* e) {
    if (!has_data_ || e->button() != Qt::LeftButton) return;
    const int s = screen_row_at(static_cast<int>(e->position().y()));
    const int c = column_at(static_cast<int>(e->position().x()));
    if (s < 0 || c < 0 || !selectable(data_row(s), c)) return;
    // Qt sends one more release after a double click; with mouse_ at 0 it is ignored and the
    // selection is not reported again.
    mouse_ = 0;
    const bool whole = layout_.props.style & kStyleWholeRows;
    set_selection(
        {layout_.props.id, data_row(s), whole ? 0 : c, 1, whole ? layout_.props.columns : 1}, true);
    owner_.table_selection_entered(selection_);
}

// Prints the requested table page by page, repeating the fixed rows on each. It uses a local
// layout measured for the printer, so the table on screen is untouched. Returns false if the
// layout, the painter or a page fails, or if page_shown cancels.
bool TableWindow::print(const PrintRequest& request, QPrinter& printer,
                        const std::function<bool(int, int)>& page_shown) {
    printer.setFullPage(true);
    QPainter p;
    Layout l;
    QFont print_font = font();
    if (!build_layout(request.id, l, print_font, print_font, &printer)) return false;
    const double px_mm = printer.resolution() / 25.4;
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    // Millimetres to printer pixels, rounded down: at 300 dpi, 20 mm become 236.
    const auto mm = [&](int v) { return static_cast<int>(v * px_mm); };
    const QRect page(
        mm(request.margins[0]), mm(request.margins[2]),
        static_cast<int>(paper.width()) - mm(request.margins[0]) - mm(request.margins[1]),
        static_cast<int>(paper.height()) - mm(request.margins[2]) - mm(request.margins[3]));
    // Margins 0 to 3 are left, right, top and bottom of the page. Margins 4 and 5 are taken off
    // inside it, above and below the table, where header and footer are drawn.
    const QRect table(page.left(), page.top() + mm(request.margins[4]), page.width(),
                      page.height() - mm(request.margins[4]) - mm(request.margins[5]));
    // At least one body row goes on a page however small the paper, which also keeps the division
    // below from dividing by zero.
    const int per_page = std::max(l.props.fixed_rows + 1, table.height() / l.row_h);
    const int body = per_page - l.props.fixed_rows;
    const int body_rows = std::max(0, l.props.rows - l.props.fixed_rows);
    // Rounds up: 105 rows with 5 fixed and 45 a page leave 100 body rows at 40 each, so 3 pages.
    // An empty table still gets one.
    int pages = std::max(1, (body_rows + body - 1) / body);
    int from = 1, to = pages;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(pages, printer.toPage() > 0 ? printer.toPage() : pages);
    }
    std::vector<int> left(l.columns.size()), right(l.columns.size());
    int x = table.left();
    for (std::size_t c = 0; c < l.columns.size(); ++c) {
        left[c] = x;
        x += l.width[c];
        // Columns past the right margin are cut there; one wholly beyond it ends up with no width
        // and draw_row skips it.
        right[c] = std::min(x, table.right());
        left[c] = std::min(left[c], table.right());
    }
    printer.setDocName(QStringLiteral("Table"));
    if (!p.begin(&printer)) return false;
    p.setFont(print_font);
    // In header and footer # stands for the page number and $ for the count of all pages, even
    // when only a range is printed: "# of $" becomes "2 of 3".
    auto band = [&](const PrintBand& b, int top, int page_no) {
        QString t = b.text;
        t.replace(QLatin1Char('#'), QString::number(page_no));
        t.replace(QLatin1Char('$'), QString::number(pages));
        const Qt::Alignment a = b.alignment == kAlignCentre ? Qt::AlignHCenter
                                : b.alignment != 0          ? Qt::AlignRight
                                                            : Qt::AlignLeft;
        p.setPen(Qt::black);
        p.drawText(QRect(page.left(), top, page.width(), l.row_h), a | Qt::AlignVCenter, t);
    };
    std::vector<Cell> cells;
    bool ok = true;
    for (int pg = from; pg <= to && ok; ++pg) {
        // The callback is optional; when given, it runs before each page and stops the job by
        // returning false.
        if (page_shown && !page_shown(pg, pages)) {
            ok = false;
            break;
        }
        // The painter has already opened the first page, so a new one is needed only from the
        // second on.
        if (pg > from && !printer.newPage()) {
            ok = false;
            break;
        }
        // Plays the part of offset_ on screen. With 5 fixed rows and a body of 40, page 2 shows
        // row 45 right under the fixed ones.
        const std::int32_t offset = (pg - 1) * body;
        for (int s = 0; s < per_page; ++s) {
            const std::int32_t row = s < l.props.fixed_rows ? s : s + offset;
            if (row >= l.props.rows) break;
            // A row that can't be fetched leaves a blank line; the rows after it keep their
            // places.
            if (!fetch(l, row, cells, true)) continue;
            draw_row(p, l, cells, table.top() + s * l.row_h, left, right, true);
        }
        p.setPen(Qt::black);
        if (l.props.line_after_fixed_columns && l.props.fixed_columns > 0)
            p.drawLine(right[static_cast<std::size_t>(l.props.fixed_columns - 1)], table.top(),
                       right[static_cast<std::size_t>(l.props.fixed_columns - 1)], table.bottom());
        if (l.props.line_under_fixed_rows && l.props.fixed_rows > 0)
            p.drawLine(table.left(), table.top() + l.props.fixed_rows * l.row_h, table.right(),
                       table.top() + l.props.fixed_rows * l.row_h);
        band(request.header, page.top(), pg);
        band(request.footer, page.bottom() - l.row_h, pg);
    }
    if (!ok) printer.abort();
    p.end();
    return ok;
}

} // namespace vx::compare::ui
