/*
 * Builds the main window from an MDI client, a status bar of panes and two menu bars, the full and
 * the short, of which one is attached at a time. Menu items go through menu_command() and
 * perform() to the router, which is also asked for their states when a popup opens. Detached menus
 * have no parent, so the frame keeps and deletes them itself, and script popups are merged into a
 * bar as it is attached. Closing first asks the guard and the documents, then writes the exit data
 * and signals. Listed windows are numbered by creation order in both the Window menu and the
 * router's fallback.
 */
#include "editor/app/qt/frame_window.h"

#include "editor/app/qt/document_tabs.h"
#include "editor/app/qt/window_layout.h"
#include "editor/core/edit_view.h"
#include "editor/resources/commands.h"
#include "editor/resources/qt/qt_texts.h"
#include "editor/resources/text_numbers.h"
#include "editor/resources/texts.h"
#include "platform/host/codepage.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTimer>

namespace vx::app {
namespace {

constexpr int kWidestPositionText = 2011;     // "Line 999999 Col 99999"
constexpr char kTitleProperty[] = "vx_title"; // a popup's title text number
constexpr int kRecordingText = 2009;          // " Recording Macro "
constexpr int kWindowTitle = 4004;            // "&Window"

// The titles must match exactly, mnemonic sign included: "&Window" and "Window" are different. -1
// means not found.
int index_titled(const QList<QMenu*>& menus, const QString& title) {
    for (int i = 0; i < menus.size(); ++i)
        if (menus[i]->title() == title) return i;
    return -1;
}

// Text 2011 with its last run of nines (the column) as long as the last column's number: a
// long line's columns have up to nine digits.
QString widest_position_text() {
    QString t = qtext::text(kWidestPositionText);
    const int end = static_cast<int>(t.lastIndexOf(QLatin1Char('9')));
    // A text without nines has nothing to widen and is measured as it is.
    if (end < 0) return t;
    int start = end;
    while (start > 0 && t[start - 1] == QLatin1Char('9'))
        --start;
    const int more = static_cast<int>(std::to_string(core::kMaxColumn).size()) - (end - start + 1);
    if (more > 0) t.insert(end, QString(more, QLatin1Char('9')));
    return t;
}

// 0 stands for no command: no action, a separator, or an item without data.
int action_id(const QAction* a) {
    return a ? a->data().toInt() : 0;
}

} // namespace

FrameWindow::FrameWindow(CommandRouter& router, QWidget* parent)
    : QMainWindow(parent), router_(router) {
    setObjectName(QStringLiteral("lexframe"));
    setWindowTitle(qtext::text(txt::AppName));

    client_ = new QMdiArea(this);
    client_->setObjectName(QStringLiteral("client"));
    client_->setProperty("vx_id", kClientId);
    client_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    client_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    client_->setActivationOrder(QMdiArea::StackingOrder);
    setCentralWidget(client_);
    connect(client_, &QMdiArea::subWindowActivated, this, [this] { update_caption(); });

    message_pane_ = new QLabel(this);
    message_pane_->setObjectName(QStringLiteral("message_pane"));
    position_pane_ = new QLabel(this);
    position_pane_->setObjectName(QStringLiteral("position_pane"));
    insert_pane_ = new QLabel(this);
    insert_pane_->setObjectName(QStringLiteral("insert_pane"));
    size_panes();
    document_pane_ = new QLabel(this);
    document_pane_->setObjectName(QStringLiteral("document_pane"));
    document_pane_->setContentsMargins(4, 0, 10, 0);
    recording_cover_ = new QLabel(qtext::text(kRecordingText), this);
    recording_cover_->setObjectName(QStringLiteral("recording_cover"));
    recording_cover_->setStyleSheet(QStringLiteral("QLabel { background: black; color: white; }"));
    recording_cover_->hide();
    // The cover stands left of the message pane and takes no room while hidden. The message pane
    // has the stretch, so it gives way when the cover shows.
    statusBar()->addWidget(recording_cover_);
    statusBar()->addWidget(message_pane_, 1);
    statusBar()->addPermanentWidget(document_pane_);
    statusBar()->addPermanentWidget(position_pane_);
    statusBar()->addPermanentWidget(insert_pane_);
    // A double click reaches the pane under the mouse first, so the panes are watched as well as
    // the bar.
    statusBar()->installEventFilter(this);
    for (QWidget* pane :
         {static_cast<QWidget*>(message_pane_), static_cast<QWidget*>(position_pane_),
          static_cast<QWidget*>(insert_pane_), static_cast<QWidget*>(document_pane_)})
        pane->installEventFilter(this);
    setAcceptDrops(true);

    // Both bars must exist before one is attached, and both stay in memory so that switching needs
    // no rebuilding.
    full_menus_ = build_menus(full_menu());
    short_menus_ = build_menus(short_menu());
    attach_short_menu();

    minute_timer_ = new QTimer(this);
    minute_timer_->setInterval(kMinuteMs);
    connect(minute_timer_, &QTimer::timeout, this, [this] {
        if (minute_tick_) minute_tick_();
    });

    install_window_commands();
}

FrameWindow::~FrameWindow() {
    // The client and its windows go after this object's own part: they must not call back.
    client_->disconnect(this);
    for (QMdiSubWindow* w : client_->subWindowList())
        w->disconnect(this);
    // The menus not attached at the moment have no parent widget to delete them.
    for (QMenu* m : full_menus_)
        delete m;
    for (QMenu* m : short_menus_)
        delete m;
    // A slot can be null, which delete accepts. Popups given to set_script_menu() belong to the
    // frame from then on.
    for (QMenu* m : script_menus_)
        delete m;
}

void FrameWindow::size_panes() {
    // The panes are as wide as their longest texts: text 2011 (widened for the longest
    // column) and "OVR" (text 2013).
    position_pane_->setMinimumWidth(
        position_pane_->fontMetrics().horizontalAdvance(widest_position_text()) + 6);
    insert_pane_->setMinimumWidth(
        insert_pane_->fontMetrics().horizontalAdvance(qtext::text(txt::Overtype)) + 8);
}

void FrameWindow::retranslate() {
    QList<QMenu*> all = full_menus_ + short_menus_;
    for (QMenu* m : script_menus_)
        if (m) all.push_back(m);
    // Popups built from an extension have no title number; the property then reads as 0 and the
    // title stays.
    for (QMenu* m : all)
        if (const int title = m->property(kTitleProperty).toInt()) m->setTitle(qtext::text(title));
    size_panes();
    // The item texts are fetched anew here, through the menu text source.
    update_menu_states();
}

// The menus get no parent, so whoever keeps the returned list must delete them.
QList<QMenu*> FrameWindow::build_menus(std::span<const MenuPopup> popups) {
    QList<QMenu*> menus;
    for (const MenuPopup& popup : popups) {
        auto* menu = new QMenu(qtext::text(popup.title_text));
        menu->setProperty(kTitleProperty, popup.title_text);
        for (const MenuItem& item : popup.items) {
            if (item.id == 0) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(qtext::text(item_text_number(item.id)));
            a->setData(item.id);
            connect(a, &QAction::triggered, this, [this, id = item.id] { menu_command(id); });
        }
        // The frame remembers a single popup for the window list, so a marked popup built later
        // takes its place.
        if (popup.window_list) window_menu_ = menu;
        watch_popup(menu);
        menus.push_back(menu);
    }
    return menus;
}

void FrameWindow::watch_popup(QMenu* menu) {
    // The window popup is compared when the menu opens, not when it is connected. This lets
    // use_full_menu() name it after the menus are built.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        update_menu_states();
        if (menu == window_menu_) fill_window_list();
    });
    connect(menu, &QMenu::hovered, this, [this](QAction* a) { show_item_help(action_id(a)); });
}

