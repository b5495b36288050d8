// The document window's widget.
#include "editor/view/qt/edit_widget.h"
#include "editor/resources/qt/qt_texts.h"

#include "editor/keys/key_table.h"
#include "editor/resources/commands.h"
#include "editor/resources/texts.h"
#include "editor/view/qt/goto_line_dialog.h"
#include "editor/view/qt/screen_font.h"
#include "platform/host/codepage.h"
#include "platform/host/host.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>
#include <cmath>

namespace vx::view {

namespace {
constexpr int kUnstorableCharacter = 2750; // the character set cannot hold it
} // namespace

namespace {

// The function-local static is built on first use, so set_key_table_source can run before any
// window exists. An empty source means that show_context_menu passes a null table.
std::function<const keys::KeyTable*()>& key_table_source() {
    static std::function<const keys::KeyTable*()> source;
    return source;
}

// One hook serves all document windows; while it is empty, extension_right_click answers false.
std::function<bool(int, QPoint)>& right_click_hook() {
    static std::function<bool(int, QPoint)> hook;
    return hook;
}

// The context menu's items: command and text number; 0 is a separator.
constexpr int kMenuItems[][2] = {
    {cmd::EditCut, 3017},
    {cmd::EditCopy, 3018},
    {cmd::EditPaste, 3019},
    {0, 0},
    {cmd::EditSetColumnBlock, 3058},
    {0, 0},
    {cmd::HelpKeywords, 3088},
};

// Lines scrolled for each wheel step of 120 units: a delta of 240 makes 2 steps, so 6 lines.
constexpr int kWheelLines = 3;

} // namespace

// Handed out by reference, so set_primary_selection replaces it for all windows at once. Both of
// its functions may be empty, and callers test them before use.
PrimarySelection& primary_selection() {
    static PrimarySelection primary;
    return primary;
}

void set_primary_selection(PrimarySelection primary) {
    primary_selection() = std::move(primary);
}

// The selection becomes the primary selection.
void EditWidget::offer_primary() {
    // Without selected text nothing is offered, so a plain click leaves the earlier primary
    // selection as it was.
    const PrimarySelection& p = primary_selection();
    if (!p.set || !editor_.has_selected_text()) return;
    // The text is the one selected now: made from the selection as it is now, when asked for,
    // while the document is unchanged (the selection may have gone by then, as after Copy).
    QPointer<EditWidget> self(this);
    // The selection is copied and the change count taken with it: the byte positions in the copy
    // mean something only while the document still has that count.
    const core::Selection selection = editor_.selection();
    const std::uint64_t changes = view_.document().change_count();
    p.set(
        [self, selection, changes]() -> std::optional<std::string> {
            // The request may come long after the offer. The QPointer is null once this window is
            // gone, and a differing count means the text was edited; either way there is no text
            // to give.
            if (!self || self->view_.document().change_count() != changes) return std::nullopt;
            return self->editor_.clipboard_text_of(selection);
        },
        selection.column);
}

void set_key_table_source(std::function<const keys::KeyTable*()> source) {
    key_table_source() = std::move(source);
}

void set_right_click_hook(std::function<bool(int code, QPoint screen)> hook) {
    right_click_hook() = std::move(hook);
}

bool EditWidget::extension_right_click(int code, int x, int y) {
    const auto& hook = right_click_hook();
    return hook && hook(code, viewport()->mapToGlobal(QPoint(x, y)));
}

EditWidget::EditWidget(core::EditView& view, core::Editor& editor, core::EditOptions& options,
                       bool hscroll, QWidget* parent)
    : QAbstractScrollArea(parent), view_(view), editor_(editor), options_(options),
      hscroll_(hscroll) {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // Qt no longer clears the background before a paint, so paint_into has to cover the whole area
    // it is given.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAcceptDrops(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(hscroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    style_.background = palette().color(QPalette::Base);
    style_.text = palette().color(QPalette::Text);
    atlas_.reset(style_.background);

    // The order matters: the input object takes a reference to the model, so the model must exist
    // first. Both call back into this widget through the interfaces passed here.
    model_ = std::make_unique<ViewModel>(view_, options_, *static_cast<ViewSurface*>(this));
    model_->set_cell(ScreenFont::instance().cell());
    input_ =
        std::make_unique<ViewInput>(*model_, editor_, options_, *static_cast<InputHost*>(this));

    drag_timer_.setInterval(kDragTimerMs);
    connect(&drag_timer_, &QTimer::timeout, this, [this] {
        // The last point the held button's moves reported (the mouse stays grabbed by the
        // window while the button is down, so moves outside it arrive too).
        input_->drag_timer_tick(last_mouse_.x(), last_mouse_.y());
    });
    // Qt gives the time of a full on and off cycle, so the caret toggles at half of it: 1000 ms
    // makes a 500 ms timer. At zero or below the interval stays 0, which restart_blink reads as a
    // caret that does not blink.
    const int flash = QApplication::cursorFlashTime();
    if (flash > 0) {
        blink_timer_.setInterval(flash / 2);
        connect(&blink_timer_, &QTimer::timeout, this, [this] {
            caret_on_ = !caret_on_;
            invalidate_caret();
        });
    }

    // Qt emits actionTriggered after the slider position has moved but before the value follows.
    // The handler can therefore let the model do the scrolling and then overrule the position the
    // bar chose.
    auto hook = [this](QScrollBar* bar, bool vertical) {
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, vertical](int action) {
            if (updating_bars_) return;
            ScrollAction a = ScrollAction::End;
            int pos = bar->sliderPosition();
            switch (action) {
            case QAbstractSlider::SliderSingleStepAdd:
                a = ScrollAction::LineForward;
                break;
            case QAbstractSlider::SliderSingleStepSub:
                a = ScrollAction::LineBack;
                break;
            case QAbstractSlider::SliderPageStepAdd:
                a = ScrollAction::PageForward;
                break;
            case QAbstractSlider::SliderPageStepSub:
                a = ScrollAction::PageBack;
                break;
            case QAbstractSlider::SliderMove:
                a = ScrollAction::ThumbTrack;
                break;
            case QAbstractSlider::SliderToMinimum:
                a = ScrollAction::ThumbPosition;
                pos = 0;
                break;
            case QAbstractSlider::SliderToMaximum:
                a = ScrollAction::ThumbPosition;
                pos = bar->maximum();
                break;
            default:
                return;
            }
            if (vertical)
                model_->vertical_scroll(a, pos);
            else
                model_->horizontal_scroll(a, pos);
            // The model has the last word on where the view ended up, so the thumb is set to its
            // position, not to the one the bar worked out for the action.
            bar->setSliderPosition(vertical ? model_->vertical_position()
                                            : model_->horizontal_position());
        });
    };
    hook(verticalScrollBar(), true);
    hook(horizontalScrollBar(), false);
    update_scroll_bars();
}

