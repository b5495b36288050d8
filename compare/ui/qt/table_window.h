// TableWindow: a grid that holds no data of its own. It asks its owner (TableOwner) for the
// size, the columns and the cells of the rows on screen, keeps only those, scrolls both
// ways with fixed rows and columns, keeps a selection, lets column borders be dragged, and
// prints the whole table over pages with a header and a footer.
#pragma once

#include "compare/ui/table_query.h"

#include <QAbstractScrollArea>
#include <QFont>
#include <QString>
#include <functional>
#include <unordered_map>
#include <vector>

class QPrinter;

namespace vx::compare::ui {

struct PrintBand {
    QString text; // "#" is the page number, "$" the page count
    int alignment = kAlignLeft;
};

struct PrintRequest {
    std::int32_t id = 0;
    PrintBand header, footer;
    // Millimetres: left, right, top, bottom, header height, footer height.
    int margins[6] = {10, 10, 15, 15, 15, 15};
};

class TableWindow : public QAbstractScrollArea, public TableControl {
    Q_OBJECT
  public:
    explicit TableWindow(TableOwner& owner, QWidget* parent = nullptr);
    ~TableWindow() override;

    void refresh() override;
    void new_data(std::int32_t id) override;
    void close_data() override;
    void select(const Selection& selection) override;
    std::int32_t top_row() const override { return offset_; }
    void set_top_row(std::int32_t row) override;
    std::int32_t last_row() const override { return offset_ + screen_rows_ - 1; }
    void rows_appended(std::int32_t rows, std::int32_t id) override;

    bool has_data() const { return has_data_; }
    const Selection& selection() const { return selection_; }
    int screen_rows() const { return screen_rows_; }
    int row_height() const { return layout_.row_h; }
    int vertical_scale() const { return scale_; }
    int column_left(int column) const;
    int column_right(int column) const;
    // Prints the table of `request.id` on `printer`; `page_shown(page, pages)` is told of
    // each page and may return false to abort. False when the job failed or was aborted.
    bool print(const PrintRequest& request, QPrinter& printer,
               const std::function<bool(int, int)>& page_shown = {});

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    struct Layout {
        TableProps props;
        std::vector<ColumnDesc> columns;
        std::vector<int> width; // pixels per column
        int char_w = 8, row_h = 16, total_w = 0;
    };
    bool build_layout(std::int32_t id, Layout& l, const QFont& window_font, const QFont& fixed,
                      QPaintDevice* device);
    void measure(Layout& l, const QFont& window_font, const QFont& fixed, QPaintDevice* device);
    void lay_out();
    void place_columns();
    void scroll_rows(std::int32_t n);
    void scroll_to(std::int32_t offset);
    std::int32_t data_row(int screen_row) const;
    int screen_row_of(std::int32_t row) const; // -1 when off screen
    int screen_row_at(int y) const;
    int column_at(int x) const;
    int border_at(int x) const;
    const std::vector<Cell>& cells_of(std::int32_t row);
    bool fetch(const Layout& l, std::int32_t row, std::vector<Cell>& cells, bool printing);
    void draw_row(QPainter& p, const Layout& l, const std::vector<Cell>& cells, int top,
                  const std::vector<int>& left, const std::vector<int>& right, bool printing);
    void draw_lines(QPainter& p, int bottom);
    void draw_selection(QPainter& p);
    void set_selection(const Selection& s, bool notify);
    void move_selection(int rows, int columns);
    void bring_into_view(bool at_bottom);
    void select_screen_row(int screen_row);
    bool selectable(std::int32_t row, int column) const;
    void update_scrollbars();
    QFont font_for(const CellProps& p, const QFont& window_font, const QFont& fixed) const;
    CellProps resolve(const Layout& l, int column, const CellProps& cell) const;

    TableOwner& owner_;
    bool has_data_ = false;
    Layout layout_;
    QFont fixed_font_;
    std::vector<int> left_, right_; // column positions on screen
    int screen_rows_ = 0;
    std::int32_t offset_ = 0;
    int hoffset_ = 0;
    int scale_ = 1;
    bool syncing_ = false; // the scroll bars are being set, not moved by the user
    std::unordered_map<std::int32_t, std::vector<Cell>> cache_;
    Selection selection_;
    int mouse_ = 0; // 0 idle, 1 dragging a border, 2 selecting
    int drag_column_ = -1, drag_x_ = 0;
    std::int32_t press_row_ = -1;
    int press_column_ = -1;
    bool hide_selection_ = false;
};

} // namespace vx::compare::ui
