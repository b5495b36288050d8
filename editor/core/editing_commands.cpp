// The editing commands and the script names they report.
#include "editor/core/editing_commands.h"

namespace vx::core {

// Finishes a selection still being extended from the keyboard: its end is brought up to date
// before the flag goes, so that the command after it works on the final range. A selection already
// finished reports nothing.
void EditCommands::end_sel_if_making() {
    if (ed_.selection().exists && ed_.selection().keyboard) {
        ed_.update_selection();
        ed_.selection().keyboard = false;
        report(rec_, rec::EndSel);
    }
}

bool EditCommands::undo() {
    bool ok = ed_.undo();
    if (ok) report(rec_, rec::Undo);
    return ok;
}

bool EditCommands::redo() {
    bool ok = ed_.redo();
    if (ok) report(rec_, rec::Redo);
    return ok;
}

bool EditCommands::cut() {
    if (!ed_.selection().exists) {
        // Recorded, unlike the old recorder, so the macro cuts the line too.
        const bool ok = ed_.cut_line();
        if (ok) report(rec_, rec::CutLine);
        return ok;
    }
    // The macro line for the end of the selection has to precede the one for the cut.
    end_sel_if_making();
    bool ok = ed_.cut();
    if (ok) report(rec_, rec::Cut);
    return ok;
}

bool EditCommands::copy() {
    if (!ed_.selection().exists) {
        bool ok = ed_.copy_line();
        if (ok) report(rec_, rec::CopyLine);
        return ok;
    }
    if (ed_.selection().keyboard) {
        ed_.update_selection();
        ed_.selection().keyboard = false;
    }
    // Reported for a finished selection as well, unlike in cut, which reports it only while one is
    // being made.
    report(rec_, rec::EndSel);
    bool ok = ed_.copy();
    if (ok) report(rec_, rec::Copy);
    // The selection is cleared even when the copy failed.
    ed_.clear_selection();
    return ok;
}

bool EditCommands::paste() {
    end_sel_if_making();
    bool ok = ed_.paste();
    if (ok) report(rec_, rec::Paste);
    return ok;
}

bool EditCommands::clear() {
    end_sel_if_making();
    bool ok = ed_.delete_char();
    if (ok) report(rec_, rec::Delete);
    return ok;
}

bool EditCommands::tab() {
    bool ok = ed_.tab();
    if (ok) report(rec_, rec::Tab);
    return ok;
}

bool EditCommands::back_tab() {
    bool ok = ed_.back_tab();
    if (ok) report(rec_, rec::BackTab);
    return ok;
}

void EditCommands::select_all() {
    ed_.select_all();
    report(rec_, rec::SelectAll);
}

void EditCommands::toggle_insert() {
    EditView& v = ed_.view();
    v.set_insert_mode(!v.insert_mode());
    // The option follows the view's mode, so new views start in the same one.
    opt_.insert = v.insert_mode();
    report(rec_, rec::ToggleIns);
}

bool EditCommands::backspace() {
    // Asked before the edit, which may use up the selection. The backspace itself is reported
    // whatever its result.
    if (ed_.selection().exists) report(rec_, rec::EndSel);
    bool ok = ed_.backspace();
    report(rec_, rec::Backspace);
    return ok;
}

void EditCommands::start_selection() {
    // An older highlighted selection is dropped and its end reported before a new one begins at
    // the cursor.
    if (ed_.selection().highlighted) {
        ed_.clear_selection();
        report(rec_, rec::EndSel);
    }
    ed_.begin_selection();
    ed_.selection().keyboard = true;
    report(rec_, rec::StartSel);
}

void EditCommands::end_selection() {
    Selection& s = ed_.selection();
    if (s.keyboard) {
        ed_.update_selection();
        s.exists = s.highlighted = true;
        s.keyboard = false;
    }
    report(rec_, rec::EndSel);
}

void EditCommands::clear_selection() {
    if (ed_.selection().highlighted) ed_.clear_selection();
    report(rec_, rec::ClearSel);
}

bool EditCommands::character(unsigned char c) {
    return character(std::string_view(reinterpret_cast<const char*>(&c), 1));
}

bool EditCommands::character(std::string_view ch) {
    if (ch.empty()) return false;
    // Unsigned, so that bytes from 128 up, such as the lead byte of a UTF-8 character, are not
    // taken for controls below 32.
    const auto c = static_cast<unsigned char>(ch[0]);
    if (c != '\r' && c != '\n' && c < 32) return false; // Esc and other controls
    if (ed_.selection().exists) {
        // Typing "x" over a selection reports the end of the selection, the cut and then the
        // string "x"; Enter reports a new line in place of the string.
        report(rec_, rec::EndSel);
        report(rec_, rec::Cut);
    }
    if (c == '\r' || c == '\n') {
        if (ed_.selection().exists) {
            // The flag is up only around this delete and must be lowered again, as it also chooses
            // the messages in copy.
            ed_.selection().cut_mode = true;
            ed_.delete_selection();
            ed_.selection().cut_mode = false;
        }
        ed_.clear_selection();
        return new_line();
    }
    report(rec_, rec::InsString, {ch});
    return ed_.insert_char(ch, true);
}

bool EditCommands::new_line() {
    bool ok = ed_.new_line();
    report(rec_, rec::NewLine);
    return ok;
}

bool EditCommands::insert_string(std::string_view s) {
    // The string is reported even when the insertion fails, as new_line does too.
    bool ok = ed_.insert_string(s);
    report(rec_, rec::InsString, {s});
    return ok;
}

} // namespace vx::core