EditWidget::~EditWidget() = default;

bool EditWidget::perform(int command) {
    // Checked before the narrowing cast, which would otherwise turn 65537 into command 1.
    if (command < 0 || command > 0xFFFF) return false;
    const bool done = input_->perform(static_cast<std::uint16_t>(command));
    // Selecting by command offers the primary selection just as the mouse does. The test relies on
    // the selection commands being numbered without a gap from EditSelectLeft to
    // EditSelectEndOfFile; a command numbered in between would be offered too.
    if (done && (command == cmd::EditSelectAll ||
                 (command >= cmd::EditSelectLeft && command <= cmd::EditSelectEndOfFile)))
        offer_primary();
    return done;
}

void EditWidget::set_colour_source(ColourSource& source) {
    // Only the address is kept, so the source must live as long as this widget or until another
    // one is set.
    colours_ = &source;
    viewport()->update();
}

void EditWidget::set_paint_style(const PaintStyle& style) {
    style_ = style;
    // The atlas is prepared for one background colour, so it has to be reset whenever the style
    // changes, before the next paint uses it.
    atlas_.reset(style_.background);
    viewport()->update();
}

void EditWidget::font_changed() {
    atlas_.reset(style_.background);
    // The new cell size goes in before the resize, since the rows and columns that fit depend on
    // it; the scroll bars come last because they read the model's result.
    model_->set_cell(ScreenFont::instance().cell());
    model_->resize(viewport()->width(), viewport()->height());
    update_scroll_bars();
    viewport()->update();
}

void EditWidget::set_active(bool active) {
    active_ = active;
    if (!active) input_->deactivated();
}

void EditWidget::refresh() {
    if (owe_repaint()) return;
    update_scroll_bars();
    viewport()->update();
}

void EditWidget::hold_updates(bool on) {
    // The debts are paid while the old state still stands, and only then is the hold released.
    // Turning it on merely sets the flag.
    if (!on) catch_up();
    held_ = on;
}