// While a script runs, a menu click gives just a beep. perform() has no such test, so the toolbar
// and the status bar's double clicks are not held back by it.
void FrameWindow::menu_command(int id) {
    if (script_running_) {
        QApplication::beep();
        return;
    }
    perform(id);
}

// The full bar is recognized by the address of the list, so callers must pass the member itself; a
// copy would be treated as the short menu.
void FrameWindow::attach(const QList<QMenu*>& menus) {
    QMenuBar* bar = menuBar();
    // Clearing takes the popups off the bar without deleting them.
    bar->clear();
    for (QMenu* m : with_script_menus(menus, &menus == &full_menus_))
        bar->addMenu(m);
    // The states of the bar now attached may be old, as updates go to one bar at a time.
    update_menu_states();
}

// The menu bar with the script popups placed in it: the utility popup where a popup of its
// title is, else before the short menu's last popup or at the full menu's Window popup (at
// the end without one); the macro popup where a popup of its title is, else before the
// utility or Window popup in the full menu, and second in the short menu.
QList<QMenu*> FrameWindow::with_script_menus(const QList<QMenu*>& menus, bool full) const {
    // The placing is done in a copy, so a popup replaced by a script's stays in its own list and
    // comes back when the script popup is removed.
    QList<QMenu*> out = menus;
    if (QMenu* utility = script_menus_[0]) {
        int at = index_titled(out, utility->title());
        if (at >= 0) {
            out[at] = utility;
        } else {
            // In a short bar of File, Edit and Help the place is 2, before Help. An empty bar
            // gives -1, and the popup is appended.
            at = full ? index_titled(out, qtext::text(kWindowTitle)) : int(out.size()) - 1;
            out.insert(at < 0 ? out.size() : at, utility);
        }
    }
    if (QMenu* macro = script_menus_[1]) {
        if (!full) {
            // The minimum keeps the place valid in an empty bar, where 1 would lie past the end.
            out.insert(std::min<int>(1, int(out.size())), macro);
        } else if (const int same = index_titled(out, macro->title()); same >= 0) {
            out[same] = macro;
        } else {
            // The first match wins. The utility popup was placed above, so the macro popup comes
            // before it if it stands left of Window.
            int at = -1;
            for (int i = 0; i < out.size() && at < 0; ++i)
                if (out[i] == script_menus_[0] || out[i]->title() == qtext::text(kWindowTitle))
                    at = i;
            out.insert(at < 0 ? out.size() : at, macro);
        }
    }
    return out;
}

