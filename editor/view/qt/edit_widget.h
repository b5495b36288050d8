// The document window's widget: paints the view from its line cache, turns Qt's key, mouse,
// focus and size events into the view's input, and runs the window's commands (5015–5058).
#pragma once

#include "editor/core/editing.h"
#include "editor/view/colour_source.h"
#include "editor/view/qt/line_marks.h"
#include "editor/view/qt/view_painter.h"
#include "editor/view/view_input.h"
#include "editor/view/view_model.h"

#include <QAbstractScrollArea>
#include <QMimeData>
#include <QTimer>
#include <functional>
#include <memory>

namespace vx::keys {
class KeyTable;
}

namespace vx::view {

// The key table the context menu shows shortcuts from (the frame's); none: no shortcuts.
void set_key_table_source(std::function<const keys::KeyTable*()> source);

// The extension library's right-button procedure: the code of the keys held (1335-1338) and
// the pointer's screen position; true when it handled the click. None: no extension.
void set_right_click_hook(std::function<bool(int code, QPoint screen)> hook);

// The desktop's primary selection (X11/Wayland PRIMARY): `set` is told whenever a selection is
// made, with the way to the selected text (UTF-8, in the clipboard form; none once there is
// no selection) and whether it is a column block; the text is made only when a program asks
// for it, so selecting a large text costs nothing. `paste_from` runs a paste with PRIMARY in
// place of the clipboard (a middle click). None: no primary selection.
struct PrimarySelection {
    using Text = std::function<std::optional<std::string>()>;
    std::function<void(Text text, bool column)> set;
    std::function<void(const std::function<void()>& paste)> paste_from;
};
void set_primary_selection(PrimarySelection primary);

// Text dropped on a window (from another program) goes in at the drop point: `paste_from`
// runs the paste with the dropped data in place of the clipboard. None: text is not taken.
using DroppedPaste = std::function<void(const QMimeData& data, const std::function<void()>& paste)>;
void set_dropped_paste(DroppedPaste paste_from);

class EditWidget final : public QAbstractScrollArea, private ViewSurface, private InputHost {
    Q_OBJECT
  public:
    // A window on `view`, editing through `editor` (both outlive the widget). `options` are the
    // program's editing settings; `hscroll` is HSCROLL at the window's creation.
    EditWidget(core::EditView& view, core::Editor& editor, core::EditOptions& options,
               bool hscroll = true, QWidget* parent = nullptr);
    ~EditWidget() override;

    ViewModel& model() { return *model_; }
    ViewInput& input() { return *input_; }
    core::Editor& editor() { return editor_; }

    // Runs a window command; false when it is not one (the frame then handles it).
    bool perform(int command);
    void set_recorder(core::RecorderSink& sink) { input_->set_recorder(sink); }
    // The colouring this window paints with (the editor's registered one).
    void set_colour_source(ColourSource& source);
    void set_paint_style(const PaintStyle& style);
    // The screen font changed: the cell is measured again and the window repainted.
    void font_changed();
    // Becoming active or inactive in the frame (an inactive window loses its selection).
    void set_active(bool active);
    bool is_active_window() const { return active_; }
    // The contents changed elsewhere (another view, a reload): repaint everything.
    void refresh();
    // While held (a script runs), the view's repaints, caret, scroll bars and position report
    // wait: catch_up() does what is owed once and stays held; releasing does it too.
    void hold_updates(bool on);
    void catch_up();

    // For tests: the caret is shown (focus and blink phase).
    bool caret_shown() const { return caret_on_ && hasFocus(); }

  signals:
    // The cursor's line or column changed (for the status line).
    void positionChanged(quint32 line, int column);
    // A context-menu choice, for the frame to route like any other command.
    void commandRequested(int command);
    // Shift+right click: keyword help at the cursor.
    void keywordHelpRequested();
    // A Help button: the help program with a keyword.
    void helpRequested(const QString& keyword);
    // The Edit menu's states may have changed.
    void editStateChanged();
    // A command toggled a setting (INSERT, WORDWRAP, AUTOINDENT).
    void settingChanged(const QString& key, bool on);
    // The window took the focus (the frame shows its name in the caption).
    void focused();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dragLeaveEvent(QDragLeaveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void scrollContentsBy(int, int) override {} // the model scrolls the pixels itself
    // Tab is a key of the editor (Tab and Back tab commands), never a focus move.
    bool focusNextPrevChild(bool) override { return false; }
    bool viewportEvent(QEvent* e) override;

  private:
    void type_text(const QString& text); // typed characters, in the document's character set
    // ViewSurface
    void invalidate_all() override;
    void invalidate_rows(int first, int last) override;
    void scroll_rows(int rows) override;
    void scroll_columns(int columns) override;
    void caret_moved() override;
    void scroll_bars_changed() override;
    void position_changed() override;
    // InputHost
    void capture_mouse(bool) override {}
    void start_drag_timer() override { drag_timer_.start(); }
    void stop_drag_timer() override { drag_timer_.stop(); }
    void show_context_menu(int x, int y) override;
    bool extension_right_click(int code, int x, int y) override;
    void keyword_help() override { emit keywordHelpRequested(); }
    std::uint32_t ask_line_number(std::uint32_t line_count) override;
    bool is_active() const override { return active_; }
    void setting_changed(const char* key, bool on) override;
    void edit_state_changed() override { emit editStateChanged(); }

    void paint_into(const PaintTarget& t, const QRect& area);
    // The caret's line and brace marks found again; where they were and are is repainted.
    void refresh_marks();
    void update_scroll_bars();
    bool owe_repaint(); // held: the repaint waits for catch_up (true)
    void invalidate_caret();
    void restart_blink();
    QRect caret_rect() const;
    void offer_primary();
    // The drop point's marker at the cell edge nearest `at` (none: hidden).
    void show_drop_point(std::optional<QPoint> at);
    // A drop of this window's own drag without Ctrl: the selection moves.
    bool moves_here(const QDropEvent& e) const;
    void accept_drop(QDropEvent* e);
    // The point lies on the shown stream selection's text.
    bool in_selection(QPoint p) const;
    // Drags the selection's text (the button went down on it and the mouse moved away).
    void drag_selection();
    // The selection's text moves to the drop point, as one undo step.
    void move_selection_to(const QMimeData& text, QPoint p);
    Modifiers modifiers_of(Qt::KeyboardModifiers m) const;

    core::EditView& view_;
    core::Editor& editor_;
    core::EditOptions& options_;
    std::unique_ptr<ViewModel> model_;
    std::unique_ptr<ViewInput> input_;
    ColourSource* colours_ = &no_colouring();
    PaintStyle style_;
    QTimer drag_timer_;
    QTimer blink_timer_;
    bool caret_on_ = true;
    bool active_ = true;
    bool hscroll_ = true;
    bool updating_bars_ = false;
    bool held_ = false;
    bool owed_repaint_ = false;  // held: the window, its caret and scroll bars are behind
    bool owed_position_ = false; // held: positionChanged was not sent
    QRect painted_caret_;
    LineMarks marks_;                 // as last painted
    QRect drop_point_;                // the marker where dragged text would go in
    std::optional<QPoint> drag_from_; // the button went down on the selection here
    QImage back_;     // the rows as last painted; each paint renders the rows it shows
    CellAtlas atlas_; // the screen font's cells in each colour
    QPoint last_mouse_;
};

} // namespace vx::view
