// The settings store: every key of the [Vorelix] section of VORELIX.INI, read at start-up
// and written back by the exit, Preferences and Page Setup writers.
#pragma once

#include "editor/core/file_filters.h"
#include "editor/core/tab_expander.h"
#include "editor/search/search_state.h"

#include <array>
#include <clocale>
#include <cstddef>
#include <functional>
#include <langinfo.h>
#include <string>
#include <vector>

namespace vx {

// Buffer sizes of the text keys: a value keeps at most size - 1 characters.
namespace setting_size {
inline constexpr std::size_t kToolbar = 127;  // TOOLBAR, DOCK
inline constexpr std::size_t kLanguage = 260; // LANGUAGE
inline constexpr std::size_t kAccelerators = 255;
inline constexpr std::size_t kInword = 256;
inline constexpr std::size_t kPath = 260; // LASTFILE, PROJECT, OUTPUT
inline constexpr std::size_t kBkDrive = 3;
inline constexpr std::size_t kBkDir = 256;       // BKDIR, BKEXT
inline constexpr std::size_t kFilters = 8192;    // PROFILTERS: Linux filter lists are long
inline constexpr std::size_t kFontFace = 127;    // SCREENFONT, PRINTFONT
inline constexpr std::size_t kCurrentFind = 159; // FIND, REPLACE
inline constexpr std::size_t kHistorySlot = 160; // SEARCH%d, REPLACE%d
inline constexpr std::size_t kPrinter = 159;     // PRINTER, DRIVER, PORT
inline constexpr std::size_t kHeader = 128;      // HEADER, FOOTER
} // namespace setting_size

using search::kHistorySlots; // slot 1 is the current text

// Line ends of new documents (LINEEND): 0 CR LF, 1 LF CR, 2 LF, 3 CR.
inline constexpr int kLineEndLf = 2;

// Every key of [Vorelix], with its default. Flags read true for any value but 0 and are
// written as 0 or 1; integers are kept as read unless noted.
// 65001 (UTF-8) when the locale's character codeset is UTF-8, else 0 (ANSI).
inline int default_charset() {
    // The codeset of the locale the user runs in (LC_ALL, LC_CTYPE, LANG).
    const char* was = std::setlocale(LC_CTYPE, nullptr);
    const std::string before = was ? was : "C";
    std::setlocale(LC_CTYPE, "");
    const char* codeset = nl_langinfo(CODESET);
    const std::string cs = codeset ? codeset : "";
    std::setlocale(LC_CTYPE, before.c_str());
    return cs == "UTF-8" || cs == "utf8" ? 65001 : 0; // CHARSET's UTF-8 and ANSI values
}

struct Settings {
    // Frame placement. WIDTH 0 means no placement was saved.
    int x = 0, y = 0, width = 0, height = 0;
    int max = 0; // 1: show the frame maximized at start
    bool zoom = true;
    bool control_bar = true; // the toolbar is shown
    bool status_bar = true;
    std::string toolbar; // floating toolbar rectangle "%d,%d,%d,%d"
    std::string dock;    // "TOP", "BOTTOM", "LEFT" or "RIGHT"
    bool sound = false;
    std::string language; // empty: the system's language; "english": built-in texts
    bool multiple_inst = false;
    std::string accelerators; // key file to load; default VORELIX.KEY in the data directory
    std::string inword;       // extra word characters
    std::string last_file;
    bool reopen = true;
    bool reopen_all = true;    // REOPENALL: every file open at exit opens again at the next start
    bool tabbed = true;        // TABBED: the document windows as tabs in the frame
    int line_end = kLineEndLf; // LF here; the other conventions stay selectable
    bool autosave = true;
    int autotime = 5; // minutes
    bool lock_files = false;
    std::string bk_drive, bk_dir, bk_ext = ".BAK";
    std::vector<FileFilter> filters; // PROFILTERS; never empty after read_settings
    std::string project = "DEFAULT.VPJ";
    std::string output; // captured tool output; default EDOUT in the data directory
    int tab_size = core::kDefaultTabSize; // 1-12; other values read from the file become 8
    bool word_wrap = false;
    bool auto_indent = true;
    bool insert = true;
    bool hscroll = true;
    std::string screen_font;
    int screen_size = 10;
    // CHARSET: 0 ANSI (Windows-1252), 255 OEM (437), 65001 UTF-8; its default is UTF-8 when
    // the locale's codeset is, else ANSI. Each document keeps the set it was opened with.
    int charset = default_charset();
    bool tabs = false; // TABS: the Tab key inserts a tab character
    int weight = 400;
    bool italics = false;
    bool match_case = true; // CASE
    bool regular = true;
    bool backwards = false;
    bool confirm = true;
    bool change_all = false;
    // The current search and replacement texts (FIND, REPLACE) and the two histories; slot 0
    // is history entry 1, a copy of the current text when read.
    std::string find, replace;
    std::array<std::string, kHistorySlots> search_history, replace_history;
    std::string printer, driver, port;
    std::string header = "%f - %d";
    std::string footer = "Page %p";
    int top = 720, bottom = 720, left = 720, right = 720; // margins in 1/1440 inch
    std::string print_font = "Courier";
    int size = 10;
    bool bold = false, italic = false, underline = false;
    bool two_up = false;

