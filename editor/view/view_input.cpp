// Characters, mouse and commands of a document window.
#include "editor/view/view_input.h"

#include "editor/core/invariants.h"

#include "editor/resources/commands.h"

#include <algorithm>
#include <string>

namespace vx::view {

namespace rec = core::rec;

namespace {

// The recorded names of the twelve movements, in command order (EditUp … EditEndOfFile).
constexpr std::string_view kMoveNames[] = {
    "vOrUpLine", "vOrDownLine", "vOrLeft",     "vOrRight",     "vOrHome",      "vOrEnd",
    "vOrPageUp", "vOrPageDown", "vOrWordLeft", "vOrWordRight", "vOrTopOfFile", "vOrEndOfFile",
};

} // namespace

// recorder_ starts on the null recorder, so it can be dereferenced from the first call on.
// commands_ is built from *recorder_, which works because the class declares recorder_ before
// commands_ and members are initialized in that order.
ViewInput::ViewInput(ViewModel& model, core::Editor& editor, core::EditOptions& options,
                     InputHost& host)
    : model_(model), editor_(editor), options_(options), host_(host),
      recorder_(&core::null_recorder()),
      commands_(std::make_unique<core::EditCommands>(editor, options, *recorder_)) {}

// EditCommands is given its sink when it is built, so a new sink needs a new object; anything the
// old object held goes with it. The sink is kept by address and must stay alive until another one
// is set or this object is gone.
void ViewInput::set_recorder(core::RecorderSink& sink) {
    recorder_ = &sink;
    commands_ = std::make_unique<core::EditCommands>(editor_, options_, sink);
}

// The recording() test saves building a string for each click while nothing is recorded. The text
// passed on lives only until this function returns.
void ViewInput::report_number(std::string_view name, std::uint32_t n) {
    if (!recorder_->recording()) return;
    const std::string s = std::to_string(n);
    report(name, {s});
}

// Compares the selection as last remembered with the one in force and invalidates the rows that
// differ. Call it after the selection and the cursor have changed: the moving end is taken from
// the cursor's line, and the remembered state is overwritten at the end.
void ViewInput::repaint_selection() {
    const core::Selection& s = editor_.selection();
    const auto& v = model_.edit_view();
    const bool show = s.exists && s.highlighted;
    const std::uint32_t anchor = s.anchor_line, moving = v.current_line_number();
    auto rows = [&](std::uint32_t a, std::uint32_t b) {
        if (a > b) std::swap(a, b);
        const std::int64_t top = v.top_line_number();
        const std::int64_t first = std::max<std::int64_t>(std::int64_t(a) - top, 0);
        const std::int64_t last =
            std::min<std::int64_t>(std::int64_t(b) - top, model_.visible_rows());
        if (first <= last) model_.surface().invalidate_rows(int(first), int(last));
    };
    if (shown_ && show && !s.column && !shown_column_ && anchor == shown_anchor_) {
        // Only the lines between the old and the new moving end change their highlight.
        rows(shown_moving_, moving);
    } else {
        // Both ranges are needed here: the old one loses its highlight, the new one gains it, and
        // they need not overlap.
        if (shown_) rows(shown_anchor_, shown_moving_);
        if (show) rows(anchor, moving);
    }
    remember_shown();
}

// Must run after the rows have been invalidated, as the next comparison starts from these values.
// Callers that invalidate rows by themselves, such as edit(), call it directly in place of
// repaint_selection().
void ViewInput::remember_shown() {
    const core::Selection& s = editor_.selection();
    shown_ = s.exists && s.highlighted;
    shown_anchor_ = s.anchor_line;
    shown_moving_ = model_.edit_view().current_line_number();
    shown_column_ = s.column;
}

// Wraps a text-changing command: notes the state of the view, runs op, lets the model scroll to
// the cursor, then repaints as little as the comparison allows. The result of op is passed back,
// but the repaint and the notices happen whether it is true or false.
template <class F> bool ViewInput::edit(F&& op) {
    auto& v = model_.edit_view();
    // A resize leaves the cursor check pending. It is done before the values below are noted, so
    // that its scrolling is not mistaken for an effect of the edit.
    if (model_.needs_keep_visible()) model_.keep_cursor_visible();
    const std::uint32_t top = v.top_line_number(), cur = v.current_line_number();
    const int first = v.first_column();
    const std::uint32_t cached = v.cached_lines();
    const std::uint64_t structure = model_.document().structure_revision();
    const bool had_selection = editor_.selection().exists;
    const bool ok = op();
    // Counts runs of this function, including one whose op returned false, so a higher number does
    // not prove that the text differs.
    ++text_revision_;
    model_.after_edit();
    const bool one_row = v.top_line_number() == top && v.current_line_number() == cur &&
                         v.first_column() == first && v.cached_lines() == cached &&
                         model_.document().structure_revision() == structure && !had_selection &&
                         !editor_.selection().exists;
    if (one_row) {
        const int row = static_cast<int>(cur - top);
        model_.surface().invalidate_rows(row, row);
    } else {
        model_.surface().invalidate_all();
    }
    remember_shown();
    host_.edit_state_changed();
    return ok;
}

// A selection that exists without being highlighted is left alone. Pass false when the caller
// records the clearing itself, under a name or at a moment of its own; otherwise the macro gets it
// twice.
void ViewInput::clear_highlighted(bool report_it) {
    core::Selection& s = editor_.selection();
    if (!s.exists || !s.highlighted) return;
    if (report_it) report(rec::EndSel);
    editor_.clear_selection();
    repaint_selection();
    host_.edit_state_changed();
}

void ViewInput::character(unsigned char c) {
    character(std::string_view(reinterpret_cast<const char*>(&c), 1));
}

void ViewInput::character(std::string_view ch) {
    core::CheckOnReturn check(model_.edit_view(), "character");
    if (ch.empty()) return;
    const auto c = static_cast<unsigned char>(ch[0]);
    // The byte was made unsigned first, so characters from 128 up are not taken for negative
    // numbers and dropped. A tab character (9) stops here too; tabs are typed through the EditTab
    // command.
    if (c != 13 && c < 32) return; // Esc and the other control characters type nothing
    edit([&] { return commands_->character(ch); });
}

// Does the bare movement, with no change to the selection and nothing recorded. perform() adds
// those around it, differently for plain and for selecting movements, so both can share this
// table.
bool ViewInput::movement(std::uint16_t command) {
    switch (command) {
    case cmd::EditUp:
        model_.up();
        break;
    case cmd::EditDown:
        model_.down();
        break;
    case cmd::EditLeft:
        model_.left();
        break;
    case cmd::EditRight:
        model_.right();
        break;
    case cmd::EditHome:
        model_.home();
        break;
    case cmd::EditEnd:
        model_.end();
        break;
    case cmd::EditPageUp:
        model_.page_up();
        break;
    case cmd::EditPageDown:
        model_.page_down();
        break;
    case cmd::EditWordLeft:
        model_.word_left();
        break;
    case cmd::EditWordRight:
        model_.word_right();
        break;
    case cmd::EditTopOfFile:
        model_.top_of_file();
        break;
    case cmd::EditEndOfFile:
        model_.end_of_file();
        break;
    default:
        return false;
    }
    return true;
}

// True means that the command belongs to this window, not that it changed anything: the results of
// undo, paste and the other edits are dropped. The switch takes the single commands; the two
// groups of movements after it are recognized by their number ranges.
bool ViewInput::perform(std::uint16_t command) {
    core::CheckOnReturn check(model_.edit_view(), "command");
    core::Selection& s = editor_.selection();
    switch (command) {
    case cmd::EditUndo:
        edit([&] { return commands_->undo(); });
        return true;
    case cmd::EditRedo:
        edit([&] { return commands_->redo(); });
        return true;
    case cmd::EditCut:
    case cmd::EditCutLine:
        edit([&] { return commands_->cut(); });
        return true;
    case cmd::EditCopy:
    case cmd::EditCopyLine:
        // Copying does not go through edit(), so the text revision stays and the whole window is
        // not redrawn. The comparison in repaint_selection() picks up whatever became of the
        // selection.
        commands_->copy();
        repaint_selection();
        host_.edit_state_changed();
        return true;
    case cmd::EditPaste:
        edit([&] { return commands_->paste(); });
        return true;
    case cmd::EditClear:
        edit([&] { return commands_->clear(); });
        return true;
    case cmd::EditTab:
        edit([&] { return commands_->tab(); });
        return true;
    case cmd::EditBackTab:
        edit([&] { return commands_->back_tab(); });
        model_.keep_cursor_visible();
        return true;
    case cmd::EditSelectAll:
        commands_->select_all();
        // The text is unchanged, but the cursor may have moved, so the model brings it into view.
        // As the whole window is invalidated, the new selection needs only to be remembered, not
        // compared.
        model_.after_edit();
        model_.surface().invalidate_all();
        remember_shown();
        host_.edit_state_changed();
        return true;
    case cmd::EditStartSelection:
        commands_->start_selection();
        repaint_selection();
        return true;
    case cmd::EditEndSelection:
        commands_->end_selection();
        repaint_selection();
        host_.edit_state_changed();
        return true;
    case cmd::EditToggleWordWrap:
        // options_ refers to the caller's object, so the change is seen by whoever else holds it.
        // The host is told afterwards and receives the new value.
        options_.word_wrap = !options_.word_wrap;
        host_.setting_changed("WORDWRAP", options_.word_wrap);
        return true;
    case cmd::EditToggleIns:
        commands_->toggle_insert();
        host_.setting_changed("INSERT", options_.insert);
        return true;
    case cmd::EditToggleAutoIndent:
        options_.auto_indent = !options_.auto_indent;
        host_.setting_changed("AUTOINDENT", options_.auto_indent);
        return true;
    case cmd::EditBackspace:
        edit([&] { return commands_->backspace(); });
        return true;
    case cmd::EditGoToLine:
        go_to_line_command(0);
        return true;
    case cmd::EditGoToColumn:
        set_column_command(1);
        return true;
    case cmd::EditSetColumnBlock:
        // The selection it clears is recorded as cleared: the macro's vOrSetColBlk keeps one.
        if (s.exists && s.highlighted) {
            // Passing false keeps EndSel out of the macro, since ClearSel is recorded for this
            // step instead.
            clear_highlighted(false);
            report(rec::ClearSel);
        }
        // Set after the clearing, so that nothing done to the selection there can undo it.
        s.column = true;
        return true;
    default:
        break;
    }
    // This relies on the twelve command numbers being consecutive and in the order of kMoveNames.
    // A command inserted among them would shift the recorded names and could read past the array.
    // The highlighted selection goes first, then the cursor moves, and the movement is recorded
    // last.
    if (command >= cmd::EditUp && command <= cmd::EditEndOfFile) {
        leave_highlighted_selection();
        movement(command);
        report(kMoveNames[command - cmd::EditUp]);
        return true;
    }
    if (command >= cmd::EditSelectLeft && command <= cmd::EditSelectEndOfFile) {
        // The selecting movements run in their own order: Left, Right, Up, Down, Home, End,
        // PageUp, PageDown, WordLeft, WordRight, TopOfFile, EndOfFile.
        static constexpr std::uint16_t kPlain[] = {
            cmd::EditLeft,     cmd::EditRight,     cmd::EditUp,        cmd::EditDown,
            cmd::EditHome,     cmd::EditEnd,       cmd::EditPageUp,    cmd::EditPageDown,
            cmd::EditWordLeft, cmd::EditWordRight, cmd::EditTopOfFile, cmd::EditEndOfFile,
        };
        // The selection begins before the cursor moves, so its anchor is the place the cursor
        // leaves. A selection already there is extended from its own anchor, and StartSel is not
        // recorded again.
        if (!s.exists) {
            editor_.begin_selection();
            s.exists = true;
            report(rec::StartSel);
        }
        // Maps the selecting command to its plain twin. EditSelectLeft + 2 picks kPlain[2], which
        // is EditUp, and the name recorded for it is kMoveNames[0], "vOrUpLine".
        const std::uint16_t plain = kPlain[command - cmd::EditSelectLeft];
        movement(plain);
        // Runs after the movement, because it is the cursor's new place that becomes the moving
        // end.
        editor_.update_selection();
        s.exists = true;
        s.highlighted = true;
        repaint_selection();
        host_.edit_state_changed();
        report(kMoveNames[plain - cmd::EditUp]);
        return true;
    }
    return false;
}

void ViewInput::leave_highlighted_selection() {
    // Between Start selection and End selection the movements make the selection: it is not
    // a highlighted one to clear.
    core::Selection& s = editor_.selection();
    if (s.exists && s.highlighted && !s.keyboard) {
        clear_highlighted(false);
        report(rec::EndSel);
    }
}

void ViewInput::go_to_line_command(std::uint32_t n) {
    core::CheckOnReturn check(model_.edit_view(), "go to line");
    // Zero from the caller opens the dialog, and zero from the dialog ends the command before the
    // selection is cleared or anything is recorded.
    if (n == 0) n = host_.ask_line_number(model_.document().line_count());
    if (n == 0) return;
    // As the caret movements: the next key must not replace a selection off the screen.
    leave_highlighted_selection();
    model_.go_to_line(n, true);
    // Records the number asked for, not the line the cursor reached.
    report_number(rec::GoToLine, n);
}

void ViewInput::set_column_command(int n) {
    core::CheckOnReturn check(model_.edit_view(), "set column");
    // The clamped number is both used and recorded: 0 becomes 1. The cursor may still end up
    // further left, as the model moves it off the inside of a tab or a wide character.
    n = std::clamp(n, 1, kMaxColumn);
    model_.set_column(n);
    report_number(rec::GoToCol, static_cast<std::uint32_t>(n));
}

void ViewInput::clear_selection_command() {
    commands_->clear_selection();
    repaint_selection();
    host_.edit_state_changed();
}

// Shift extends a selection from the remembered place, or from its own anchor if there is none,
// and returns early. A press without Shift drops any selection, puts the cursor at the point and
// goes on to the common end, which starts a new dragged selection there. The size is kept for the
// whole drag.
void ViewInput::left_down(int x, int y, Modifiers m, int width, int height) {
    core::CheckOnReturn check(model_.edit_view(), "button down");
    core::Selection& s = editor_.selection();
    auto& v = model_.edit_view();
    const bool had_selection = s.exists;
    if (s.exists || s.dragging || s.keyboard) {
        if (m.control) s.column = true;
        if (m.shift) {
            if (has_remembered_) {
                s.anchor_line = s.remembered_line;
                s.anchor_column = s.remembered_column;
            }
            model_.cursor_to_point(x, y);
            editor_.update_selection();
            s.highlighted = true;
            repaint_selection();
            host_.edit_state_changed();
            return;
        }
        // The mouse takes over from a selection begun by the keyboard command. A drag still under
        // way gives up its capture here, and the common end captures the mouse afresh.
        s.keyboard = false;
        if (s.dragging) host_.capture_mouse(false);
        model_.cursor_to_point(x, y);
        editor_.clear_selection();
        repaint_selection();
        // After a press that clears a selection there is no remembered place, so a following
        // Shift+press uses the anchor the selection has by then.
        has_remembered_ = false;
        // Ctrl still asks for a column block, the selection just cleared or not.
        if (m.control) s.column = true;
    } else {
        if (m.control) s.column = true;
        if (m.shift) {
            rect_w_ = width;
            rect_h_ = height;
            s.exists = s.highlighted = s.dragging = true;
            host_.capture_mouse(true);
            // Begun before the cursor goes to the point, so without a remembered place the
            // selection runs from where the cursor stood to the click.
            editor_.begin_selection();
            if (has_remembered_) {
                s.anchor_line = s.remembered_line;
                s.anchor_column = s.remembered_column;
            }
            // Set a second time because begin_selection() works on the same object and may have
            // changed these flags.
            s.exists = s.highlighted = s.dragging = true;
            skip_tick_ = true;
            host_.start_drag_timer();
            model_.cursor_to_point(x, y);
            editor_.update_selection();
            repaint_selection();
            host_.edit_state_changed();
            return;
        }
        clear_highlighted(false);
        has_remembered_ = false;
        model_.cursor_to_point(x, y);
        // The click becomes the remembered anchor: the cursor's line, its column clamped to
        // the end of the line's text.
        has_remembered_ = true;
        s.remembered_line = v.current_line_number();
        // On a line with 10 visible bytes, a click at column 40 is remembered as column 11, while
        // the cursor itself stays at 40.
        s.remembered_column =
            std::min<std::uint32_t>(v.column(), v.current_line()->visible_length(v.line_end()) + 1);
    }
    // By now the selection may already be cleared, hence the copy taken at the start. The macro
    // gets the end of the old selection, the place of the press, then the start of the new one;
    // left_up() adds the place of release and EndSel.
    if (had_selection) report(rec::EndSel);
    report_number(rec::GoToLine, v.current_line_number());
    report_number(rec::GoToCol, v.column());
    report(rec::StartSel);
    // A Ctrl+drag column block replays as one.
    if (s.column) report(rec::SetColBlk);
    rect_w_ = width;
    rect_h_ = height;
    // Carries the column choice over begin_selection(), which may set the flag anew.
    const bool column = s.column;
    editor_.begin_selection();
    s.column = column;
    s.exists = s.dragging = true;
    s.highlighted = true;
    host_.capture_mouse(true);
    // The first tick after the press is passed over, so a short click does not count as dragging
    // by timer.
    skip_tick_ = true;
    last_x_ = x;
    last_y_ = y;
    host_.start_drag_timer();
}

// Takes the cursor to the mouse, or one step towards it when it is outside the window. Above the
// window it goes up a line and below it down a line, while left of it the cursor goes to column 1,
// whatever the height. Right of it, x is held at the last pixel: in a window 800 wide, 950 becomes
// 799.
void ViewInput::drag_step(int x, int y) {
    if (x >= 0 && y >= 0 && y < rect_h_) {
        model_.cursor_to_point(std::min(x, std::max(rect_w_ - 1, 0)), y);
    } else if (x < 0) {
        model_.home();
    } else if (y < 0) {
        model_.up();
    } else {
        model_.down();
    }
    editor_.update_selection();
    editor_.selection().highlighted = true;
    repaint_selection();
}

void ViewInput::mouse_move(int x, int y) {
    core::CheckOnReturn check(model_.edit_view(), "mouse move");
    if (!editor_.selection().dragging) return;
    drag_step(x, y);
}

// A mouse held still outside the window sends no moves, so the timer repeats the step and keeps
// the text scrolling. Inactive windows ignore their ticks.
void ViewInput::drag_timer_tick(int x, int y) {
    core::CheckOnReturn check(model_.edit_view(), "drag tick");
    if (!editor_.selection().dragging || !host_.is_active()) return;
    if (skip_tick_) {
        skip_tick_ = false;
        return;
    }
    // The outermost pixels count as outside: at a width of 800, x is inside from 1 to 798. A mouse
    // resting inside causes no step, as the cursor is already there.
    const bool inside = x > 0 && y > 0 && x < rect_w_ - 1 && y < rect_h_ - 1;
    if (x == last_x_ && y == last_y_ && inside) return;
    last_x_ = x;
    last_y_ = y;
    drag_step(x, y);
}

void ViewInput::left_up(int x, int y) {
    core::CheckOnReturn check(model_.edit_view(), "button up");
    core::Selection& s = editor_.selection();
    host_.stop_drag_timer();
    if (s.dragging) {
        host_.capture_mouse(false);
        // The last step puts the moving end at the point of release before the place is recorded,
        // since no move message need have come from exactly there.
        drag_step(x, y);
        const auto& v = model_.edit_view();
        report_number(rec::GoToLine, v.current_line_number());
        report_number(rec::GoToCol, v.column());
        report(rec::EndSel);
        s.dragging = false;
        // A click without movement has also started a selection. Being empty, it is removed, or
        // the commands that act on a selection would find one with nothing in it.
        if (!editor_.has_selected_text()) {
            editor_.clear_selection();
            repaint_selection();
        }
    }
    s.dragging = false;
    host_.edit_state_changed();
}

void ViewInput::double_click(int x, int y) {
    core::CheckOnReturn check(model_.edit_view(), "double click");
    host_.stop_drag_timer();
    model_.cursor_to_point(x, y);
    if (editor_.selection().dragging) host_.capture_mouse(false);
    // The word is looked up at the cursor, so the cursor must already be at the point. The drag
    // flag is read before this call, while it still tells whether the mouse is captured.
    editor_.select_word();
    core::Selection& s = editor_.selection();
    s.dragging = false;
    if (s.exists) {
        s.highlighted = true;
        // The word as a selection from its start to the cursor at its end, for the recorder.
        report_number(rec::GoToLine, s.anchor_line);
        report_number(rec::GoToCol, s.anchor_column);
        report(rec::StartSel);
        // A column is enough for the end, as the word ends on the line it starts on.
        report_number(rec::GoToCol, model_.edit_view().column());
        report(rec::EndSel);
    }
    model_.keep_cursor_visible();
    // Makes repaint_selection() treat the word as newly shown, so its lines are invalidated in
    // full instead of by difference from the former selection.
    shown_ = false;
    repaint_selection();
    host_.edit_state_changed();
}

// Alt ends it at once. Otherwise the extension library is asked first, and the window acts only if
// it declines: Shift, with or without Ctrl, gives keyword help at the clicked place, Ctrl alone
// does nothing, and no key opens the menu.
void ViewInput::right_down(int x, int y, Modifiers m) {
    core::CheckOnReturn check(model_.edit_view(), "right button");
    if (m.alt) return;
    const int code = m.shift ? (m.control ? ext_click::ShiftControl : ext_click::Shift)
                             : (m.control ? ext_click::Control : ext_click::None);
    if (host_.extension_right_click(code, x, y)) return;
    if (m.shift) {
        model_.cursor_to_point(x, y);
        host_.keyword_help();
        return;
    }
    if (m.control) return;
    host_.show_context_menu(x - kMenuOffsetX, y - kMenuOffsetY);
}

void ViewInput::deactivated() {
    // Tests only for existence, so a selection that is not highlighted goes too, unlike in
    // clear_highlighted(). Nothing is recorded for it.
    if (editor_.selection().exists) {
        editor_.clear_selection();
        repaint_selection();
        host_.edit_state_changed();
    }
}

} // namespace vx::view
