/*
 * Runs the comparison window: menus, keys, the status strip and command messages from the bus end
 * in command(), which starts comparisons, switches views and hands files to the editor. A
 * comparison makes a fresh CompareView, feeds it items while pairing and then attaches the
 * finished list; the table's queries come to this window, which passes them on to the view. Three
 * flags guard the long steps: busy_ between enter_busy and leave_busy, waiting_ while an editor
 * runs, and abort_, which loops check as they go. Events are still handled during those steps, so
 * commands depend on these flags.
 */
#include "compare/ui/qt/main_window.h"

#include "compare/ui/editor_command.h"
#include "compare/ui/qt/picture_bar.h"
#include "compare/ui/qt/status_strip.h"
#include "compare/ui/qt/table_window.h"
#include "compare/ui/ui_texts.h"
#include "editor/resources/window_classes.h"
#include "platform/bus/local_bus.h"
#include "platform/bus/server.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"
#include "platform/process/process.h"
#include "platform/profile/profile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QShortcut>
#include <QSocketNotifier>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vx::compare::ui {
namespace {

constexpr int kVersionMajor = 2, kVersionMinor = 1;
constexpr int kWaitPollMs = 50;
constexpr int kPairingPaintMs = 30;

QString t(int number) {
    return qs(txt::text(number));
}

// O_NONBLOCK keeps the open from hanging on a FIFO without a writer. A directory passes too, as it
// can be opened for reading.
bool readable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

} // namespace

// The settings are read first because the widgets, the check marks and the geometry are set from
// them. The menus come before set_checks, which uses the actions they create, and leave_busy comes
// last to put up the idle texts for a window without a view.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QString::fromLatin1(wndclass::CompareViewer.data(),
                                      static_cast<qsizetype>(wndclass::CompareViewer.size())));
    setWindowTitle(t(txt::CaptionVoDiff));
    settings_path_ = paths::settings_file();
    settings_.read(settings_path_);
    std::string cwd = paths::current_dir();
    (void)cwd;

    // The dialogs and the printer are called through members that hold functions. ui:: is needed
    // in the bodies, because the plain name would find the member and not the free function.
    ask_directories = [this](const DirChoice& p) { return ui::ask_directories(this, p); };
    // Needs a view with an attached list; save_list checks for both before it asks, and copy_files
    // does the same for ask_copy below.
    ask_save_list = [this](const ListRequest& p) {
        return ui::ask_save_list(this, p, view_->list()->left_tree().path(),
                                 view_->list()->right_tree().path());
    };
    ask_copy = [this](const CopyRequest& p) {
        return ui::ask_copy(this, p, view_->list()->left_tree().path(),
                            view_->list()->right_tree().path());
    };
    ask_editor = [this](const std::string& c) { return ui::ask_editor(this, c); };
    // A null result means that the user cancelled, and print() then does nothing.
    make_printer = [this]() -> std::unique_ptr<QPrinter> {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (QPrinterInfo::defaultPrinter().isNull()) {
            // No printer is set up: the print dialog offers printing to a file.
            QPrintDialog dialog(printer.get(), this);
            if (dialog.exec() != QDialog::Accepted) return nullptr;
        }
        return printer;
    };

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    status_ = new StatusStrip([this](int id) { command(id); }, central);
    v->addWidget(status_);
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    table_ = new TableWindow(*this, central);
    // The bar gets a function that looks up the view, not a pointer to it, since each comparison
    // replaces view_.
    picture_ = new PictureBar([this] { return view_.get(); }, *table_, settings_.blanks, central);
    picture_->hide();
    h->addWidget(picture_);
    h->addWidget(table_, 1);
    v->addLayout(h, 1);
    setCentralWidget(central);
    setFocusProxy(table_);
    build_menus();
    set_checks();
    Placement p;
    // Only the outline's placement is used at the start, as there is no item to expand yet.
    if (read_placement(settings_path_, false, p) && p.left >= 0 && p.right > p.left)
        setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    else
        resize(800, 600);
    leave_busy();
}

MainWindow::~MainWindow() {
    // Makes table_closing return at once, so that deleting the table doesn't drop the view or
    // write to the status strip.
    closing_ = true;
    delete table_; // its closing query reaches this window while it is whole
    table_ = nullptr;
}