void FrameWindow::set_script_menu(int kind, QMenu* popup) {
    // Kind 0 is the utility popup and 1 the macro popup; other kinds are ignored.
    if (kind < 0 || kind > 1) return;
    // Later: the old popup may be the one whose item is running now.
    if (QMenu* old = script_menus_[kind]; old && old != popup) old->deleteLater();
    script_menus_[kind] = popup;
    if (popup) {
        // findChildren() also returns popups nested deeper, so items at each level show their
        // help.
        QList<QMenu*> tree = popup->findChildren<QMenu*>();
        tree.push_front(popup);
        for (QMenu* m : tree)
            connect(m, &QMenu::hovered, this, [this](QAction* a) { show_item_help(action_id(a)); });
    }
    // Attached again even when the popup is null, so that the old one leaves the bar.
    attach(full_attached_ ? full_menus_ : short_menus_);
}

void FrameWindow::set_recording_cover(bool on) {
    recording_cover_->setVisible(on);
}

void FrameWindow::attach_full_menu() {
    if (full_attached_) return;
    full_attached_ = true;
    attach(full_menus_);
}

void FrameWindow::attach_short_menu() {
    // Unlike attach_full_menu() this has no early return: the constructor needs the first
    // attachment, and a repeated call just builds the bar again.
    full_attached_ = false;
    attach(short_menus_);
}

namespace {

// Every item of the menus, those of their submenus included.
QList<QAction*> all_items(const QList<QMenu*>& menus) {
    QList<QAction*> out;
    for (QMenu* m : menus)
        for (QAction* a : m->actions()) {
            // An item that opens a submenu is replaced by the submenu's items, so the result holds
            // no popup entries.
            if (a->menu())
                out += all_items({a->menu()});
            else
                out.push_back(a);
        }
    return out;
}

} // namespace

