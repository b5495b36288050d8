/*
 * Keeps the MDI sub windows in step with the core's list of document windows. windows_ maps each
 * sub window to its core window, editor and widget, and callbacks carry activation, reloads and
 * closing between the two sides. Commands act on the current sub window, then report through
 * refresh_titles and active_changed, which only take note while updates are held. Closing asks
 * through query_close; the destroyed signal then leads to window_closed, which drops the editor
 * before the core window it works on.
 */
#include "editor/app/qt/document_area.h"

#include "editor/app/document_options.h"
#include "editor/app/qt/frame_window.h"
#include "editor/app/settings.h"
#include "editor/resources/commands.h"
#include "editor/resources/text_numbers.h"
#include "editor/view/qt/edit_widget.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>
#include <QStyle>
#include <algorithm>
#include <unistd.h>

namespace vx::app {
namespace {

// An MDI child that asks its document before it closes, unless the frame asked already.
class DocumentSubWindow : public QMdiSubWindow {
  public:
    explicit DocumentSubWindow(DocumentArea& host) : host_(host) {
        // Closing thus destroys the sub window, and its destroyed signal is what runs
        // window_closed.
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("lexchild"));
    }

  protected:
    void closeEvent(QCloseEvent* e) override {
        // Ignoring the event keeps the window open when the user refuses. close_without_asking
        // sets the property to skip the question.
        if (!property("vx_agreed").toBool() && !host_.query_close(this)) {
            e->ignore();
            return;
        }
        QMdiSubWindow::closeEvent(e);
    }

  private:
    DocumentArea& host_;
};

QString title_of(const core::DocumentWindow& w) {
    return QString::fromStdString(w.title());
}

} // namespace

DocumentArea::DocumentArea(FrameWindow& frame, Settings& settings, const Subsystems& subsystems)
    : frame_(frame), settings_(settings), subsystems_(subsystems) {
    // Done before any window exists, because show_window hands these options to each new editor
    // and widget.
    apply_settings();
    // LASTFILE follows the file most recently opened or saved.
    list_.on_file_used = [this](const std::string& path) { settings_.last_file = path; };
    frame_.set_window_query([this](QMdiSubWindow* w) { return query_close(w); });
    connect(frame_.client(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // None comes when the whole program loses the focus: the current window stays
        // current, with its selection.
        if (!sub) return;
        // Only the window left and the one come change: opening the n-th window costs what
        // opening the first does.
        if (shown_active_ != sub)
            if (const Child* was = child_of(shown_active_)) was->widget->set_active(false);
        // Looked up through the map, so a sub window that has no entry is passed over.
        if (const Child* now = child_of(sub)) now->widget->set_active(true);
        shown_active_ = sub;
        core::DocumentWindow* w = window_of(sub);
        if (w) list_.bring_to_top(*w);
        active_changed();
        if (w) check_disk(w); // the others are checked when the program becomes active
    });
    // Files changed by other programs are noticed when the user comes back: a stat per
    // document on activation, nothing while idle.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState st) {
        if (st == Qt::ApplicationActive) check_disk();
    });
    // The way back from the core: when the list brings a window to the front, its sub window is
    // activated. A core window not shown yet has none and is skipped.
    list_.on_front = [this](core::DocumentWindow& w) {
        if (QMdiSubWindow* sub = sub_window_of(&w)) frame_.client()->setActiveSubWindow(sub);
    };
    // A reload rebuilt every view of the document round its old lines, clamped to the new
    // text: each window brings its caret into sight and reports where it now is.
    list_.on_reloaded = [this](core::DocumentWindow& w) {
        for (auto& [sub, child] : windows_)
            if (&child.window->document() == &w.document()) {
                child.widget->model().after_edit();
                child.widget->refresh();
            }
    };
}

DocumentArea::~DocumentArea() {
    // The MDI children show the core's windows: they go first.
    std::vector<QMdiSubWindow*> subs;
    // The keys are copied first because the next loop erases from the map.
    for (auto& [sub, child] : windows_)
        subs.push_back(sub);
    for (QMdiSubWindow* sub : subs) {
        // Erased before the delete, so that window_closed, called by the destroyed signal, finds
        // no entry and returns without touching the list or sending the frame a command.
        windows_.erase(sub);
        delete sub;
    }
}

// Checks one window's file, or those of the whole list when given null.
void DocumentArea::check_disk(core::DocumentWindow* only) {
    // A question box activates windows as it goes: one check at a time.
    if (checking_disk_) return;
    checking_disk_ = true;
    list_.check_disk(only);
    checking_disk_ = false;
}