// Callers return at once when this is true. However many rows, scrolls or caret moves they skip,
// one full repaint in catch_up makes up for them.
bool EditWidget::owe_repaint() {
    if (held_) owed_repaint_ = true;
    return held_;
}

// Can also be called in the middle of a hold: it lifts the hold, brings the window up to date once
// and puts the hold back.
void EditWidget::catch_up() {
    const bool held = held_;
    // Must be lifted first, or position_changed would only note its debt again and emit nothing.
    held_ = false;
    if (owed_repaint_) {
        owed_repaint_ = false;
        update_scroll_bars();
        restart_blink();
        viewport()->update();
    }
    if (owed_position_) {
        owed_position_ = false;
        position_changed();
    }
    held_ = held;
}

// --- painting

void EditWidget::refresh_marks() {
    // The marks follow from the cursor's byte, so they are worked out afresh and compared; the
    // usual cursor move that changes none costs no repaint.
    const LineMarks now = find_marks(*model_, editor_.cursor_byte());
    if (now == marks_) return;
    const int width = viewport()->width();
    // Both sets are repainted, the old one to wipe its marks and the new one to draw them. That is
    // why marks_ is replaced only after the loop.
    for (const LineMarks* m : {static_cast<const LineMarks*>(&marks_), &now})
        for (const QRect& r : mark_rects(*model_, *m, width))
            viewport()->update(r);
    marks_ = now;
}

// Paints in layers: rows, then marks, then the drop point and the caret. The last two invert the
// pixels beneath them, so they must come after everything else.
void EditWidget::paint_into(const PaintTarget& t, const QRect& area) {
    paint_rows(t, atlas_, *model_, &editor_.selection(), area, style_, colours_);
    paint_marks(t, *model_, marks_, mark_colours(palette()), area);
    if (!drop_point_.isNull()) invert(t, drop_point_.intersected(area));
    if (hasFocus() && caret_on_) {
        const QRect caret = caret_rect();
        // A cursor scrolled out at the left shows no caret (and never one in the margin).
        if (caret.left() >= kMargin && caret.intersects(area)) {
            invert(t, caret);
            painted_caret_ = caret;
        }
    }
}

void EditWidget::paintEvent(QPaintEvent* e) {
    const QRect area = e->rect();
    // Forgotten here and set again by paint_into when it draws the caret.
    painted_caret_ = QRect();
    refresh_marks();
    QPainter p(viewport());
    // Where the window's backing store is a plain 32-bit image, the rows are painted straight
    // into it, in its own pixels, within the region Qt lets this window paint; otherwise
    // through our own buffer at the device's pixel ratio.
    QPaintEngine* engine = p.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    const QTransform to_device = p.deviceTransform();
    // Painting straight into the image works only for a shift or a scale; under a rotation or
    // shear the rows would not lie along the image's lines, so those go through the buffer.
    if (device && device->devType() == QInternal::Image &&
        to_device.type() <= QTransform::TxScale) {
        auto* image = static_cast<QImage*>(device);
        const qreal ratio = image->devicePixelRatio();
        if (to_device.m11() == ratio && to_device.m22() == ratio && PaintTarget::usable(*image)) {
            // The transform's offset is the viewport's place within the image, in device pixels,
            // since the image may hold the whole top-level window.
            PaintTarget t{image, QPoint(qRound(to_device.dx()), qRound(to_device.dy())), {}, ratio};
            // The system clip is in device pixels; an empty one means that no clip is set, so the
            // whole image is allowed.
            QRegion allowed = engine->systemClip();
            if (allowed.isEmpty()) allowed = QRegion(image->rect());
            // For a target that is not uniform the area grows by one logical pixel on each side
            // before conversion: 30 by 40 at (10, 20) becomes 32 by 42 at (9, 19). The
            // intersection keeps the result within the clip.
            allowed &= QRegion(t.to_image(t.uniform() ? area : area.adjusted(-1, -1, 1, 1)));
            allowed &= QRegion(image->rect());
            // The painter is closed before the pixels are written directly. The engine belongs to
            // it, so the clip had to be read beforehand.
            p.end();
            // The region can consist of several rectangles, while a target has a single clip, so
            // the same area is painted once for each of them.
            for (const QRect& r : allowed) {
                t.clip = r;
                paint_into(t, area);
            }
            return;
        }
    }
    // The buffer is measured in device pixels and rounded up, so that a fractional ratio loses no
    // edge: a width of 101 at ratio 1.5 gives 151.5, so 152.
    const qreal ratio = p.device()->devicePixelRatio();
    const QSize size(static_cast<int>(std::ceil(viewport()->width() * ratio)),
                     static_cast<int>(std::ceil(viewport()->height() * ratio)));
    // Kept between paints and replaced only when the size changes. Pixels outside the clip may be
    // stale, but only the clip is copied to the window.
    if (back_.size() != size) back_ = QImage(size, QImage::Format_RGB32);
    // An image without width or height, or one that could not be allocated, is null; there is
    // nothing to paint into then.
    if (back_.isNull()) return;
    PaintTarget t{&back_, QPoint(0, 0), {}, ratio};
    t.clip = t.to_image(area).intersected(back_.rect());
    paint_into(t, area);
    // The target rectangle is in logical units and the source in buffer pixels: at ratio 2 a clip
    // starting at 20 is drawn at 10, so each buffer pixel lands on one device pixel.
    p.drawImage(QRectF(t.clip.x() / ratio, t.clip.y() / ratio, t.clip.width() / ratio,
                       t.clip.height() / ratio),
                back_, QRectF(t.clip));
}