void FrameWindow::update_menu_states() {
    // Script popups are merged in by attach() and are not in these lists, so their items are left
    // alone.
    const QList<QAction*> items = all_items(full_attached_ ? full_menus_ : short_menus_);
    for (QAction* a : items) {
        const int id = action_id(a);
        if (id == 0 || id >= kFirstListedWindow) continue;
        // The ordinary text number is the id less 2000, so 5206 would have 3206. An item with
        // another number is asked for its text even outside the id range tested below.
        const bool own_text = item_text_number(id) != id - 2000; // the desktop commands
        if (menu_text_ && ((id >= cmd::kFirstBuiltin && id <= cmd::kLastMenuText) || own_text)) {
            const QString text = menu_text_(id);
            // Setting an equal text is avoided, as each change makes the menu lay itself out
            // again.
            if (a->text() != text) a->setText(text);
        }
    }
    // True means that the states are already set, and the router's are not used. The texts above
    // are renewed in either case.
    if (state_override_ && state_override_()) return;
    for (QAction* a : items) {
        const int id = action_id(a);
        if (id == 0 || id >= kFirstListedWindow) continue;
        a->setEnabled(router_.enabled(id));
        std::optional<bool> check = router_.checked(id);
        // No value means that the command has no check mark at all, which differs from an
        // unchecked one. The action must be checkable before the mark can show.
        a->setCheckable(check.has_value());
        if (check) a->setChecked(*check);
    }
}

bool FrameWindow::menu_item_greyed(int id) const {
    // Computed now, not read from the action: a key may come before its menu ever opened.
    // Only an extension that sets the states itself has them in the actions.
    for (QAction* a : all_items(full_attached_ ? full_menus_ : short_menus_))
        if (action_id(a) == id) return state_override_ ? !a->isEnabled() : !router_.enabled(id);
    // A command without an item in the attached bar counts as not greyed.
    return false;
}

void FrameWindow::set_item_state(int id, bool enabled, int checked) {
    // The loop goes on after a match, so a command with several items has them all set.
    for (QAction* a : all_items(full_attached_ ? full_menus_ : short_menus_)) {
        if (action_id(a) != id) continue;
        a->setEnabled(enabled);
        // A negative `checked` removes the check mark, 1 sets it, and other values leave the item
        // unchecked.
        a->setCheckable(checked >= 0);
        if (checked >= 0) a->setChecked(checked == 1);
    }
}

void FrameWindow::fill_popup(QMenu* menu, const MenuNode& popup) {
    for (const MenuNode& node : popup.items) {
        switch (node.kind) {
        case MenuNode::Kind::Separator:
            menu->addSeparator();
            break;
        case MenuNode::Kind::Popup: {
            // The submenu has its popup as parent and is deleted with it, unlike the top popups,
            // which have none.
            auto* sub = new QMenu(QString::fromStdString(node.text), menu);
            fill_popup(sub, node);
            watch_popup(sub);
            menu->addMenu(sub);
            break;
        }
        case MenuNode::Kind::Item: {
            QAction* a = menu->addAction(QString::fromStdString(node.text));
            a->setData(node.id);
            connect(a, &QAction::triggered, this, [this, id = node.id] { menu_command(id); });
            break;
        }
        }
    }
}

// No title number and no window popup are recorded here: the texts come from the extension, and
// use_full_menu() names the window popup afterwards.
QList<QMenu*> FrameWindow::build_menus(const ExtensionMenu& bar) {
    QList<QMenu*> menus;
    for (const MenuNode& popup : bar.popups) {
        auto* menu = new QMenu(QString::fromStdString(popup.text));
        fill_popup(menu, popup);
        watch_popup(menu);
        menus.push_back(menu);
    }
    return menus;
}