void DocumentArea::apply_settings() {
    // Two sets of options take the settings: the list's own, and the area's, which the editors and
    // widgets are made with.
    app::apply_settings(settings_, list_.options());
    app::apply_settings(settings_, options_);
}

QMdiSubWindow* DocumentArea::sub_window_of(const core::DocumentWindow* w) const {
    for (const auto& [sub, child] : windows_)
        if (child.window == w) return sub;
    return nullptr;
}

// Compares the address and never looks inside the sub window, so a pointer to one already
// destroyed, as shown_active_ may be, finds nothing once its entry is gone. The cast only fits the
// map's key type.
const DocumentArea::Child* DocumentArea::child_of(const QMdiSubWindow* sub) const {
    auto it = windows_.find(const_cast<QMdiSubWindow*>(sub));
    return it == windows_.end() ? nullptr : &it->second;
}

core::DocumentWindow* DocumentArea::window_of(const QMdiSubWindow* sub) const {
    const Child* c = child_of(sub);
    return c ? c->window : nullptr;
}

// currentSubWindow still answers while another program has the focus, when activeSubWindow would
// give null, so commands arriving then find their document.
core::DocumentWindow* DocumentArea::active() const {
    return window_of(frame_.client()->currentSubWindow());
}

core::Editor* DocumentArea::active_editor() const {
    const Child* c = child_of(frame_.client()->currentSubWindow());
    return c ? c->editor.get() : nullptr;
}

view::EditWidget* DocumentArea::active_widget() const {
    const Child* c = child_of(frame_.client()->currentSubWindow());
    return c ? c->widget : nullptr;
}

// Brings the window's sub window forward, or builds one if it has none, so a core window never
// gets two. The new one takes over the maximized state of the window that was current.
QMdiSubWindow* DocumentArea::show_window(core::DocumentWindow* w) {
    if (QMdiSubWindow* existing = sub_window_of(w)) {
        if (existing->isMinimized()) existing->showNormal();
        frame_.client()->setActiveSubWindow(existing);
        return existing;
    }
    // Read before the new sub window is added, since that one becomes current later on.
    QMdiSubWindow* previous = frame_.client()->currentSubWindow();
    const bool maximized = previous && previous->isMaximized();
    auto* sub = new DocumentSubWindow(*this);
    Child child;
    child.window = w;
    // The editor is made first because the widget is built on it; the map entry then owns the
    // editor, while the sub window owns the widget.
    child.editor = std::make_unique<core::Editor>(w->view(), options_);
    auto* widget = new view::EditWidget(w->view(), *child.editor, options_, settings_.hscroll);
    child.widget = widget;
    widget->set_colour_source(subsystems_.colours());
    if (recorder_) widget->set_recorder(*recorder_);
    // A window opened during a hold starts out held like the others, or it would report at once.
    if (held_) widget->hold_updates(true);
    sub->setWidget(widget);
    sub->setWindowTitle(title_of(*w));
    // The entry must be there before the sub window is shown, because the activation handler looks
    // it up.
    windows_[sub] = std::move(child);
    // The pointer serves only as a key here; the sub window is already being destroyed when the
    // signal arrives.
    connect(sub, &QObject::destroyed, this, [this, sub] { window_closed(sub); });
    connect(sub, &QMdiSubWindow::windowStateChanged, &frame_, &FrameWindow::update_caption);
    connect(sub, &QWidget::windowTitleChanged, &frame_, &FrameWindow::update_caption);
    connect(widget, &view::EditWidget::positionChanged, this, [this] {
        refresh_titles();
        active_changed();
    });
    connect(widget, &view::EditWidget::editStateChanged, this, [this] { refresh_titles(); });
    connect(widget, &view::EditWidget::commandRequested, this, &DocumentArea::commandRequested);
    connect(widget, &view::EditWidget::helpRequested, this, &DocumentArea::helpRequested);
    // Shift + right click: keyword help at the point clicked.
    connect(widget, &view::EditWidget::keywordHelpRequested, this,
            [this] { emit commandRequested(cmd::HelpKeywords); });
    connect(widget, &view::EditWidget::settingChanged, this, &DocumentArea::settingChanged);
    frame_.client()->addSubWindow(sub);
    frame_.attach_full_menu();
    if (maximized) {
        sub->showMaximized();
    } else {
        // The default place of a new window: three quarters of the client area, each new
        // window a title bar further down and right, starting again at the corner.
        const QRect area = frame_.client()->viewport()->rect();
        const int step = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 4;
        // The map already counts the new window, so the first one gets 0.
        const int n = static_cast<int>(windows_.size()) - 1;
        const int width = std::max(area.width() * 3 / 4, 200);
        const int height = std::max(area.height() * 3 / 4, 120);
        // The number of steps that fit before starting again. With an area of 1000 by 800 and a
        // step of 30, the window is 750 by 600, the smaller gap is 200, and 200 / 30 + 1 gives 7
        // places: the eighth window is back at the corner. The lower bound of 1 keeps the
        // remainder below from dividing by zero when the area is smaller than the least window
        // size.
        const int room =
            std::max(1, std::min(area.width() - width, area.height() - height) / step + 1);
        const int offset = (n % room) * step;
        sub->setGeometry(area.left() + offset, area.top() + offset, width, height);
        sub->show();
    }
    frame_.client()->setActiveSubWindow(sub);
    widget->setFocus();
    return sub;
}