QRect EditWidget::caret_rect() const {
    const Point at = model_->caret_point();
    return QRect(at.x, at.y, kCaretWidth, model_->geometry().cell.h());
}

// Repaints the caret's present place and the place where it was last drawn, so that no copy stays
// behind after a move.
void EditWidget::invalidate_caret() {
    viewport()->update(caret_rect());
    if (!painted_caret_.isNull()) viewport()->update(painted_caret_);
}

// Shows the caret at once and starts a full interval anew, so it stays visible while the cursor
// keeps moving. Without focus the timer is left alone.
void EditWidget::restart_blink() {
    caret_on_ = true;
    if (blink_timer_.interval() > 0 && hasFocus()) blink_timer_.start();
}

void EditWidget::invalidate_all() {
    if (owe_repaint()) return;
    viewport()->update();
}

// Both rows are included: with cells 16 high, rows 2 to 4 give a strip from y 32 that is 48 high.
// The upper limit is visible_rows() itself, one beyond the last index when counting from 0, so a
// row cut off at the bottom is covered.
void EditWidget::invalidate_rows(int first, int last) {
    if (owe_repaint()) return;
    const int ch = model_->geometry().cell.h();
    first = std::max(first, 0);
    last = std::min(last, model_->visible_rows());
    if (last < first) return;
    viewport()->update(QRect(0, first * ch, viewport()->width(), (last - first + 1) * ch));
}

// Moves the pixels already painted and leaves Qt to repaint only the uncovered strip. Positive
// counts move the picture down: 3 rows of 16 pixels shift it by 48.
void EditWidget::scroll_rows(int rows) {
    if (owe_repaint()) return;
    const int dy = rows * model_->geometry().cell.h();
    viewport()->scroll(0, dy);
    // The caret's pixels moved with the rest; repaint where they are now.
    if (!painted_caret_.isNull()) {
        painted_caret_.translate(0, dy);
        viewport()->update(painted_caret_);
    }
}

void EditWidget::scroll_columns(int columns) {
    if (owe_repaint()) return;
    const int dx = columns * model_->geometry().cell.w();
    // The margin is left out of the scrolled area, so it stays in place while the text moves
    // sideways.
    const QRect text_area(kMargin, 0, viewport()->width() - kMargin, viewport()->height());
    viewport()->scroll(dx, 0, text_area);
    if (!painted_caret_.isNull()) {
        painted_caret_.translate(dx, 0);
        viewport()->update(painted_caret_);
    }
}

void EditWidget::caret_moved() {
    if (owe_repaint()) return;
    refresh_marks();
    invalidate_caret();
    restart_blink();
    viewport()->update(caret_rect());
}

void EditWidget::scroll_bars_changed() {
    if (owe_repaint()) return;
    update_scroll_bars();
}

// During a hold several moves become one signal, which carries the position the cursor has when
// catch_up runs.
void EditWidget::position_changed() {
    if (held_) {
        owed_position_ = true;
        return;
    }
    emit positionChanged(view_.current_line_number(), view_.column());
}