// Puts the window on the bus, where callers can bring it to the front or send it commands. The
// notifier's handler keeps a reference to bus, so bus must outlive this window. False means that
// the server could not be opened.
bool MainWindow::listen(bus::LocalBus& bus) {
    const std::string name(wndclass::CompareViewer);
    if (!bus.has_window(name)) {
        bus.register_window(name, [this](const bus::Message& m) {
            bus::Reply r;
            if (m.number == kActivateMessage) {
                if (isMinimized()) showNormal();
                show();
                raise();
                activateWindow();
                r.value = 1;
            } else if (m.number == kCommandMessage) {
                const int id = static_cast<int>(m.wparam);
                // Queued, so that the handler can reply before the command runs; a command may
                // open a modal dialog, which would keep the sender waiting.
                QTimer::singleShot(0, this, [this, id] { command(id); });
                r.value = 1;
            }
            return r;
        });
    }
    server_ = bus::Server::open(bus, name);
    if (!server_) return false;
    auto* notifier = new QSocketNotifier(server_->watch_fd(), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this, &bus] {
        if (server_) server_->handle_ready();
        bus.dispatch_pending();
    });
    return true;
}

QAction* MainWindow::action(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// One number serves as menu text, action data and command, so a new item needs a text under its
// command's number. A 0 in the list makes a separator.
void MainWindow::build_menus() {
    auto menu = [this](int title, std::initializer_list<int> ids) {
        QMenu* m = menuBar()->addMenu(t(title));
        for (int id : ids) {
            if (id == 0) {
                m->addSeparator();
                continue;
            }
            QAction* a = m->addAction(t(id));
            a->setData(id);
            connect(a, &QAction::triggered, this, [this, id] { command(id); });
            actions_[id] = a;
        }
    };
    menu(txt::MenuFile, {cmd::CompareFiles, cmd::CompareDirs, cmd::Close, cmd::Abort, 0,
                         cmd::SaveList, cmd::CopyFiles, cmd::Print, 0, cmd::Exit});
    menu(txt::MenuEdit, {cmd::EditLeft, cmd::EditRight, cmd::EditComposite, 0, cmd::SetEditor});
    menu(txt::MenuView,
         {cmd::Outline, cmd::Expand, cmd::Picture, 0, cmd::PreviousChange, cmd::NextChange});
    menu(txt::MenuExpand, {kLeftFileOnly, kRightFileOnly, kBothFiles, 0, kLeftLineNumbers,
                           kRightLineNumbers, kNoLineNumbers});
    menu(txt::MenuOptions, {cmd::Blanks, 0, cmd::ShowSame, cmd::ShowLeftOnly, cmd::ShowRightOnly,
                            cmd::ShowDifferent});
    menu(txt::MenuHelp, {cmd::About});
    // Clicking a checkable item flips its mark by itself; command() then calls set_checks, which
    // sets the marks from the settings again. Choosing the mode that is already on thus keeps its
    // mark.
    for (int id : {kLeftFileOnly, kRightFileOnly, kBothFiles, kLeftLineNumbers, kRightLineNumbers,
                   kNoLineNumbers, cmd::Blanks, cmd::Picture, cmd::ShowSame, cmd::ShowLeftOnly,
                   cmd::ShowRightOnly, cmd::ShowDifferent})
        actions_[id]->setCheckable(true);
    // The window's keys. Exit's key is Shift+X (so a capital X typed anywhere in the window
    // ends the program), and its item says so.
    add_key(QKeySequence(Qt::ALT | Qt::Key_B), kBothFiles);
    add_key(QKeySequence(Qt::ALT | Qt::Key_L), kLeftFileOnly);
    add_key(QKeySequence(Qt::ALT | Qt::Key_P), cmd::Picture);
    add_key(QKeySequence(Qt::ALT | Qt::Key_R), kRightFileOnly);
    add_key(QKeySequence(Qt::SHIFT | Qt::Key_F3), cmd::NextChange);
    add_key(QKeySequence(Qt::Key_F8), cmd::NextChange);
    add_key(QKeySequence(Qt::SHIFT | Qt::Key_F4), cmd::PreviousChange);
    add_key(QKeySequence(Qt::SHIFT | Qt::Key_X), cmd::Exit);
}

// The shortcut is separate from the menu action and works even when that action is disabled, so
// command() itself has to refuse what isn't allowed at the moment.
void MainWindow::add_key(const QKeySequence& key, int id) {
    auto* s = new QShortcut(key, this);
    s->setContext(Qt::WindowShortcut);
    connect(s, &QShortcut::activated, this, [this, id] { command(id); });
}

// setChecked doesn't emit triggered, so this runs no command. build_menus must have filled
// actions_ before, since [] on a missing id would insert a null pointer.
void MainWindow::set_checks() {
    for (int id : {kLeftFileOnly, kRightFileOnly, kBothFiles})
        actions_[id]->setChecked(settings_.expand_mode == id);
    for (int id : {kLeftLineNumbers, kRightLineNumbers, kNoLineNumbers})
        actions_[id]->setChecked(settings_.line_mode == id);
    actions_[cmd::Blanks]->setChecked(settings_.blanks);
    actions_[cmd::Picture]->setChecked(settings_.picture);
    actions_[cmd::ShowSame]->setChecked(settings_.filter & kShowSame);
    actions_[cmd::ShowLeftOnly]->setChecked(settings_.filter & kShowLeftOnly);
    actions_[cmd::ShowRightOnly]->setChecked(settings_.filter & kShowRightOnly);
    actions_[cmd::ShowDifferent]->setChecked(settings_.filter & kShowDifferent);
}

// 0 without a view, 1 for the outline, 2 for the expanded view. During pairing it is 1, because
// the view exists before its list.
int MainWindow::mode() const {
    if (!view_) return 0;
    return view_->expanded() ? 2 : 1;
}

void MainWindow::lay_out() {
    const bool show = mode() == 2 && settings_.picture;
    // A tenth of the window, so 80 pixels at a width of 800, and at least 1.
    picture_->setFixedWidth(std::max(1, width() / 10));
    picture_->setVisible(show);
    if (show) picture_->update();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    lay_out();
}

void MainWindow::write_setting(const char* key, int value) {
    profile::write_int(settings_path_, kSection, key, value);
}

// Busy state.

bool MainWindow::enter_busy() {
    // False when a step is already running. Each success must be paired with leave_busy, or the
    // compare and print items stay disabled and the window refuses to close.
    if (busy_) return false;
    busy_ = true;
    status_->set_text(kMessageId, t(txt::Comparing));
    setWindowTitle(t(txt::TitleScanning));
    for (int id : {cmd::CompareFiles, cmd::CompareDirs, cmd::Print})
        actions_[id]->setEnabled(false);
    actions_[cmd::Abort]->setEnabled(true);
    status_->set_text(kButtonId, qs(txt::plain(cmd::Abort)));
    return true;
}

void MainWindow::leave_busy() {
    // The button's texts match what cmd::Abort does when idle: exit without a view, outline from
    // the expanded view, expand from the outline. Callers drop the view of a failed comparison
    // first, so that mode() is right here.
    switch (mode()) {
    case 0:
        status_->set_text(kButtonId, qs(txt::plain(cmd::Exit)));
        status_->set_text(kMessageId, {});
        break;
    case 2:
        status_->set_text(kButtonId, qs(txt::plain(cmd::Outline)));
        status_->set_text(kMessageId,
                          view_->current_item() ? qs(view_->current_item()->tag()) : QString());
        break;
    default:
        status_->set_text(kButtonId, qs(txt::plain(cmd::Expand)));
        status_->set_text(kMessageId, {});
    }
    setWindowTitle(t(txt::CaptionVoDiff));
    for (int id : {cmd::CompareFiles, cmd::CompareDirs, cmd::Print})
        actions_[id]->setEnabled(true);
    actions_[cmd::Abort]->setEnabled(false);
    // enter_busy doesn't clear abort_, so a leftover one would stop the next comparison at its
    // first item.
    busy_ = abort_ = false;
}

void MainWindow::please_wait() {
    host().message_box(txt::text(txt::PleaseWait), txt::text(txt::CaptionVoDiff),
                       box::Ok | box::IconError);
}

// True means refused, and the user has been told. It covers waiting for the editor too, which
// enter_busy alone doesn't check.
bool MainWindow::refuse_while_busy() {
    if (!busy_ && !waiting_) return false;
    please_wait();
    return true;
}

void MainWindow::info(int text) {
    host().message_box(txt::text(text), txt::text(txt::CaptionVodiff),
                       box::Ok | box::IconInformation);
}

void MainWindow::error(int text, const std::string& arg, int caption) {
    host().message_box(txt::format(text, {arg}), txt::text(caption), box::Ok | box::IconError);
}

// Views.

void MainWindow::new_view() {
    // The old view goes first, so that the table is closed before the new view takes it over.
    close_view();
    view_ = std::make_unique<CompareView>(*table_, settings_);
}

void MainWindow::close_view() {
    // The table is closed while the view still exists. If it calls table_closing on the way, the
    // view is dropped there and the reset below does nothing.
    if (table_) table_->close_data();
    view_.reset();
}

void MainWindow::show_names() {
    status_->set_text(kNamesId, view_ ? qs(view_->names()) : QString());
}

// Needs a fresh view_ and the busy state. False when no list comes back; the caller then closes
// the view.
bool MainWindow::compare_paths(const std::string& left, const std::string& right, bool recursive) {
    // The outline grows as items come; the window paints and hears Abort between items, but
    // not more often than every kPairingPaintMs (painting after each of 10,000 items would
    // cost more than the pairing).
    QElapsedTimer since_paint;
    since_paint.start();
    auto added = [this, &since_paint](const CompareItem& item) {
        // The callback gets a const item, but the view's pointers allow changes to it.
        view_->item_added(const_cast<CompareItem&>(item));
        view_->outline_refresh();
        if (since_paint.elapsed() >= kPairingPaintMs) {
            // Lets cmd::Abort set abort_ in the middle of the pairing. Meanwhile busy_ makes Close
            // and Exit do nothing and keeps a second comparison from starting.
            QApplication::processEvents();
            since_paint.restart();
        }
        // True asks the pairing to stop.
        return abort_;
    };
    CompareOptions options;
    options.hidden = settings_.hidden;
    options.refine = settings_.refine;
    auto list = CompareList::compare_paths(left, right, recursive, options, added);
    if (!list) return false;
    // The view owns the list from here on.
    view_->attach(std::move(list));
    show_names();
    return true;
}

bool MainWindow::compare(const std::string& left, const std::string& right, bool recursive) {
    if (!enter_busy()) return false;
    new_view();
    const bool ok = compare_paths(left, right, recursive);
    if (!ok) close_view();
    leave_busy();
    if (!ok) return false;
    // Two files: straight to the expanded view of their pair.
    if (view_->list()->left_tree().single_file() && view_->list()->right_tree().single_file() &&
        view_->row_count() > 0) {
        // switch_to_expanded does nothing without a selected row.
        view_->select_row(0);
        switch_to_expanded();
    }
    return true;
}

// Asks for two files, one after the other, and compares them. The previous view is closed before
// the first question, so cancelling leaves the window empty. The result stays in the outline,
// unlike in compare().
void MainWindow::compare_files() {
    if (refuse_while_busy() || !enter_busy()) return;
    new_view();
    std::string names[2];
    bool ok = true;
    for (int i = 0; i < 2 && ok; ++i) {
        // Repeats until the file can be opened. OK in the error box asks again for the same file,
        // Cancel gives up the whole comparison.
        for (;;) {
            FileChoice request;
            request.caption = txt::text(i == 0 ? txt::SelectFirstFile : txt::SelectSecondFile);
            request.filters = {{"*.*", "*"}};
            std::optional<std::string> chosen = host().choose_open_file(request);
            if (!chosen) {
                ok = false;
                break;
            }
            if (readable(*chosen)) {
                names[i] = *chosen;
                break;
            }
            if (host().message_box(txt::text(txt::FileCouldNotBeOpened),
                                   txt::text(txt::CaptionFileOpen),
                                   box::OkCancel | box::IconError) != BoxResult::Ok) {
                ok = false;
                break;
            }
        }
    }
    ok = ok && compare_paths(names[0], names[1], false);
    if (!ok) close_view();
    leave_busy();
}

void MainWindow::compare_dirs() {
    if (refuse_while_busy() || !enter_busy()) return;
    new_view();
    const std::string cwd = paths::current_dir();
    // Offers the names stored last, with the current directory as the default. The choice about
    // subdirectories is kept in recursive_ and not written to the profile here.
    DirChoice preset{profile::read_string(paths::win_ini(), kSection, "NameLeft", cwd, 256),
                     profile::read_string(paths::win_ini(), kSection, "NameRight", cwd, 256),
                     recursive_};
    std::optional<DirChoice> chosen = ask_directories(preset);
    bool ok = chosen.has_value();
    if (ok) {
        // Stored before the comparison, so the names are offered again even when it fails or is
        // aborted.
        profile::write_string(paths::win_ini(), kSection, "NameLeft", chosen->left);
        profile::write_string(paths::win_ini(), kSection, "NameRight", chosen->right);
        recursive_ = chosen->recursive;
        ok = compare_paths(chosen->left, chosen->right, chosen->recursive);
    }
    if (!ok) close_view();
    leave_busy();
}

// Placements.

void MainWindow::store_placement(bool expanded) {
    Placement p;
    // 3 is maximised, 2 minimised and 1 normal; restore_placement reads the same numbers.
    p.show = isMaximized() ? 3 : isMinimized() ? 2 : 1;
    // For a maximised window this is the rectangle it shrinks back to, not the one it fills now.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    p.left = r.left();
    p.top = r.top();
    // One past the last pixel: left 100 and width 800 store 900, while QRect::right() would give
    // 899. The code that reads a placement takes right - left as the width.
    p.right = r.left() + r.width();
    p.bottom = r.top() + r.height();
    write_placement(settings_path_, expanded, p);
}

// False when nothing could be read for this view, and the callers then choose a default state. The
// rectangle is set before maximising, so that leaving that state returns to it. A rectangle that
// is empty or starts left of 0 is ignored, but the state still applies.
bool MainWindow::restore_placement(bool expanded) {
    Placement p;
    if (!read_placement(settings_path_, expanded, p)) return false;
    if (p.left >= 0 && p.right > p.left && p.bottom > p.top)
        setGeometry(p.left, p.top, p.right - p.left, p.bottom - p.top);
    if (p.show == 3)
        showMaximized();
    else if (p.show == 2)
        showMinimized();
    else
        showNormal();
    return true;
}

void MainWindow::switch_to_expanded() {
    if (!view_ || view_->selected_row() < 0) return;
    if (!view_->expanded()) {
        if (isVisible()) {
            // The outline's placement must be stored before the window takes the expanded one, or
            // the wrong geometry would be saved. With no expanded placement to read, the window is
            // maximised.
            store_placement(false);
            if (!restore_placement(true)) showMaximized();
        }
    }
    if (!view_->expand_selected()) return;
    lay_out();
    // While busy, the strip shows the running step, and leave_busy sets these texts afterwards.
    if (!busy_) {
        status_->set_text(kMessageId, qs(view_->current_item()->tag()));
        status_->set_text(kButtonId, qs(txt::plain(cmd::Outline)));
    }
}

void MainWindow::switch_to_outline() {
    if (!view_) return;
    if (view_->expanded() && isVisible()) {
        // The reverse of switch_to_expanded: the expanded placement is saved first, and without a
        // stored outline placement the window goes back to normal.
        store_placement(true);
        if (!restore_placement(false)) showNormal();
    }
    view_->show_outline();
    lay_out();
    if (!busy_) {
        status_->set_text(kButtonId, qs(txt::plain(cmd::Expand)));
        status_->set_text(kMessageId, {});
    }
}

// The table's queries.

bool MainWindow::table_size(TableProps& p) {
    // Without a view the table's query is answered with false, and so are the next two.
    return view_ && view_->table_size(p);
}
bool MainWindow::table_columns(std::int32_t id, int first, std::span<ColumnDesc> c) {
    return view_ && view_->table_columns(id, first, c);
}
bool MainWindow::table_cells(std::int32_t id, std::int32_t row, int first, std::span<Cell> c,
                             bool printing) {
    return view_ && view_->table_cells(id, row, first, c, printing);
}
void MainWindow::table_selection_changed(const Selection& s) {
    if (view_) view_->selection(s);
}
void MainWindow::table_selection_entered(const Selection& s) {
    if (!view_) return;
    // The selection goes in first, because the test below reads the selected row.
    view_->selection(s);
    // An outline row opens its item. In the expanded view the selection jumps to the other copy of
    // a moved line, and a line without one gives no message.
    if (!view_->expanded() && view_->selected_row() >= 0)
        switch_to_expanded();
    else
        view_->jump_to_moved();
}
void MainWindow::table_closing(std::int32_t) {
    if (closing_) return;
    view_.reset();
    lay_out();
    if (!busy_) {
        status_->set_text(kButtonId, qs(txt::plain(cmd::Exit)));
        status_->set_text(kNamesId, {});
        status_->set_text(kMessageId, {});
    }
}
void MainWindow::table_scrolled(std::int32_t) {
    if (settings_.picture && mode() == 2) picture_->update();
}

// Commands.

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Escape goes back to the outline and doesn't close the window.
    if (event->key() == Qt::Key_Escape) {
        command(cmd::Outline);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Closing is refused while a step runs, since the code of that step is still on the stack and
    // goes on using the view.
    if (busy_) {
        event->ignore();
        return;
    }
    if (waiting_) {
        event->ignore();
        // Yes doesn't close here, because edit() and wait_for() are still on the stack. The flags
        // end the wait at its next poll, and edit() then queues the close.
        if (host().message_box(txt::text(txt::StopWaiting), txt::text(txt::CaptionVoDiff),
                               box::YesNo | box::IconQuestion) == BoxResult::Yes) {
            stop_waiting_ = true;
            close_after_wait_ = true;
        }
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::command(int id) {
    // While the editor has the file, nothing may close or replace the view.
    static const int kReplacing[] = {cmd::CompareFiles, cmd::CompareDirs, cmd::Close,
                                     cmd::Exit,         cmd::EditLeft,    cmd::EditRight,
                                     cmd::EditComposite};
    // Abort without a view means close(), so it is refused along with the others.
    if (waiting_ &&
        (std::find(std::begin(kReplacing), std::end(kReplacing), id) != std::end(kReplacing) ||
         (id == cmd::Abort && mode() == 0))) {
        please_wait();
        return;
    }
    switch (id) {
    case cmd::CompareFiles:
        compare_files();
        break;
    case cmd::CompareDirs:
        compare_dirs();
        break;
    case cmd::Close:
        if (!busy_) close_view();
        break;
    case cmd::Abort:
        if (busy_) {
            // Only sets the flag; the pairing and copy loops act on it when they next look.
            abort_ = true;
            status_->set_text(kMessageId, t(txt::AbortPending));
        } else if (mode() == 0) {
            close();
        } else if (mode() == 2) {
            switch_to_outline();
        } else {
            switch_to_expanded();
        }
        break;
    case cmd::SaveList:
        save_list();
        break;
    case cmd::CopyFiles:
        copy_files();
        break;
    case cmd::Print:
        if (busy_)
            please_wait();
        else
            print();
        break;
    case cmd::Exit:
        if (busy_) break;
        // Stored under the mode in use and before close(), which hides the window.
        if (isVisible()) store_placement(mode() == 2);
        close();
        break;
    case cmd::EditLeft:
    case cmd::EditRight:
    case cmd::EditComposite:
        edit(id);
        break;
    case cmd::SetEditor:
        set_editor();
        break;
    case cmd::Outline:
        switch_to_outline();
        break;
    case cmd::Expand:
        switch_to_expanded();
        break;
    case cmd::Picture:
        settings_.picture = !settings_.picture;
        write_setting("Picture", settings_.picture ? 1 : 0);
        set_checks();
        lay_out();
        break;
    case cmd::PreviousChange:
        if (view_ && !view_->previous_change()) info(txt::NoPreviousChanges);
        break;
    case cmd::NextChange:
        if (view_ && !view_->next_change()) info(txt::NoMoreChanges);
        break;
    case kLeftFileOnly:
    case kRightFileOnly:
    case kBothFiles:
        // The line-number mode is written to the settings file below, the expand mode is not. From
        // the outline, the choice also opens the selected item.
        settings_.expand_mode = id;
        set_checks();
        if (mode() == 1)
            switch_to_expanded();
        else if (view_)
            view_->refilter();
        break;
    case kLeftLineNumbers:
    case kRightLineNumbers:
    case kNoLineNumbers:
        settings_.line_mode = id;
        set_checks();
        write_setting("LineNumbers", id);
        if (view_) view_->refilter();
        break;
    case cmd::Blanks:
        settings_.blanks = !settings_.blanks;
        set_checks();
        write_setting("Blanks", settings_.blanks ? 1 : 0);
        // The verdicts depend on this setting, so drawing the rows again would not be enough.
        if (view_) view_->recompare_all();
        picture_->update();
        break;
    case cmd::ShowSame:
    case cmd::ShowLeftOnly:
    case cmd::ShowRightOnly:
    case cmd::ShowDifferent: {
        const int bit = id == cmd::ShowSame        ? kShowSame
                        : id == cmd::ShowLeftOnly  ? kShowLeftOnly
                        : id == cmd::ShowRightOnly ? kShowRightOnly
                                                   : kShowDifferent;
        // Flips one bit and leaves the others: with same and different shown, choosing same leaves
        // only different.
        settings_.filter ^= bit;
        set_checks();
        write_setting("FileInclude", settings_.filter);
        if (view_) view_->refilter();
        break;
    }
    case cmd::About:
        about();
        break;
    default:
        break;
    }
}

void MainWindow::save_list() {
    if (!view_ || !view_->list()) return;
    std::optional<ListRequest> r = ask_save_list(list_request_);
    if (!r) return;
    // Kept as the next preset even when the writing fails.
    list_request_ = *r;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = save_file_list(r->file, *view_->list(), r->choices);
    // The cursor goes back to normal before an error box can open.
    QApplication::restoreOverrideCursor();
    if (!ok) error(txt::CannotOpen, r->file);
}

void MainWindow::copy_files() {
    if (!view_ || !view_->list()) {
        error(txt::CreateListFirst, {}, txt::CaptionVoDiff);
        return;
    }
    // Once enter_busy has succeeded, the way out must pass leave_busy at the end, also when the
    // dialog is cancelled.
    if (refuse_while_busy() || !enter_busy()) return;
    std::optional<CopyRequest> r = ask_copy(copy_request_);
    if (r) {
        copy_request_ = *r;
        int copied = 0;
        bool stopped = false;
        for (auto& item : view_->list()->items()) {
            // Looked at before each item, so an Abort doesn't cut off a file in the middle of its
            // copy.
            if (abort_) {
                host().message_box(txt::text(txt::CopyAborted), txt::text(txt::CaptionVoDiff),
                                   box::Ok | box::IconInformation);
                stopped = true;
                break;
            }
            if (!copy_wanted(*item, r->choices)) continue;
            // Null when the item has no file on the source side; such an item is passed over.
            const ScanFile* f = r->choices.from_left ? item->left_scan() : item->right_scan();
            if (!f) continue;
            const std::string relative = f->relative_name();
            const CopyResult done =
                copy_file_to(f->full_path(), relative, r->dest, [](const std::string& target) {
                    // No leaves the old file as it is and gives Skipped, which is neither counted
                    // nor reported as a failure.
                    return host().message_box(txt::format(txt::ReplaceFile, {target}),
                                              txt::text(txt::CaptionVoDiff),
                                              box::YesNo | box::IconQuestion) == BoxResult::Yes;
                });
            if (done == CopyResult::Copied) ++copied;
            // OK goes on with the next item, Cancel ends the copying.
            if (done == CopyResult::Failed &&
                host().message_box(txt::format(txt::FailedToCopy, {relative}),
                                   txt::text(txt::ErrorCaption),
                                   box::OkCancel | box::IconError) == BoxResult::Cancel) {
                stopped = true;
                break;
            }
            status_->set_text(kMessageId,
                              qs(txt::format(txt::FilesRequested, {std::to_string(copied)})));
            // Paints the new count and lets cmd::Abort come through.
            QApplication::processEvents();
        }
        (void)stopped;
        host().message_box(txt::format(txt::CopyComplete, {std::to_string(copied)}),
                           txt::text(txt::CaptionVoDiff), box::Ok | box::IconInformation);
        status_->set_text(kMessageId, {});
    }
    leave_busy();
}

void MainWindow::print() {
    if (!view_) return;
    std::unique_ptr<QPrinter> printer = make_printer();
    if (!printer) return;
    PrintRequest request;
    request.id = kPrintId;
    const std::string names = view_->names();
    // names() is empty before a list is attached, and the header then shows the window's caption.
    request.header = {qs(names.empty() ? txt::text(txt::CaptionVoDiff) : names), kAlignCentre};
    request.footer = {t(txt::PageFooter), kAlignRight};
    // Printing uses abort_ without entering the busy state, so nothing else clears it: here an old
    // request is dropped, and at the end the one that may have stopped this job.
    abort_ = false;
    QProgressDialog progress(t(txt::Printing), qs(txt::text(2503)), 0, 0, this);
    progress.setWindowTitle(t(txt::Printing));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    connect(&progress, &QProgressDialog::canceled, this, [this] { abort_ = true; });
    // Called with the page number and the page count. processEvents lets the Cancel button set
    // abort_, and a false result asks the table to stop printing.
    table_->print(request, *printer, [&](int page, int pages) {
        progress.setLabelText(
            qs(txt::format(txt::PageLine, {std::to_string(page), std::to_string(pages)})));
        QApplication::processEvents();
        return !abort_;
    });
    abort_ = false;
}

void MainWindow::set_editor() {
    std::optional<std::string> e = ask_editor(settings_.editor);
    if (!e) return;
    // At most kEditorSize - 1 bytes are kept; the rest is cut without a message.
    settings_.editor = e->substr(0, kEditorSize - 1);
    profile::write_string(settings_path_, kSection, "Editor", settings_.editor);
}

void MainWindow::edit(int id) {
    if (!view_) return;
    // Expanded, this is the item on show; in the outline, it is the item of the selected row.
    CompareItem* item =
        view_->expanded() ? view_->current_item() : view_->row_item(view_->selected_row());
    if (!item) return;
    std::string path;
    long line = 1;
    bool temp = false;
    if (id == cmd::EditComposite) {
        // The temporary file belongs to this function, so the ways out after this point have to
        // unlink it. The line stays 1, as a row's numbers count lines of the two files and not of
        // the composite.
        path = write_composite_file(*item, settings_.blanks);
        if (path.empty()) {
            error(txt::CannotOpenTemp, {}, txt::ErrorCaption);
            return;
        }
        temp = true;
    } else {
        const bool left = id == cmd::EditLeft;
        FileText* f = left ? item->left_file() : item->right_file();
        if (!f) {
            error(txt::FileDoesNotExist);
            return;
        }
        path = f->path();
        line = view_->line_for_editor(left ? Side::Left : Side::Right);
    }
    // An empty or badly quoted setting gives no vector, and no process is started.
    std::optional<std::vector<std::string>> argv = editor_argv(settings_.editor, path, line);
    process::Started started;
    if (argv) started = process::start(*argv);
    if (!started.ok()) {
        if (temp) ::unlink(path.c_str());
        error(txt::FailedToLaunch);
        return;
    }
    wait_for(started.pid);
    if (temp) ::unlink(path.c_str());
    // Queued, and the item may be gone when it runs, so edited() first checks that the view still
    // holds it.
    QTimer::singleShot(0, this, [this, item] { edited(item); });
    // Queued, so that close() runs after this call has returned; waiting_ is false by then and
    // closeEvent no longer asks.
    if (close_after_wait_) QTimer::singleShot(0, this, [this] { close(); });
}

void MainWindow::wait_for(int pid) {
    // A nested event loop keeps the window painting and scrolling while the editor is open, and
    // command() refuses what would replace the view. The wait ends when the process is gone or the
    // user chose to stop waiting; in the second case the editor may still be running.
    waiting_ = true;
    stop_waiting_ = close_after_wait_ = false;
    QEventLoop loop;
    QTimer poll;
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (stop_waiting_ || !process::is_running(pid)) loop.quit();
    });
    poll.start(kWaitPollMs);
    // Skips the loop for an editor that has already ended.
    if (process::is_running(pid)) loop.exec();
    waiting_ = false;
}

void MainWindow::edited(CompareItem* item) {
    // holds() must come before any use of item, which may point to a deleted object.
    if (!view_ || !view_->holds(item)) return;
    // The lines held from before the edit are dropped first, or the comparison would use the old
    // text.
    item->drop_lines();
    view_->recompare_all();
    picture_->update();
    // The item's tag is shown again, since its verdict may have changed.
    if (view_->expanded() && !busy_)
        status_->set_text(kMessageId, qs(view_->current_item()->tag()));
}

void MainWindow::about() {
    char version[16];
    // Two digits for the minor number: 2 and 1 print as 2.01.
    std::snprintf(version, sizeof version, "%d.%02d", kVersionMajor, kVersionMinor);
    QMessageBox box(this);
    box.setObjectName(QStringLiteral("about"));
    box.setWindowTitle(t(txt::AboutCaption));
    box.setText(t(txt::AboutProduct) + QLatin1Char('\n') + t(txt::AboutVersion) + QLatin1Char(' ') +
                QLatin1String(version));
    box.exec();
}

} // namespace vx::compare::ui
