// The Preferences dialog's rules apart from its widgets: the backup specification as one
// path, and the autosave interval as OK reads it.
#include "editor/app/preferences.h"

#include <gtest/gtest.h>

namespace {

using vx::Settings;

TEST(BackupField, ShowsAndSplitsTheWholeNameRule) {
    struct Case {
        std::string drive, dir, ext; // as stored
        std::string field;           // as shown
    } cases[] = {
        {"", "", ".BAK", "%n%e.BAK"}, // the default: foo.c -> foo.c.BAK
        {"", "/var/bak/", ".OLD", "/var/bak/%n%e.OLD"},
        {"", "/var/bak/", "", "/var/bak/%n%e"}, // the same name in another directory
        {"", "", "%n.OLD", "%n.OLD"},           // a pattern of the base name
        {"", "", "", ""},                       // no backup
    };
    for (const Case& c : cases) {
        Settings s;
        s.bk_drive = c.drive;
        s.bk_dir = c.dir;
        s.bk_ext = c.ext;
        EXPECT_EQ(vx::backup_field(s), c.field) << c.field;
        Settings back;
        vx::set_backup_field(back, c.field);
        EXPECT_EQ(back.bk_dir, c.dir) << c.field;
        EXPECT_EQ(back.bk_ext, c.ext) << c.field;
    }
    Settings s;
    vx::set_backup_field(s, "/bak/name.OLD"); // a file name in place of %n gives its extension
    EXPECT_EQ(s.bk_dir, "/bak/");
    EXPECT_EQ(s.bk_ext, ".OLD");
}

TEST(AutosaveMinutes, OutOfRangeOrNoNumberGivesFive) {
    for (auto [field, minutes] :
         std::initializer_list<std::pair<const char*, int>>{{"12", 12},
                                                            {"60", 60},
                                                            {"0", 5},
                                                            {"61", 5},
                                                            {"90", 5},
                                                            {"x", 5},
                                                            {"", 5},
                                                            {"7 min", 7},
                                                            {"99999999999999", 5}})
        EXPECT_EQ(vx::autosave_minutes(field), minutes) << field;
}

TEST(ApplyPreferences, ToggleFlagsAndConditionalWrites) {
    Settings s;
    s.autosave = false;
    s.autotime = 9;
    s.tab_size = 16;
    vx::PreferencesChoice c;
    c.status_bar = s.status_bar;
    c.hscroll = s.hscroll;
    c.control_bar = s.control_bar;
    c.autotime = "90";
    c.language = "Klingon"; // not available: LANGUAGE stays
    vx::PreferencesOutcome out = vx::apply_preferences(s, c);
    EXPECT_EQ(s.tab_size, 16) << "no tab size chosen keeps TABSIZE";
    EXPECT_EQ(s.autotime, 9) << "the interval is not read while autosave is off";
    EXPECT_FALSE(out.write.autosave_changed || out.write.hscroll_changed ||
                 out.write.language_available || out.status_bar_toggled || out.control_bar_toggled);
    EXPECT_EQ(s.language, "");

    c.autosave = true;
    c.tab_size = 4;
    c.control_bar = !s.control_bar;
    out = vx::apply_preferences(s, c);
    EXPECT_TRUE(out.write.autosave_changed);
    EXPECT_EQ(s.autotime, 5);
    EXPECT_EQ(s.tab_size, 4);
    EXPECT_TRUE(out.control_bar_toggled);
    EXPECT_EQ(s.control_bar, !c.control_bar) << "the toolbar's own command toggles it";
}

} // namespace