void EditWidget::update_scroll_bars() {
    // Tells the actionTriggered handler that changes from here are the model's own and must not
    // scroll it again.
    updating_bars_ = true;
    QScrollBar* v = verticalScrollBar();
    v->setRange(0, model_->vertical_maximum());
    // The page is counted in scroll bar units, not rows. With 40 visible rows and a scale of 100
    // the division gives 0, which is raised to 1 so that the bar keeps a page.
    v->setPageStep(
        std::max(1, model_->visible_rows() / static_cast<int>(model_->document().scroll_scale())));
    // Set after the range, because Qt clamps a value to the range in force at that moment.
    v->setValue(model_->vertical_position());
    if (hscroll_) {
        QScrollBar* h = horizontalScrollBar();
        h->setRange(0, model_->horizontal_maximum());
        h->setPageStep(kPageColumns);
        h->setSingleStep(options_.tab());
        h->setValue(model_->horizontal_position());
    }
    updating_bars_ = false;
}

// --- events

void EditWidget::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    model_->resize(viewport()->width(), viewport()->height());
    update_scroll_bars();
}

bool EditWidget::viewportEvent(QEvent* e) {
    // Keep the scroll area from treating wheel and paint as its own scrolling.
    if (e->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(e));
        return true;
    }
    return QAbstractScrollArea::viewportEvent(e);
}

void EditWidget::wheelEvent(QWheelEvent* e) {
    const int steps = e->angleDelta().y() / 120;
    if (e->modifiers() & Qt::ControlModifier) {
        // Control and the wheel make the screen font larger (away) or smaller (towards).
        for (int i = 0; i < std::abs(steps); ++i)
            emit commandRequested(steps > 0 ? cmd::ViewFontLarger : cmd::ViewFontSmaller);
        e->accept();
        return;
    }
    const ScrollAction a = steps > 0 ? ScrollAction::LineBack : ScrollAction::LineForward;
    for (int i = 0; i < std::abs(steps) * kWheelLines; ++i)
        model_->vertical_scroll(a);
    e->accept();
}

Modifiers EditWidget::modifiers_of(Qt::KeyboardModifiers m) const {
    return {bool(m & Qt::ShiftModifier), bool(m & Qt::ControlModifier), bool(m & Qt::AltModifier)};
}

void EditWidget::keyPressEvent(QKeyEvent* e) {
    // A key delivered to the window: Up and Down repeating keep the held-arrow flag.
    set_held_arrow((e->key() == Qt::Key_Up || e->key() == Qt::Key_Down) && e->isAutoRepeat());
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter is passed on as character 13 whatever text the key carries. With Control or Alt it
        // types nothing, yet the event still counts as handled.
        if (!(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) input_->character(13);
        e->accept();
        return;
    }
    // Control and Alt combinations type nothing; a key without text neither.
    if ((e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) || e->text().isEmpty()) {
        // An ignored key event goes on to the parent widget, which can then act on it.
        e->ignore();
        return;
    }
    type_text(e->text());
    e->accept();
}

void EditWidget::inputMethodEvent(QInputMethodEvent* e) {
    // Compose sequences and input methods hand over what they made here.
    if (!e->commitString().isEmpty()) type_text(e->commitString());
    e->accept();
}

void EditWidget::type_text(const QString& text) {
    // Stored in the document's character set: a UTF-8 document takes each character whole;
    // an 8-bit one takes what its code page holds, and a character it cannot hold is
    // refused with a message instead of becoming "?".
    const bool utf8 = view_.document().utf8();
    const codepage::Page page = utf8 ? codepage::Page::Utf8 : ScreenFont::instance().page();
    // Converting to UCS-4 joins surrogate pairs, so a character outside the basic plane arrives as
    // one unit and is not split in two.
    for (char32_t c : text.toUcs4()) {
        std::string ch;
        if (utf8) {
            core::append_utf8(ch, c);
        } else {
            // The 0 is what comes back for a character the page lacks, so a byte of 0 counts as
            // unstorable. Only that character is skipped; the rest of the text is still typed.
            const unsigned char b = codepage::from_unicode(page, c, 0);
            if (b != 0) ch.assign(1, static_cast<char>(b));
        }
        if (ch.empty()) {
            host().status_text(vx::text(kUnstorableCharacter));
            host().beep();
            continue;
        }
        input_->character(ch);
    }
}

void EditWidget::mousePressEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    last_mouse_ = p;
    if (e->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        // A press on selected text may start dragging it; a release without a drag clicks.
        if (e->modifiers() == Qt::NoModifier && in_selection(p)) {
            drag_from_ = p;
            e->accept();
            return;
        }
        input_->left_down(p.x(), p.y(), modifiers_of(e->modifiers()), viewport()->width(),
                          viewport()->height());
    } else if (e->button() == Qt::RightButton) {
        setFocus(Qt::MouseFocusReason);
        input_->right_down(p.x(), p.y(), modifiers_of(e->modifiers()));
    } else if (e->button() == Qt::MiddleButton && primary_selection().paste_from) {
        // The primary selection goes in at the point clicked, not at the caret.
        setFocus(Qt::MouseFocusReason);
        // A complete click without modifiers puts the cursor at the point first, so the paste
        // requested next goes in there.
        input_->left_down(p.x(), p.y(), {}, viewport()->width(), viewport()->height());
        input_->left_up(p.x(), p.y());
        primary_selection().paste_from([this] { emit commandRequested(cmd::EditPaste); });
    }
    e->accept();
}

