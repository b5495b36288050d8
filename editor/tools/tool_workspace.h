// What the project tools ask of the editor around them: the document windows, the dialogs
// of a run, and a wait that keeps the user interface working. The frame supplies both; the
// tests use fakes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx::tools {

class ToolWorkspace {
  public:
    using WindowId = const void*;
    virtual ~ToolWorkspace() = default;

    // The active document window's file: none without a window, "" for an untitled one.
    virtual std::optional<std::string> active_path() = 0;
    // The documents' windows in window order (top first), one per document: its top window.
    virtual std::vector<WindowId> windows() = 0;
    virtual bool is_modified(WindowId w) = 0;
    virtual std::string title_of(WindowId w) = 0; // without a trailing "*"
    // Saves the window's document (Save As for an untitled one); false when cancelled or failed.
    virtual bool save(WindowId w) = 0;
    // Saves every modified document without asking; false when one was not saved.
    virtual bool save_all() = 0;
    // Destroys every window on that file at once, without the question about saving.
    virtual void close_without_asking(const std::string& path) = 0;
    // Brings the file's window to the top, else opens it (maximized when the window that was
    // active is), goes to the line and selects it, the caret at column 1; false when the
    // file could not be opened.
    virtual bool show_error_at(const std::string& path, std::int64_t line) = 0;
    // Brings the file's window to the top, else opens it; false when it could not be opened.
    virtual bool show_file(const std::string& path) = 0;
    // While a tool runs: when the active window shows the file, it shows what the file holds
    // now, at its end (View Compiler Output follows the output).
    virtual void follow_file(const std::string& path) = 0;
    virtual void clear_selection() = 0;
    // A status message of error navigation: kept until the next command.
    virtual void error_status(const std::string& text) = 0;
};

// The result of the Compile Complete dialog.
enum class CompleteChoice { Analyze = 6, LoadOutput = 7, Cancel = 2 };

class ToolUi {
  public:
    virtual ~ToolUi() = default;
    // The Compile Complete dialog with the run's exit status.
    virtual CompleteChoice compile_complete(int exit_status) = 0;
    // Keeps the user interface working until `done` answers true.
    virtual void wait_until(const std::function<bool()>& done) = 0;
    // Calls `tick` about every `ms` milliseconds until stop_ticks.
    virtual void start_ticks(int ms, std::function<void()> tick) = 0;
    virtual void stop_ticks() = 0;
    // The frame's menu states changed (a tool's command, or a run began or ended).
    virtual void menus_changed() = 0;
};

} // namespace vx::tools
