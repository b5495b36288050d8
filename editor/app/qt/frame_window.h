// The editor's main window: the multiple-document client, the menus, the status bar, and
// the one entry through which every command reaches the command router.
#pragma once

#include "editor/app/command_router.h"
#include "editor/app/extension_menu.h"
#include "editor/app/menu_layout.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <optional>
#include <span>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;

namespace vx::app {

class DocumentTabs;

class FrameWindow : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr int kClientId = 9856;          // the client's window identifier
    static constexpr int kFirstListedWindow = 5300; // id of the first listed document window
    static constexpr int kMinuteMs = 60000;         // timer 1: the autosave clock

    explicit FrameWindow(CommandRouter& router, QWidget* parent = nullptr);
    ~FrameWindow() override;

    CommandRouter& router() { return router_; }
    QMdiArea* client() const { return client_; }
    // TABBED: the document windows as tabs (else the windows view), before any window opens.
    void set_tabbed(bool on);
    bool tabs_shown() const;

    // Routes one command (AppMessage 3024) and returns the frame's reply. A status text left
    // by the previous command goes first (error navigation keeps its own).
    std::uint32_t perform(int id, std::intptr_t lparam = 0);

    // The menu bar in use: the full one while a document window exists, else the short one.
    bool full_menu_attached() const { return full_attached_; }
    // The frame closed after every document's closing question was answered (or none was
    // needed): a document still changed then is one the user chose not to save.
    bool closed_by_questions() const { return closing_done_; }
    void attach_full_menu();
    void attach_short_menu();

    // The status bar's panes.
    void set_status_text(const QString& text);
    QString status_text() const;
    void set_position_text(const QString& text); // line and column
    void set_insert_text(const QString& text);
    void set_document_text(const QString& text); // line end and character set
    // Set when error navigation wrote its own message; the next command or menu
    // selection clears it.
    void set_status_kept(bool kept) { status_kept_ = kept; }
    // Set while a menu-file script runs: a menu choice then only beeps (3024 still runs).
    void set_script_running(bool running) { script_running_ = running; }
    // A menu item was chosen: its command, or a beep while a menu-file script runs.
    void menu_choice(int id) { menu_command(id); }

    // The script menus, kind 0 the utility menu and kind 1 the macro menu: the popup is
    // placed in both menu bars (full: ... Project, Macro, Utility, Window, Help; short:
    // File, Macro, Utility, Help) and owned by the frame; it replaces the kind's popup before.
    void set_script_menu(int kind, QMenu* popup);
    // Asked first for the status help of a menu item: the script menus' own texts.
    void set_script_help(std::function<std::optional<QString>(int id)> help) {
        script_help_ = std::move(help);
    }
    // The " Recording Macro " cover at the start of the message pane, white on black.
    void set_recording_cover(bool on);

    // Asks each top-level document window, in window order, whether it may close; false at
    // the first refusal.
    bool query_close_all();

    // Set by the start-up code: what runs once every document agreed to close (the exit
    // writer), and what each tick of the one-minute clock does (the autosave count).
    void set_exit_writer(std::function<void()> writer) { exit_writer_ = std::move(writer); }
    void set_minute_tick(std::function<void()> tick) { minute_tick_ = std::move(tick); }
    void start_minute_timer();
    void stop_minute_timer();

    // How a document window is asked whether it may close (the save question).
    void set_window_query(std::function<bool(QMdiSubWindow*)> query) {
        window_query_ = std::move(query);
    }

    // The window list: document windows in the order the Window menu lists them.
    QList<QMdiSubWindow*> document_windows() const;

    // The caption: the program's name, with the current window's title in brackets while
    // that window is maximised ("Vorelix - [/src/a.c]").
    void update_caption();

    // Rebuilds the item texts and states of the attached menus.
    void update_menu_states();
    // After a language change: the popup titles (a popup's "vx_title" property names its text
    // number, the script menus' too), the panes' widths and the item texts anew.
    void retranslate();

