// What the Preferences dialog does with its controls, apart from the widgets: the backup
// specification as one path, and OK's effect on the settings.
#pragma once

#include "editor/app/settings.h"

#include <optional>
#include <string>

namespace vx {

// The backup specification as the dialog shows it: the directory (BKDRIVE, BKDIR) and a
// name pattern in which %n is the file's base name and %e its extension. The whole name and
// BKEXT ".BAK" show as "%n%e.BAK"; a BKEXT holding %n shows as it is. "" when BKDRIVE, BKDIR
// and BKEXT are all empty.
std::string backup_field(const Settings& s);

// The field split back into BKDRIVE, BKDIR (with its closing '/') and BKEXT; an empty field
// empties all three. A name part "%n%e<rest>" keeps the whole name (BKEXT <rest>), another
// part holding %n is a pattern kept as BKEXT, and any other name part is dropped for its
// extension.
void set_backup_field(Settings& s, const std::string& field);

// The dialog's controls as OK finds them.
struct PreferencesChoice {
    std::string language; // the selected language entry ("" when none)
    bool language_available = false;
    bool tabs = false;
    bool zoom = false, reopen = false, sound = false;
    bool reopen_all = true;
    std::optional<int> tab_size; // 1-12; none keeps TABSIZE
    bool autosave = false;
    std::string autotime; // the interval field's text
    bool status_bar = false, hscroll = false, control_bar = false;
    std::string backup;
    int line_end = 0;
    int charset = 0;
    std::string accelerators; // the key file chosen; "" keeps ACCELERATORS
};

// What OK changed beside the settings, for the frame to act on.
struct PreferencesOutcome {
    PreferencesWrite write;
    bool status_bar_toggled = false;
    bool control_bar_toggled = false;
};

// OK's steps on the settings: the language only when available, TABS, the flags, the tab
// size, autosave and its interval (0, no number or above 60 gives 5), the status bar,
// HSCROLL, the toolbar (left for the frame to toggle), the backup and the line end.
PreferencesOutcome apply_preferences(Settings& s, const PreferencesChoice& c);

// The interval field read as OK reads it.
int autosave_minutes(const std::string& field);

} // namespace vx