void FrameWindow::replace_menus(QList<QMenu*>& menus, QList<QMenu*> by) {
    // The list is attached when both sides agree: the full list with the full bar, or the short
    // list with the short bar. Replacing the full list under the short bar gives false, and the
    // bar stays as it is.
    const bool attached = (&menus == &full_menus_) == full_attached_;
    if (attached) menuBar()->clear();
    for (QMenu* m : menus) {
        if (m == window_menu_) {
            // The pointer and the list must be emptied with the menu, or fill_window_list() would
            // use deleted actions.
            window_menu_ = nullptr;
            window_list_.clear(); // deleted with their menu
        }
        delete m;
    }
    // Stored in the member before attaching, because attach() tells the bars apart by the member's
    // address.
    menus = std::move(by);
    if (attached) attach(menus);
}

void FrameWindow::use_full_menu(const ExtensionMenu& menu, int window_popup) {
    QList<QMenu*> built = build_menus(menu);
    replace_menus(full_menus_, built);
    // Set after the replacement, which clears the old pointer. With an index outside the menus no
    // new window popup is named.
    if (window_popup >= 0 && window_popup < built.size()) window_menu_ = built[window_popup];
}

void FrameWindow::use_short_menu(const ExtensionMenu& menu) {
    replace_menus(short_menus_, build_menus(menu));
}

void FrameWindow::fill_window_list() {
    for (QAction* a : window_list_) {
        window_menu_->removeAction(a);
        delete a;
    }
    window_list_.clear();
    const QList<QMdiSubWindow*> windows = client_->subWindowList(QMdiArea::CreationOrder);
    // Without windows no separator is added either. Otherwise it is kept in the list with the
    // entries, so that the next filling removes it too.
    if (windows.isEmpty()) return;
    window_list_.push_back(window_menu_->addSeparator());
    QMdiSubWindow* active = client_->currentSubWindow();
    int n = 0;
    for (QMdiSubWindow* w : windows) {
        QString title = w->windowTitle();
        // "R&D.txt" becomes "R&&D.txt"; a single sign would be taken as a mnemonic and vanish from
        // the name.
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The first nine windows get the digits 1 to 9 as mnemonics, and the tenth has just its
        // title. The title is put in last, so a "%1" within it is not replaced.
        QAction* a =
            window_menu_->addAction(n < 9 ? QStringLiteral("&%1 %2").arg(n + 1).arg(title) : title);
        // The id carries the window's place in creation order, which the router's fallback turns
        // back into the window.
        a->setData(kFirstListedWindow + n);
        a->setCheckable(true);
        a->setChecked(w == active);
        connect(a, &QAction::triggered, this,
                [this, id = kFirstListedWindow + n] { menu_command(id); });
        window_list_.push_back(a);
        ++n;
    }
}

void FrameWindow::show_item_help(int id) {
    if (id == 0) return;
    // A kept message survives while the pointer is on the two error-stepping items. Moving to
    // another item with an id ends the keeping.
    if (status_kept_ && (id == cmd::SearchNextErr || id == cmd::SearchPrevErr)) return;
    status_kept_ = false;
    // The script menus' own help, then the extension's.
    for (const auto* source : {&script_help_, &help_source_})
        if (*source)
            if (std::optional<QString> help = (*source)(id)) {
                set_status_text(*help);
                return;
            }
    // The first hundred listed window ids blank the pane; they have no help text of their own.
    set_status_text(id >= kFirstListedWindow && id < kFirstListedWindow + 100
                        ? QString()
                        : qtext::text(item_help_number(id)));
}