// Runs from the destroyed signal, when the edit widget has gone with its sub window. The core
// window's pointer is taken out before the erase, as the entry is needed to reach it. The command
// to the frame is queued, so it runs after the destruction is over.
void DocumentArea::window_closed(QMdiSubWindow* sub) {
    auto it = windows_.find(sub);
    if (it == windows_.end()) return;
    core::DocumentWindow* w = it->second.window;
    windows_.erase(it); // the editor goes before its view
    list_.destroy(*w);
    // The frame hears of it as the old document window's last message: command 10000.
    QMetaObject::invokeMethod(
        &frame_, [this] { frame_.perform(cmd::ChildDestroyed); }, Qt::QueuedConnection);
    active_changed();
    emit windowClosed();
}

bool DocumentArea::is_open(const std::string& path) {
    return list_.find_window(path) != nullptr;
}

void DocumentArea::bring_to_top(const std::string& path) {
    if (core::DocumentWindow* w = list_.find_window(path)) {
        // The list is told first, then the sub window is shown, restored from an icon if need be.
        list_.bring_to_top(*w);
        show_window(w);
    }
}

bool DocumentArea::open(const std::string& path) {
    core::DocumentWindow* w = list_.open(path);
    if (!w) return false;
    show_window(w);
    return true;
}

bool DocumentArea::open_missing(const std::string& path) {
    core::DocumentWindow* w = list_.open_missing(path);
    if (!w) return false;
    show_window(w);
    return true;
}

core::DocumentWindow* DocumentArea::open_recovered(const std::string& file,
                                                   const std::string& original) {
    core::DocumentWindow* w = list_.open_recovered(file, original);
    if (w) show_window(w);
    return w;
}

// With a document active this adds a second view of it; only without one does it start a new
// document.
bool DocumentArea::new_window() {
    core::DocumentWindow* w = active();
    core::DocumentWindow* added = w ? list_.add_view(*w) : list_.open_new();
    if (!added) return false;
    show_window(added);
    return true;
}

bool DocumentArea::open_new() {
    core::DocumentWindow* w = list_.open_new();
    if (!w) return false;
    show_window(w);
    return true;
}

bool DocumentArea::open_text_view(const std::string& file, const std::string& name) {
    core::DocumentWindow* w = list_.open_text_view(file, name);
    if (!w) return false;
    show_window(w);
    refresh_titles();
    return true;
}

bool DocumentArea::column_block_on() {
    core::Editor* e = active_editor();
    if (!e) return false;
    // Sets the mode alone; the selection's ends are left as they are.
    e->selection().column = true;
    return true;
}

bool DocumentArea::new_line() {
    view::EditWidget* w = active_widget();
    if (!w) return false;
    // Sent through the widget's input as a carriage return, the same path as a character typed.
    w->input().character('\r');
    refresh_titles();
    active_changed();
    return true;
}

// Zero and negative numbers are ignored, and so is a call with no window.
void DocumentArea::go_to_line(long line) {
    view::EditWidget* widget = active_widget();
    if (!widget || line <= 0) return;
    widget->input().leave_highlighted_selection();
    widget->model().go_to_line(static_cast<std::uint32_t>(std::min<long>(line, UINT32_MAX)), true);
    active_changed();
}

bool DocumentArea::insert_text(std::string_view text) {
    core::Editor* e = active_editor();
    view::EditWidget* w = active_widget();
    if (!e || !w) return false;
    // The result is kept for the caller, but the view, titles and panes are brought up to date
    // even when the insertion reports failure.
    const bool ok = e->insert_string(text);
    w->model().after_edit();
    w->refresh();
    refresh_titles();
    active_changed();
    return ok;
}

bool DocumentArea::go_to_column(std::uint32_t column) {
    view::EditWidget* w = active_widget();
    if (!w) return false;
    // Limited to the largest int, because a greater value would turn negative in the cast.
    w->model().set_column(static_cast<int>(std::min<std::uint32_t>(column, 0x7FFFFFFF)));
    active_changed();
    return true;
}