    bool operator==(const Settings&) const = default;
};

// The section name: the program's name, text 218.
std::string settings_section();

// Reads every key from the settings file; a missing file or key gives the default.
Settings read_settings(const std::string& ini_path, const std::string& data_dir);

// MULTIPLEINST alone, read before the single-instance check.
bool read_multiple_inst(const std::string& ini_path);

// LANGUAGE alone, read whenever the language is chosen.
std::string read_language(const std::string& ini_path);

// The frame as the exit writer finds it.
struct FrameState {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool minimized = false;
    bool maximized = false;
};

// Steps the exit writer runs first, supplied by their owners: the toolbar writes TOOLBAR and
// DOCK itself, the project its own file. An empty function is skipped.
struct ExitHooks {
    std::function<void()> save_toolbar;
    std::function<void()> save_project;
};

// The exit writer: the hooks, then LASTFILE; X, Y, WIDTH, HEIGHT (only for a frame that is
// neither minimized nor maximized); MAX; PROJECT; CASE, REGULAR, BACKWARDS, CONFIRM,
// CHANGEALL; WORDWRAP, AUTOINDENT, INSERT; FIND and the non-empty SEARCH2-12; REPLACE and the
// non-empty REPLACE2-12; PRINTER, DRIVER, PORT; CONTROLBAR, STATUSBAR; PROFILTERS. An empty
// history slot leaves its line in the file as it is. Every key is tried; false when any
// write failed (those keys keep their old lines).
bool write_exit_settings(const std::string& ini_path, const Settings& s, const FrameState& frame,
                         const ExitHooks& hooks = {});

// What the Preferences dialog decided beside the values themselves.
struct PreferencesWrite {
    bool language_available = false; // LANGUAGE is written only then
    bool autosave_changed = false;   // AUTOSAVE is written only then
    bool hscroll_changed = false;    // HSCROLL is written only then
    bool keys_changed = false;       // ACCELERATORS is written only then
    bool reopen_all_changed = false; // REOPENALL is written only then
};

// LANGUAGE, TABS, AUTOSAVE, AUTOTIME (when autosave is on), HSCROLL, SOUND, SCREENSIZE, SCREENFONT,
// CHARSET, WEIGHT, ITALICS, TABSIZE, ZOOM, REOPEN, REOPENALL when it changed, BKDRIVE, BKDIR,
// BKEXT, LINEEND, and ACCELERATORS when the key table was switched.
bool write_preferences(const std::string& ini_path, const Settings& s, const PreferencesWrite& w);

// SCREENSIZE alone: the screen font's size changed from a key or the mouse wheel.
bool write_screen_size(const std::string& ini_path, const Settings& s);

// HEADER, FOOTER, PRINTFONT, SIZE, TOP, BOTTOM, LEFT, RIGHT, TWOUP, BOLD, ITALIC, UNDERLINE.
bool write_page_setup(const std::string& ini_path, const Settings& s);

// The screen font description built from the screen-font keys.
struct ScreenFontSpec {
    int height = 0; // negative: character height in pixels
    int weight = 400;
    bool italic = false;
    int charset = 0;
    std::string face; // empty: any fixed-pitch font
};

// Height is -(SCREENSIZE x vertical pixels per inch / 72), rounded half away from zero.
ScreenFontSpec screen_font_spec(const Settings& s, int pixels_per_inch);

} // namespace vx