    // The text of a menu item by its command id (the numbered text with its shortcut key);
    // none: the numbered text alone.
    void set_menu_text_source(std::function<QString(int id)> source) {
        menu_text_ = std::move(source);
    }
    // True when the attached menu holds the command as a greyed item.
    bool menu_item_greyed(int id) const;

    // Menus an extension library supplied, in place of the built-in full menu (with the
    // popup, from 0, that lists the document windows) or short menu.
    void use_full_menu(const ExtensionMenu& menu, int window_popup);
    void use_short_menu(const ExtensionMenu& menu);
    // Asked before the item states are brought up to date; true when it has set them
    // itself (through set_item_state), and the frame then leaves them as they are.
    void set_state_override(std::function<bool()> hook) { state_override_ = std::move(hook); }
    // Sets an item of the attached menu by its command id; checked -1 for no check mark.
    void set_item_state(int id, bool enabled, int checked);
    // The status help of a command no numbered text describes (the extension's), or none.
    void set_help_source(std::function<std::optional<QString>(int id)> source) {
        help_source_ = std::move(source);
    }

    // Asked first when the frame is to close (a tool still running); false keeps it open.
    void set_close_guard(std::function<bool()> guard) { close_guard_ = std::move(guard); }

    // The numbered previous files at the end of the File menus (at most six, commands
    // 5400-5405): the texts in order; none removes them.
    void set_previous_files(const QStringList& texts);

    // What a drop of files on the frame does with their full paths, in order.
    void set_drop_handler(std::function<void(const QStringList&)> handler) {
        drop_handler_ = std::move(handler);
    }

    // The command a double-click at `pos` (status bar coordinates) asks for, or 0: go to line
    // on the line-and-column pane (both edges included), insert mode right of it, next or
    // previous error on the message pane; nothing on the document pane.
    int status_double_click_command(QPoint pos, Qt::MouseButton button) const;

  signals:
    void closing();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QList<QMenu*> build_menus(std::span<const MenuPopup> popups);
    QList<QMenu*> build_menus(const ExtensionMenu& menu);
    void fill_popup(QMenu* menu, const MenuNode& popup);
    void watch_popup(QMenu* menu);
    void replace_menus(QList<QMenu*>& menus, QList<QMenu*> by);
    void size_panes();
    void attach(const QList<QMenu*>& menus);
    QList<QMenu*> with_script_menus(const QList<QMenu*>& menus, bool full) const;
    void fill_window_list();
    void menu_command(int id);
    void show_item_help(int id);
    void install_window_commands();

    CommandRouter& router_;
    QMdiArea* client_ = nullptr;
    DocumentTabs* tabs_ = nullptr; // owned by the client
    QLabel* message_pane_ = nullptr;
    QLabel* position_pane_ = nullptr;
    QLabel* insert_pane_ = nullptr;
    QLabel* document_pane_ = nullptr;
    QLabel* recording_cover_ = nullptr;
    QList<QMenu*> full_menus_; // owned by the frame; attached by turns to its menu bar
    QList<QMenu*> short_menus_;
    QPointer<QMenu> script_menus_[2]; // the utility and macro popups, owned by the frame
    QMenu* window_menu_ = nullptr;    // the full menu's Window popup
    QList<QAction*> window_list_;     // the listed document windows in window_menu_
    bool full_attached_ = false;
    bool status_kept_ = false;
    bool script_running_ = false;
    bool closing_done_ = false;
    bool asking_ = false; // the close sequence's questions are open
    QTimer* minute_timer_ = nullptr;
    std::function<void()> exit_writer_;
    std::function<void()> minute_tick_;
    std::function<bool(QMdiSubWindow*)> window_query_;
    std::function<bool()> close_guard_;
    std::function<void(const QStringList&)> drop_handler_;
    std::function<QString(int)> menu_text_;
    std::function<bool()> state_override_;
    std::function<std::optional<QString>(int)> help_source_;
    std::function<std::optional<QString>(int)> script_help_;
};

} // namespace vx::app