bool DocumentArea::clear_selection() {
    core::Editor* e = active_editor();
    view::EditWidget* w = active_widget();
    if (!e || !w) return false;
    e->clear_selection();
    w->refresh();
    return true;
}

std::optional<std::string> DocumentArea::current_word() const {
    core::Editor* e = active_editor();
    if (!e) return std::nullopt;
    return e->current_word();
}

OpenFiles DocumentArea::open_files() const {
    OpenFiles open;
    const core::DocumentWindow* top = active();
    // The area's creation order is the tab order: moving a tab moves the window in it.
    for (QMdiSubWindow* sub : frame_.document_windows()) {
        const core::DocumentWindow* w = window_of(sub);
        if (!w || w->untitled()) continue;
        auto same = [&](const OpenFile& f) { return f.path == w->path(); };
        auto it = std::find_if(open.files.begin(), open.files.end(), same);
        const long line = static_cast<long>(w->view().current_line_number());
        // The insertion can move the vector's storage, so the search result is replaced by the
        // iterator it returns.
        if (it == open.files.end())
            it = open.files.insert(open.files.end(), OpenFile{w->path(), line});
        // The active window's line wins for a file shown twice.
        if (w == top) {
            it->line = line;
            // Stored as an index, which stays right when later files are appended.
            open.active = static_cast<std::size_t>(it - open.files.begin());
        }
    }
    return open;
}

std::string DocumentArea::last_file() {
    return settings_.last_file;
}

void DocumentArea::set_current_dir(const std::string& dir) {
    // An empty name is skipped, and a directory that can't be entered leaves the current one in
    // force.
    if (!dir.empty()) [[maybe_unused]]
        int rc = ::chdir(dir.c_str());
}

void DocumentArea::reopened(const std::string&) {
    if (settings_.zoom) maximize_active();
}

void DocumentArea::request_close() {
    // Queued so that the caller finishes its work before the frame starts to close.
    QMetaObject::invokeMethod(
        &frame_, [this] { frame_.close(); }, Qt::QueuedConnection);
}

void DocumentArea::close_without_asking(const std::string& path) {
    // The windows are gathered first so that closing one can't disturb the walk over the map. A
    // file shown in several windows loses all of them.
    std::vector<QMdiSubWindow*> subs;
    for (auto& [sub, child] : windows_)
        if (child.window->path() == path) subs.push_back(sub);
    for (QMdiSubWindow* sub : subs) {
        sub->setProperty("vx_agreed", true);
        sub->close();
    }
}

// Selects the line from its end back to its start, so the caret rests in column 1 with the line
// highlighted. The view is also scrolled to its first column, so the start of a long line is in
// sight.
void DocumentArea::select_line(std::int64_t line) {
    core::Editor* e = active_editor();
    view::EditWidget* widget = active_widget();
    if (!e || !widget || line <= 0) return;
    e->clear_selection();
    widget->model().go_to_line(static_cast<std::uint32_t>(std::min<std::int64_t>(line, UINT32_MAX)),
                               true);
    core::EditView& v = e->view();
    // Asked of the view again, so that the steps below work on the line the caret really reached,
    // whatever number was passed.
    const std::uint32_t n = v.current_line_number();
    // The line's end as a column: its cells, not its bytes (tabs and UTF-8 differ).
    const core::LineRecord* r = v.current_line();
    const auto length = r ? static_cast<std::uint32_t>(r->visible(v.line_end()).size()) : 0u;
    // A tab followed by "ab" is three bytes, but with tab stops every 8 cells its end is column
    // 11. Without a line record both ends are column 1 and the selection is empty.
    e->go_to(n, r ? e->column_of_byte(r, length) : 1);
    e->begin_selection();
    e->go_to(n, 1);
    e->update_selection();
    v.set_first_column(0);
    widget->model().keep_cursor_visible();
    widget->refresh();
    emit activeChanged();
}

bool DocumentArea::query_close(QMdiSubWindow* sub) {
    core::DocumentWindow* w = window_of(sub);
    // A sub window without an entry has no document to ask about and may close.
    return !w || list_.query_close(*w);
}