void FrameWindow::set_previous_files(const QStringList& texts) {
    constexpr int kListSeparator = -1; // the separator between the entries and Exit
    for (const QList<QMenu*>* menus : {&full_menus_, &short_menus_}) {
        if (menus->isEmpty()) continue;
        // The first popup of each bar is taken as the file menu, also when an extension has
        // supplied the bar.
        QMenu* file = menus->front();
        QAction* exit = nullptr;
        QAction* separator = nullptr;
        // actions() returns a copy of the list, so removing entries does not disturb the loop.
        for (QAction* a : file->actions()) {
            const int id = a->data().toInt();
            if (id == cmd::FileExit) exit = a;
            if (a->isSeparator() && a->data().toInt() == kListSeparator) separator = a;
            if (cmd::in_range(static_cast<CommandId>(id), cmd::kPreviousFileFirst,
                              cmd::kPreviousFileLast)) {
                file->removeAction(a);
                delete a;
            }
        }
        // An empty list takes its separator away as well, or two separators could stand together.
        if (texts.isEmpty()) {
            if (separator) {
                file->removeAction(separator);
                delete separator;
            }
            continue;
        }
        if (!separator) {
            separator = new QAction(file);
            separator->setSeparator(true);
            separator->setData(kListSeparator);
            // Without an Exit item `exit` is null, and Qt then appends the separator at the end.
            file->insertAction(exit, separator);
        }
        // Stops at the last id set aside for listed files. Each entry goes directly before the
        // separator, so the files keep the order of `texts`.
        for (int i = 0;
             i < texts.size() && i <= cmd::kPreviousFileLastListed - cmd::kPreviousFileFirst; ++i) {
            auto* a = new QAction(texts[i], file);
            const int id = cmd::kPreviousFileFirst + i;
            a->setData(id);
            connect(a, &QAction::triggered, this, [this, id] { menu_command(id); });
            file->insertAction(separator, a);
        }
    }
}

std::uint32_t FrameWindow::perform(int id, std::intptr_t lparam) {
    // Cleared before the command runs, so that a message from the command itself stays. A kept
    // message and the two error-stepping commands are left out of this.
    if (!status_kept_ && id != cmd::SearchNextErr && id != cmd::SearchPrevErr)
        set_status_text(QString());
    return router_.perform(id, lparam);
}

void FrameWindow::set_status_text(const QString& text) {
    message_pane_->setText(text);
}
QString FrameWindow::status_text() const {
    return message_pane_->text();
}
void FrameWindow::set_position_text(const QString& text) {
    position_pane_->setText(text);
}
void FrameWindow::set_insert_text(const QString& text) {
    insert_pane_->setText(text);
}

void FrameWindow::set_document_text(const QString& text) {
    document_pane_->setText(text);
}

void FrameWindow::set_tabbed(bool on) {
    // The first call decides; later calls change nothing, whatever `on` is.
    if (!tabs_) tabs_ = new DocumentTabs(*client_, on);
}

bool FrameWindow::tabs_shown() const {
    return client_->viewMode() == QMdiArea::TabbedView;
}

void FrameWindow::update_caption() {
    if (tabs_) tabs_->label_all();
    QString caption = qtext::text(txt::AppName);
    QMdiSubWindow* w = client_->currentSubWindow();
    // The document's name joins the caption when its own title bar is not to be seen, giving a
    // caption such as "Name - [file.txt]".
    if (w && (w->isMaximized() || tabs_shown()))
        caption += QStringLiteral(" - [%1]").arg(w->windowTitle());
    if (windowTitle() != caption) setWindowTitle(caption);
}

QList<QMdiSubWindow*> FrameWindow::document_windows() const {
    return client_->subWindowList(QMdiArea::CreationOrder);
}

bool FrameWindow::query_close_all() {
    // Window order: the active window first, then the others from the top down.
    QList<QMdiSubWindow*> order = client_->subWindowList(QMdiArea::StackingOrder);
    // The stacking list starts with the lowest window, so it is read backwards. The first refusal
    // ends the questions; no window is closed here.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (window_query_ && !window_query_(*it)) return false;
    }
    return true;
}

void FrameWindow::start_minute_timer() {
    minute_timer_->start();
}
void FrameWindow::stop_minute_timer() {
    minute_timer_->stop();
}

