/*
 * Converts between the three backup settings and the single path the dialog shows, and carries the
 * dialog's choices into the settings. apply_preferences compares some choices with the old values
 * before overwriting them, so its outcome tells the caller what needs writing or toggling. It
 * passes the backup text to set_backup_field and the interval text to autosave_minutes.
 */
#include "editor/app/preferences.h"

#include <cctype>

namespace vx {
namespace {

constexpr int kDefaultAutotime = 5;
constexpr int kMaxAutotime = 60;

} // namespace

std::string backup_field(const Settings& s) {
    if (s.bk_drive.empty() && s.bk_dir.empty() && s.bk_ext.empty()) return {};
    std::string name;
    // A pattern of its own is shown unchanged, and ".%e" is shown as plain "%n%e". With directory
    // "/bak" and extension ".BAK" the result is "/bak/%n%e.BAK".
    if (s.bk_ext.find("%n") != std::string::npos)
        name = s.bk_ext;
    else if (s.bk_ext == ".%e")
        name = "%n%e";
    else
        name = "%n%e" + s.bk_ext;
    std::string dir = s.bk_drive + s.bk_dir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + name;
}

// The whole directory goes into bk_dir and bk_drive stays empty, which reads back the same because
// backup_field joins the two.
void set_backup_field(Settings& s, const std::string& field) {
    s.bk_drive.clear();
    s.bk_dir.clear();
    s.bk_ext.clear();
    if (field.empty()) return;
    const std::size_t slash = field.rfind('/');
    if (slash != std::string::npos) s.bk_dir = field.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? field : field.substr(slash + 1);
    if (name.starts_with("%n%e")) {
        s.bk_ext = name.substr(4);
    } else if (name.find("%n") != std::string::npos) {
        s.bk_ext = name;
    } else {
        // "old.sav" leaves ".sav". A name whose only dot comes first, such as ".sav", or one
        // without a dot leaves bk_ext empty.
        const std::size_t dot = name.rfind('.');
        if (dot != std::string::npos && dot != 0) s.bk_ext = name.substr(dot);
    }
    if (s.bk_ext.size() > setting_size::kBkDir - 1) s.bk_ext.resize(setting_size::kBkDir - 1);
    if (s.bk_dir.size() > setting_size::kBkDir - 1) s.bk_dir.resize(setting_size::kBkDir - 1);
}

int autosave_minutes(const std::string& field) {
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t'))
        ++i;
    long long n = 0;
    bool digits = false;
    for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i) {
        digits = true;
        n = n * 10 + (field[i] - '0');
        // Leaving at the first value above 60 also keeps a long row of digits from overflowing n.
        // Text after the digits is ignored, so "15 min" gives 15.
        if (n > kMaxAutotime) return kDefaultAutotime;
    }
    if (!digits || n == 0) return kDefaultAutotime;
    return static_cast<int>(n);
}

PreferencesOutcome apply_preferences(Settings& s, const PreferencesChoice& c) {
    PreferencesOutcome out;
    if (!c.language.empty() && c.language_available) {
        s.language = c.language;
        out.write.language_available = true;
    }
    s.tabs = c.tabs;
    s.zoom = c.zoom;
    s.reopen = c.reopen;
    if (c.reopen_all != s.reopen_all) {
        s.reopen_all = c.reopen_all;
        out.write.reopen_all_changed = true;
    }
    s.sound = c.sound;
    if (c.tab_size) s.tab_size = *c.tab_size;
    if (c.autosave != s.autosave) {
        s.autosave = c.autosave;
        out.write.autosave_changed = true;
    }
    // Tests the flag just stored; with autosave off, the old interval is kept whatever the field
    // holds.
    if (s.autosave) s.autotime = autosave_minutes(c.autotime);
    if (c.status_bar != s.status_bar) {
        s.status_bar = c.status_bar;
        out.status_bar_toggled = true;
    }
    if (c.hscroll != s.hscroll) {
        s.hscroll = c.hscroll;
        out.write.hscroll_changed = true;
    }
    // Only reported: s.control_bar keeps its old value here.
    out.control_bar_toggled = c.control_bar != s.control_bar;
    set_backup_field(s, c.backup);
    s.line_end = c.line_end;
    s.charset = c.charset;
    if (!c.accelerators.empty() && c.accelerators != s.accelerators) {
        s.accelerators = c.accelerators;
        out.write.keys_changed = true;
    }
    return out;
}

} // namespace vx