// Copies the state of the current window into plain values, so the receiver holds no pointer into
// the document. Without a current window there is no snapshot.
std::optional<DocumentSnapshot> DocumentArea::snapshot() const {
    const Child* c = child_of(frame_.client()->currentSubWindow());
    if (!c) return std::nullopt;
    const core::EditView& v = c->window->view();
    DocumentSnapshot s;
    s.modified = c->window->document().modified();
    s.line = v.current_line_number();
    s.column = v.column();
    s.insert_mode = v.insert_mode();
    s.title = c->window->name();
    s.has_selection = c->editor->has_selected_text();
    s.can_undo = c->editor->can_undo();
    s.can_redo = c->editor->can_redo();
    s.line_end = static_cast<int>(c->window->document().line_end_kind());
    s.utf8 = c->window->document().utf8();
    s.read_only = c->window->document().read_only();
    if (const core::LineRecord* r = v.current_line(); r && r->text) {
        const std::string_view text = r->visible(v.line_end());
        const std::uint32_t at = c->editor->cursor_byte();
        // With the caret at or beyond the end of the text there is no character, and the field
        // keeps its initial value.
        if (at < text.size()) s.char_at_caret = core::unit_at(text, at, 0, c->editor->rules()).code;
    }
    return s;
}

bool DocumentArea::any_modified() const {
    for (const core::DocumentWindow* w : list_.windows())
        if (w->document().modified()) return true;
    return false;
}

std::string DocumentArea::active_dir() const {
    core::DocumentWindow* w = active();
    // Empty when no window is active or the active one has no file yet.
    return w && !w->untitled() ? paths::dir_of(w->path()) : std::string();
}

void DocumentArea::maximize_active() {
    if (QMdiSubWindow* w = frame_.client()->currentSubWindow()) w->showMaximized();
}

// Null refreshes every window; otherwise the address picks the one window built on that view.
void DocumentArea::repaint(const void* view) {
    for (auto& [sub, child] : windows_)
        if (!view || view == &child.window->view()) child.widget->refresh();
}

void DocumentArea::active_changed() {
    if (held_)
        held_active_ = true;
    else
        emit activeChanged();
}

// Switching the hold off first delivers what was noted, while held_ is still set, as flush_updates
// does nothing without it. The widgets are switched last.
void DocumentArea::hold_updates(bool on) {
    if (!on) flush_updates();
    held_ = on;
    for (auto& [sub, child] : windows_)
        child.widget->hold_updates(on);
}

// Windows already open get the recorder here; those opened later get it in show_window.
void DocumentArea::set_recorder(core::RecorderSink* recorder) {
    recorder_ = recorder;
    if (recorder_)
        for (auto& [sub, child] : windows_)
            child.widget->set_recorder(*recorder_);
}

// Delivers the noted changes and leaves the hold in force, so it can also be called in the middle
// of one. However many edits came before, they end in one pass over the titles and at most one
// activeChanged from here.
void DocumentArea::flush_updates() {
    if (!held_) return;
    // The widgets' position reports come into the titles and the active pane held below.
    for (auto& [sub, child] : windows_)
        child.widget->catch_up();
    // Lowered for a moment, or refresh_titles would only note the request again. It is raised at
    // the end because hold_updates alone decides when the hold is over.
    held_ = false;
    if (held_titles_) refresh_titles();
    if (held_active_) emit activeChanged();
    held_titles_ = held_active_ = false;
    held_ = true;
}

void DocumentArea::font_changed() {
    for (auto& [sub, child] : windows_)
        child.widget->font_changed();
}

void DocumentArea::refresh_titles() {
    if (held_) {
        held_titles_ = true;
        return;
    }
    for (auto& [sub, child] : windows_) {
        const QString title = title_of(*child.window);
        // Only a title that differs is set, since each change makes the frame rebuild its caption.
        if (sub->windowTitle() != title) sub->setWindowTitle(title);
    }
}

std::uint32_t DocumentArea::merge(const std::optional<std::string>& name) {
    core::DocumentWindow* w = active();
    if (!w) return 0;
    // A name given by the caller skips the question; a question left without an answer ends the
    // merge with 0.
    std::optional<std::string> file = name ? name : list_.ask_for_file(txt::MergeTitle);
    if (!file) return 0;
    const bool ok = list_.merge(*w, paths::qualify(*file)) == core::LoadStatus::Ok;
    // Titles and text are refreshed whatever the load status was; only LoadStatus::Ok gives 1.
    refresh_titles();
    if (view::EditWidget* widget = active_widget()) widget->refresh();
    return ok ? 1 : 0;
}

std::uint32_t DocumentArea::save_as(const std::optional<std::string>& name) {
    core::DocumentWindow* w = active();
    if (!w) return 0;
    // With a name the document is saved under its qualified path; without one, the list's save_as
    // takes over.
    const bool ok = name ? list_.save_under(*w, paths::qualify(*name)) : list_.save_as(*w);
    refresh_titles();
    return ok ? 1 : 0;
}

} // namespace vx::app
