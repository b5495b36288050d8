// The document window's input: typed characters, the mouse (click, Shift+click, drag with
// auto-scroll, Ctrl+drag column blocks, double click, right button) and the editing and
// movement commands the frame routes to the window.
#pragma once

#include "editor/core/editing.h"
#include "editor/core/editing_commands.h"
#include "editor/core/recorder_sink.h"
#include "editor/view/view_model.h"

#include <cstdint>
#include <memory>

namespace vx::view {

inline constexpr int kDragTimerMs = 100;
// The context menu opens this far left of and above the click.
inline constexpr int kMenuOffsetX = 10;
inline constexpr int kMenuOffsetY = 6;

// Codes for the extension library's right-button hook: which keys were held.
namespace ext_click {
inline constexpr int None = 1335;
inline constexpr int Control = 1336;
inline constexpr int Shift = 1337;
inline constexpr int ShiftControl = 1338;
} // namespace ext_click

// What the input needs of its window.
class InputHost {
  public:
    virtual ~InputHost() = default;
    virtual void capture_mouse(bool on) = 0;
    virtual void start_drag_timer() = 0; // ticks every kDragTimerMs until stopped
    virtual void stop_drag_timer() = 0;
    // The context menu at a client point; its choice comes back as a command.
    virtual void show_context_menu(int x, int y) = 0;
    virtual void keyword_help() = 0;
    // The Go to line dialog: the line asked for (at most `line_count`), or 0.
    virtual std::uint32_t ask_line_number(std::uint32_t line_count) = 0;
    // The extension library's right-button procedure; true when it handled the click.
    virtual bool extension_right_click(int /*code*/, int /*x*/, int /*y*/) { return false; }
    // Only the active window's drag timer scrolls.
    virtual bool is_active() const { return true; }
    // A setting the commands changed (INSERT, WORDWRAP, AUTOINDENT), for the settings store.
    virtual void setting_changed(const char* /*key*/, bool /*on*/) {}
    // The Edit menu's states may have changed (selection made or cleared, text changed).
    virtual void edit_state_changed() {}
};

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};

class ViewInput {
  public:
    ViewInput(ViewModel& model, core::Editor& editor, core::EditOptions& options, InputHost& host);

    void set_recorder(core::RecorderSink& sink);
    ViewModel& model() const { return model_; }
    core::Editor& editor() const { return editor_; }

    // A character message (a byte of the screen character set): Enter (13) breaks the line,
    // other bytes below 32 are ignored, the rest are typed (over the selection, replacing it).
    void character(unsigned char c);
    // One whole typed character: 1 to 4 bytes of the document's character set.
    void character(std::string_view ch);

    // Routes a command to the window; false when it is not one of the window's commands
    // (5015–5058).
    bool perform(std::uint16_t command);
    // The Go to line command with a number (0 asks with the dialog) and Set column.
    void go_to_line_command(std::uint32_t n);
    // What a caret movement does first: a highlighted selection (not one being made with
    // Start selection) is cleared.
    void leave_highlighted_selection();
    void set_column_command(int n);
    // Clear selection (the script command): clears a highlighted selection.
    void clear_selection_command();

    // --- the mouse, in client pixels of a window `width` × `height`
    void left_down(int x, int y, Modifiers m, int width, int height);
    void mouse_move(int x, int y);
    void left_up(int x, int y);
    void double_click(int x, int y);
    void right_down(int x, int y, Modifiers m);
    void drag_timer_tick(int x, int y);
    bool dragging() const { return editor_.selection().dragging; }

    // The window became inactive: the selection is cleared.
    void deactivated();

    // True after each change of the text (for repainting the rows that changed).
    std::uint64_t text_revision() const { return text_revision_; }

  private:
    void report(std::string_view name, std::initializer_list<std::string_view> args = {}) {
        core::report(*recorder_, name, args);
    }
    void report_number(std::string_view name, std::uint32_t n);
    bool movement(std::uint16_t command);
    void clear_highlighted(bool report_it);
    void drag_step(int x, int y);
    void repaint_selection();
    template <class F> bool edit(F&& op); // runs an edit and repaints what it changed

    ViewModel& model_;
    core::Editor& editor_;
    core::EditOptions& options_;
    InputHost& host_;
    core::RecorderSink* recorder_;
    std::unique_ptr<core::EditCommands> commands_; // the editing commands, reporting to recorder_
    bool has_remembered_ = false;                  // a remembered anchor exists
    int rect_w_ = 0, rect_h_ = 0;                  // the client rectangle at the button-down
    int last_x_ = -1, last_y_ = -1;                // the mouse at the last drag tick
    bool skip_tick_ = false;
    std::uint64_t text_revision_ = 0;
    // The selection as last painted, to repaint only the rows whose highlight changed.
    void remember_shown();
    bool shown_ = false;
    bool shown_column_ = false;
    std::uint32_t shown_anchor_ = 0, shown_moving_ = 0;
};

} // namespace vx::view
