// The document windows inside the frame's client area: one MDI child for each window of the
// core's window list, and what the frame, the command line and the private requests ask
// of them.
#pragma once

#include "editor/app/command_line_run.h"
#include "editor/app/private_messages.h"
#include "editor/app/subsystems.h"
#include "editor/core/document_window.h"
#include "editor/core/editing.h"
#include "editor/core/editing_options.h"
#include "editor/core/recorder_sink.h"

#include <QObject>
#include <QPointer>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QMdiSubWindow;
class QWidget;

namespace vx::view {
class EditWidget;
}

namespace vx {
struct Settings;
}

namespace vx::app {

class FrameWindow;

class DocumentArea : public QObject, public CommandLineTarget {
    Q_OBJECT
  public:
    // Its windows paint with the colouring registered in `subsystems` (which outlives it).
    DocumentArea(FrameWindow& frame, Settings& settings, const Subsystems& subsystems);
    ~DocumentArea() override;

    core::WindowList& windows() { return list_; }
    core::EditOptions& edit_options() { return options_; }
    // The settings the document files use, taken again from the settings (after Preferences).
    void apply_settings();

    // CommandLineTarget
    bool is_open(const std::string& path) override;
    void bring_to_top(const std::string& path) override;
    bool open(const std::string& path) override;
    bool open_missing(const std::string& path) override;
    void go_to_line(long line) override;
    std::string last_file() override;
    void set_current_dir(const std::string& dir) override;
    void reopened(const std::string& path) override;
    void request_close() override;

    // Requests on the active window (false without one): type a string at the cursor, go to
    // a column, remove the selection.
    bool insert_text(std::string_view text);
    bool go_to_column(std::uint32_t column);
    bool clear_selection();
    // The active window's current word (core::Editor::current_word); none without a window.
    std::optional<std::string> current_word() const;

    // A new untitled window; false when none could be made.
    bool open_new();
    // Another window on the active document, or a new untitled one without a window.
    bool new_window();
    // A window on a recovered autosave file (core::WindowList::open_recovered); its window,
    // or none when the file cannot be read.
    core::DocumentWindow* open_recovered(const std::string& file, const std::string& original);
    // A read-only window on a file's text, titled `name` (keyword help); false when none.
    bool open_text_view(const std::string& file, const std::string& name);
    // Column-block selection on in the active window, a present selection kept.
    bool column_block_on();
    // A line end at the caret as the Enter key makes it; false without a window.
    bool new_line();
    // The save question before a window closes; true when it may close.
    bool query_close(QMdiSubWindow* window);
    // The active document window of the core's list, its editor and its widget, or none.
    core::DocumentWindow* active() const;
    core::Editor* active_editor() const;
    view::EditWidget* active_widget() const;
    // True when some window's document has changes not saved.
    bool any_modified() const;
    // The active document as the queries see it.
    std::optional<DocumentSnapshot> snapshot() const;
    // The files of the document windows in tab order (the windows' order without tabs), each
    // once, at its window's caret line, and which one is active; untitled windows left out.
    OpenFiles open_files() const;
    // The directory of the active document's file; empty when none.
    std::string active_dir() const;
    // Maximises the active document window (ZOOM at start-up).
    void maximize_active();
    // Repaints the window of that view (an EditView), or every window for none.
    void repaint(const void* view);
    // The screen font changed: every window measures its cell again and repaints.
    void font_changed();
    // Shows every window's title again (after a save or a change of the modified flag).
    void refresh_titles();
    // Destroys every window on the file at once, without the question about saving (the
    // output window before a tool runs).
    void close_without_asking(const std::string& path);
    // Goes to the line in the active window and selects it whole, the caret at column 1 and
    // the window scrolled back to the first column (an error found in the output).
    void select_line(std::int64_t line);
    // While held (a script runs), window refreshes, titles and activeChanged wait, and each
    // window's repaints, caret, scroll bars and position report; each runs once at
    // flush_updates() (the script's polls) and when the hold ends.
    void hold_updates(bool on);
    void flush_updates();
    // Where the document windows report their editing while a macro is recorded.
    void set_recorder(core::RecorderSink* recorder);
    // The macro recorder, for commands that record their own lines; one that records nothing
    // until it is set.
    core::RecorderSink& recorder() const { return recorder_ ? *recorder_ : core::null_recorder(); }

    // Merges a file at the active window's cursor (the dialog when none); saves the active
    // window under a name (the dialog when none). 1 done, 0 not.
    std::uint32_t merge(const std::optional<std::string>& name);
    std::uint32_t save_as(const std::optional<std::string>& name);

  signals:
    // The active window, its position or its insert mode changed: the status panes follow.
    void activeChanged();
    // A document window has gone (its document window destroyed).
    void windowClosed();
    // A document window asks for a command (its context menu) or for help by keyword.
    void commandRequested(int command);
    void helpRequested(const QString& keyword);
    // A command changed INSERT, WORDWRAP or AUTOINDENT.
    void settingChanged(const QString& key, bool on);

  private:
    void active_changed();
    QMdiSubWindow* show_window(core::DocumentWindow* w);
    QMdiSubWindow* sub_window_of(const core::DocumentWindow* w) const;
    core::DocumentWindow* window_of(const QMdiSubWindow* sub) const;
    void window_closed(QMdiSubWindow* sub);

    // The check of every document's file on disk (or of one window's), not re-entered from
    // its own questions.
    void check_disk(core::DocumentWindow* only = nullptr);
    bool checking_disk_ = false;

    // One MDI child: the core's window, its editor, and the widget that shows it.
    struct Child {
        core::DocumentWindow* window = nullptr;
        std::unique_ptr<core::Editor> editor;
        view::EditWidget* widget = nullptr; // owned by the MDI child
    };
    const Child* child_of(const QMdiSubWindow* sub) const;

    FrameWindow& frame_;
    Settings& settings_;
    const Subsystems& subsystems_;
    core::EditOptions options_;
    core::WindowList list_;
    std::map<QMdiSubWindow*, Child> windows_; // every MDI child of ours
    core::RecorderSink* recorder_ = nullptr;
    QPointer<QMdiSubWindow> shown_active_; // the child whose widget was last made active
    bool held_ = false;
    bool held_titles_ = false;
    bool held_active_ = false;
};

} // namespace vx::app