void EditWidget::mouseMoveEvent(QMouseEvent* e) {
    if (drag_from_) {
        // The distance is the sum of both axes: with a start distance of 10, a move by 6 and 4
        // begins the drag. Shorter moves are dropped, so they do not alter the selection.
        if ((e->position().toPoint() - *drag_from_).manhattanLength() >=
            QApplication::startDragDistance()) {
            // Cleared before the drag runs, so that a later release does not replay the press as a
            // click.
            drag_from_.reset();
            drag_selection();
        }
        return;
    }
    if (e->buttons() & Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        last_mouse_ = p;
        input_->mouse_move(p.x(), p.y());
    }
}

void EditWidget::mouseReleaseEvent(QMouseEvent* e) {
    // No drag came of it: the withheld press is made up for at the point where it happened, and
    // the release below completes the click.
    if (e->button() == Qt::LeftButton && drag_from_) {
        const QPoint p = *drag_from_;
        drag_from_.reset();
        input_->left_down(p.x(), p.y(), {}, viewport()->width(), viewport()->height());
    }
    if (e->button() == Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        input_->left_up(p.x(), p.y());
        // Offered after left_up, when the selection has its final extent.
        offer_primary();
    }
}

void EditWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        const QPoint p = e->position().toPoint();
        input_->double_click(p.x(), p.y());
        offer_primary();
    }
}

void EditWidget::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    // The cursor may have been scrolled out of view meanwhile, so it is brought back before the
    // caret starts to blink.
    model_->keep_cursor_visible();
    restart_blink();
    invalidate_caret();
    emit focused();
}

void EditWidget::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    blink_timer_.stop();
    // paint_into draws the caret only with focus, so this repaint removes it.
    invalidate_caret();
}

// --- the window's dialogs and menus

void EditWidget::show_context_menu(int x, int y) {
    // One menu without a parent serves all windows, so closing a window does not destroy it. Its
    // items are created without text and get it at each opening, which lets changed key
    // assignments show.
    static QPointer<QMenu> menu; // built on first use, kept for the run
    if (!menu) {
        menu = new QMenu;
        for (const auto& item : kMenuItems) {
            if (item[0] == 0)
                menu->addSeparator();
            else
                menu->addAction(QString())->setData(item[0]);
        }
    }
    const keys::KeyTable* table = key_table_source() ? key_table_source()() : nullptr;
    int i = 0;
    // The menu's actions, separators included, stand in the same order as kMenuItems, so one index
    // walks both. It has already moved on when the text is fetched, hence the i - 1.
    for (QAction* a : menu->actions()) {
        const int id = kMenuItems[i++][0];
        if (id == 0) continue;
        const std::string base = vx::text(kMenuItems[i - 1][1]);
        a->setText(
            qtext::to_qstring(keys::menu_item_text(base, table, static_cast<std::uint16_t>(id))));
    }
    QAction* chosen = menu->exec(viewport()->mapToGlobal(QPoint(x, y)));
    if (!chosen) return;
    const int command = chosen->data().toInt();
    // With a listener the command is left to it; otherwise the widget carries it out itself,
    // except keyword help, which goes out as a signal of its own.
    if (isSignalConnected(QMetaMethod::fromSignal(&EditWidget::commandRequested)))
        emit commandRequested(command);
    else if (command == cmd::HelpKeywords)
        emit keywordHelpRequested();
    else
        perform(command);
}

std::uint32_t EditWidget::ask_line_number(std::uint32_t line_count) {
    GoToLineDialog dialog(line_count, this);
    dialog.on_help = [this](const QString& keyword) { emit helpRequested(keyword); };
    // The dialog's result code is not looked at, so line() alone tells the caller what was chosen,
    // also after a cancel.
    dialog.exec();
    return dialog.line();
}

void EditWidget::setting_changed(const char* key, bool on) {
    emit settingChanged(QString::fromLatin1(key), on);
}

} // namespace vx::view