void FrameWindow::closeEvent(QCloseEvent* event) {
    // Once closing is settled, a further close request is accepted without asking or writing
    // again.
    if (closing_done_) {
        event->accept();
        return;
    }
    // A second close request while the questions of the first are open waits for them.
    if (asking_) {
        event->ignore();
        return;
    }
    asking_ = true;
    // The guard comes first, and if it refuses the documents are not asked. The flag is needed
    // because the questions can run an event loop in which another close request arrives.
    const bool agreed = (!close_guard_ || close_guard_()) && query_close_all();
    asking_ = false;
    if (!agreed) {
        event->ignore();
        return;
    }
    // Reached after full agreement, so a refused close leaves the timer running and nothing
    // written.
    stop_minute_timer();
    if (exit_writer_) exit_writer_();
    // Set before the signal, so that a close() called from a receiver is accepted at once.
    closing_done_ = true;
    emit closing();
    event->accept();
}

void FrameWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!drop_handler_ || !event->mimeData()->hasUrls()) return;
    for (const QUrl& url : event->mimeData()->urls()) {
        // One local file is enough to accept the drag; dropEvent() then leaves out the other
        // addresses.
        if (url.isLocalFile()) {
            event->acceptProposedAction();
            return;
        }
    }
}

void FrameWindow::dropEvent(QDropEvent* event) {
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) files.push_back(url.toLocalFile());
    if (files.isEmpty() || !drop_handler_) return;
    event->acceptProposedAction();
    if (isMinimized()) showNormal();
    // Lets the restored frame appear before the handler starts. The file names were copied out
    // beforehand.
    QApplication::processEvents();
    drop_handler_(files);
}

// Decides by the horizontal place alone. With the position pane from 500 to 620, 560 goes to a
// line, 630 toggles insert mode, and 100 steps to the next error, or to the previous one with the
// right button. The document pane, and a frame without documents, give 0.
int FrameWindow::status_double_click_command(QPoint pos, Qt::MouseButton button) const {
    if (!client_->currentSubWindow()) return 0;
    const QRect position = position_pane_->geometry();
    const QRect document = document_pane_->geometry();
    if (document_pane_->isVisible() && pos.x() >= document.left() && pos.x() <= document.right())
        return 0;
    if (pos.x() >= position.left() && pos.x() <= position.right()) return cmd::EditGoToLine;
    if (pos.x() > position.right()) return cmd::EditToggleIns;
    return button == Qt::RightButton ? cmd::SearchPrevErr : cmd::SearchNextErr;
}

