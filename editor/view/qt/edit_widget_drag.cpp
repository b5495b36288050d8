// Dragging text: text dropped on a window from another program goes in at the drop point; a
// stream selection dragged inside the window moves there (with Ctrl held, a copy goes), and
// dragged out it goes to other programs as plain text, copied.
#include "editor/view/qt/edit_widget.h"

#include "editor/resources/commands.h"
#include "editor/view/selection_cells.h"
#include "platform/host/codepage.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace vx::view {

DroppedPaste& dropped_paste() {
    static DroppedPaste paste;
    return paste;
}

void set_dropped_paste(DroppedPaste paste_from) {
    dropped_paste() = std::move(paste_from);
}

namespace {

// Dropped data the window takes: text, but not files (the frame opens those).
bool takes_drop(const QMimeData* data) {
    if (!data || !dropped_paste() || !data->hasText()) return false;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) return false;
    return true;
}

} // namespace

void EditWidget::show_drop_point(std::optional<QPoint> at) {
    if (!drop_point_.isNull()) viewport()->update(drop_point_);
    drop_point_ = QRect();
    if (!at) return;
    const Geometry& geo = model_->geometry();
    const int cw = geo.cell.w(), ch = geo.cell.h();
    const int column = std::max(0, (at->x() - kMargin + cw / 2) / cw);
    drop_point_ = QRect(kMargin + column * cw, (at->y() / ch) * ch, kCaretWidth, ch);
    viewport()->update(drop_point_);
}

void EditWidget::dragEnterEvent(QDragEnterEvent* e) {
    if (!takes_drop(e->mimeData())) {
        e->ignore(); // files go on to the frame
        return;
    }
    accept_drop(e);
    show_drop_point(e->position().toPoint());
}

void EditWidget::dragMoveEvent(QDragMoveEvent* e) {
    if (!takes_drop(e->mimeData())) {
        e->ignore();
        return;
    }
    accept_drop(e);
    show_drop_point(e->position().toPoint());
}

void EditWidget::dragLeaveEvent(QDragLeaveEvent*) {
    show_drop_point(std::nullopt);
}

void EditWidget::dropEvent(QDropEvent* e) {
    show_drop_point(std::nullopt);
    if (!takes_drop(e->mimeData())) {
        e->ignore();
        return;
    }
    const QPoint p = e->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    if (moves_here(*e)) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
        move_selection_to(*e->mimeData(), p);
        return;
    }
    // The text goes in where it was dropped, as a paste there: one undo takes it out again.
    e->setDropAction(Qt::CopyAction);
    e->accept();
    input_->left_down(p.x(), p.y(), {}, viewport()->width(), viewport()->height());
    input_->left_up(p.x(), p.y());
    dropped_paste()(*e->mimeData(), [this] { emit commandRequested(cmd::EditPaste); });
}

bool EditWidget::moves_here(const QDropEvent& e) const {
    return e.source() == this && !(e.modifiers() & Qt::ControlModifier);
}

void EditWidget::accept_drop(QDropEvent* e) {
    if (moves_here(*e)) {
        e->setDropAction(Qt::MoveAction);
        e->accept();
    } else {
        e->acceptProposedAction();
    }
}

bool EditWidget::in_selection(QPoint p) const {
    const core::Selection& sel = editor_.selection();
    if (!sel.exists || !sel.highlighted || sel.column || sel.dragging) return false;
    const Geometry& geo = model_->geometry();
    const int row = geo.row_at(p.y());
    if (p.x() < kMargin || row < 0 || row > model_->visible_rows()) return false;
    const core::LineRecord* r = model_->line_at_row(row);
    if (!r) return false;
    const std::uint32_t line = view_.top_line_number() + static_cast<std::uint32_t>(row);
    const std::uint32_t column =
        static_cast<std::uint32_t>((p.x() - kMargin) / geo.cell.w() + view_.first_column() + 1);
    const std::string_view text = r->visible(view_.line_end());
    const auto span = selected_columns(
        sel, line, static_cast<std::uint32_t>(core::line_cells(text, model_->cell_rules())));
    return span && column >= span->first && column < span->end;
}

void EditWidget::drag_selection() {
    const std::optional<std::string> bytes = editor_.selected_text();
    if (!bytes || bytes->empty()) return;
    auto* dragged = new QMimeData;
    const std::string utf8 = codepage::to_utf8(view_.document().page(), *bytes);
    dragged->setText(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
    auto* drag = new QDrag(this);
    drag->setMimeData(dragged);
    // Other programs get a copy: nothing leaves the document unless it is dropped here.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
}

void EditWidget::move_selection_to(const QMimeData& text, QPoint p) {
    core::Selection& sel = editor_.selection();
    if (!sel.exists || sel.column || !editor_.has_selected_text()) return;
    const bool anchor_first =
        sel.anchor_line < sel.end_line ||
        (sel.anchor_line == sel.end_line && sel.anchor_column <= sel.end_column);
    const std::uint32_t l1 = anchor_first ? sel.anchor_line : sel.end_line;
    const std::uint32_t c1 = anchor_first ? sel.anchor_column : sel.end_column;
    const std::uint32_t l2 = anchor_first ? sel.end_line : sel.anchor_line;
    const std::uint32_t c2 = anchor_first ? sel.end_column : sel.anchor_column;
    // Both ends and the drop point as lines and bytes: bytes stay true when text before them
    // on their line goes, cells need not (tabs).
    editor_.go_to(l1, c1);
    const std::uint32_t b1 = editor_.cursor_byte();
    editor_.go_to(l2, c2);
    const std::uint32_t b2 = editor_.cursor_byte();
    model_->cursor_to_point(p.x(), p.y());
    const std::optional<TextPlace> to = place_after_removal(
        {l1, b1}, {l2, b2}, {view_.current_line_number(), editor_.cursor_byte()});
    if (!to) {
        refresh(); // dropped on itself: nothing moves
        return;
    }
    // The move is one step of the history: one Undo puts the text back where it was.
    editor_.begin_group();
    if (editor_.delete_selection()) {
        editor_.clear_selection();
        editor_.go_to(to->line, 1);
        editor_.go_to(to->line, editor_.column_of_byte(view_.current_line(), to->byte));
        dropped_paste()(text, [this] { emit commandRequested(cmd::EditPaste); });
    }
    editor_.end_group();
    model_->after_edit();
    refresh();
    emit editStateChanged();
}

} // namespace vx::view