bool FrameWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* w = qobject_cast<QWidget*>(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (w && (w == statusBar() || w->parentWidget() == statusBar())) {
            // The click's place is relative to the pane that was hit, while the panes' geometry is
            // relative to the status bar, so it is converted first.
            const QPoint at = w->mapTo(statusBar(), mouse->position().toPoint());
            if (const int id = status_double_click_command(at, mouse->button())) {
                // Queued, so the command runs after the mouse event has been handled; it may open
                // a dialog or change the status bar.
                QMetaObject::invokeMethod(
                    this, [this, id] { perform(id); }, Qt::QueuedConnection);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FrameWindow::install_window_commands() {
    RouteHooks hooks;
    hooks.clear_status_kept = [this] { status_kept_ = false; };
    hooks.clear_status_pane = [this] { set_status_text(QString()); };
    hooks.unrouted = [this](int id) {
        // The document windows listed in the Window menu.
        const QList<QMdiSubWindow*> windows = client_->subWindowList(QMdiArea::CreationOrder);
        // The reverse of the numbering in fill_window_list(): the first listed id plus 2 is the
        // third window created. Ids outside the list do nothing.
        int index = id - kFirstListedWindow;
        if (index >= 0 && index < windows.size()) {
            QMdiSubWindow* w = windows[index];
            // Activating alone would leave a minimized window as an icon.
            if (w->isMinimized()) w->showNormal();
            client_->setActiveSubWindow(w);
        }
    };
    router_.set_hooks(std::move(hooks));

    auto active = [this] { return client_->currentSubWindow(); };
    auto has_active = [this] { return client_->currentSubWindow() != nullptr; };

    router_.set_handler(
        cmd::WindowNext,
        [this](std::intptr_t) {
            // Tested again, as perform() does not look at the enabling test before it passes a
            // command on.
            if (!client_->currentSubWindow()) return;
            client_->activateNextSubWindow();
            set_status_text(QString());
        },
        has_active);
    router_.set_handler(
        cmd::WindowPrevious,
        [this](std::intptr_t) {
            if (!client_->currentSubWindow()) return;
            client_->activatePreviousSubWindow();
            set_status_text(QString());
        },
        has_active);
    router_.set_handler(
        cmd::WindowMinimize,
        [active](std::intptr_t) {
            if (QMdiSubWindow* w = active()) w->showMinimized();
        },
        has_active);
    router_.set_handler(
        cmd::WindowMaximize,
        [this, active](std::intptr_t) {
            // With TABBED on, maximizing goes back from the windows view to the tabs.
            if (tabs_ && tabs_->tabbed() && !tabs_shown()) {
                // The command ends here: the tabs fill the client, so the window needs no
                // maximizing of its own.
                tabs_->show_tabs();
                return;
            }
            if (QMdiSubWindow* w = active()) w->showMaximized();
        },
        has_active);
    router_.set_handler(
        cmd::WindowRestore,
        [active](std::intptr_t) {
            if (QMdiSubWindow* w = active()) w->showNormal();
        },
        has_active);
    router_.set_handler(
        cmd::WindowClose,
        [this, active](std::intptr_t) {
            QMdiSubWindow* w = active();
            if (!w) return;
            if (window_query_ && !window_query_(w)) return;
            // Set before close(), so the handling of the close can see that the question has
            // already been answered.
            w->setProperty("vx_agreed", true);
            w->close();
        },
        has_active);
    // The layouts place the windows themselves: the tabs give way to the windows view.
    auto windows_view = [this] {
        if (tabs_) tabs_->show_windows();
    };
    router_.set_handler(cmd::WindowTile, [this, windows_view](std::intptr_t) {
        // The tabs must give way before the windows are placed, since in the tabbed view the
        // client decides their geometry.
        windows_view();
        tile_windows(*client_, true);
    });
    router_.set_handler(cmd::WindowCascade, [this, windows_view](std::intptr_t) {
        windows_view();
        cascade_windows(*client_);
    });
    router_.set_handler(cmd::WindowArrangeIcons, [this, windows_view](std::intptr_t) {
        windows_view();
        arrange_icons(*client_);
    });
    router_.set_handler(cmd::WindowCloseAll, [this](std::intptr_t) {
        // All windows are asked before the first is closed, so one refusal leaves them all open.
        if (!query_close_all()) return;
        // Updates are held back so that the client is not drawn anew for each closing window.
        client_->setUpdatesEnabled(false);
        for (QMdiSubWindow* w : client_->subWindowList()) {
            w->setProperty("vx_agreed", true);
            w->close();
        }
        client_->setUpdatesEnabled(true);
    });
    // close() leads to closeEvent(), so leaving by command asks the same questions as the window's
    // close button.
    router_.set_handler(cmd::FileExit, [this](std::intptr_t) { close(); });
    router_.set_handler(cmd::PostLayOut, [this](std::intptr_t) {
        // Posted to the event loop, so the layout command runs after the present work is done, not
        // within it.
        QMetaObject::invokeMethod(
            this, [this] { perform(cmd::LayOut); }, Qt::QueuedConnection);
    });
    router_.set_handler(cmd::LayOut, [this](std::intptr_t) { statusBar()->update(); });
    router_.set_handler(cmd::ChildDestroyed, [this](std::intptr_t) {
        // A closed window may wait for its deletion: only windows still shown count.
        for (QMdiSubWindow* w : client_->subWindowList())
            if (!w->isHidden()) return;
        // Reached when no document window is shown any more.
        attach_short_menu();
    });
}

} // namespace vx::app
