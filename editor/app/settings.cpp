/*
 * Moves the editor's settings between the settings file and the Settings structure. Reading loads
 * the file once and takes each value from it or from a default, with limits on text length and
 * number range. Writing is split by occasion (exit, preferences, screen size, page setup): each
 * function collects its own keys and hands them over in a single write. Readers and writers take
 * the section name from the same function, so they meet in the same place. The last function turns
 * the stored font settings into a font request.
 */
#include "editor/app/settings.h"

#include "editor/resources/text_numbers.h"
#include "editor/resources/texts.h"
#include "platform/paths/paths.h"
#include "platform/profile/profile.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vx {
namespace {

// parse_int saturates at the int range; values at its ends were not what the file said.
constexpr long long kNumberLimit = 2147483646;
// A window's place and size on any screen there is.
constexpr long long kMaxCoordinate = 100000;

// The settings file read once into memory; every lookup follows the profile reader's rules
// (keys without regard to case, first match, blanks trimmed).
class Reader {
  public:
    // A file that cannot be opened leaves the text empty, so lookups then end in their defaults
    // and no error is reported.
    explicit Reader(const std::string& path) : section_(settings_section()) {
        std::ifstream in(path, std::ios::binary);
        if (in) text_.body.assign(std::istreambuf_iterator<char>(in), {});
    }

    // A stored value is cut to size - 1 characters; a default is taken whole (a long data
    // directory must not give a cut, wrong path).
    std::string text(std::string_view key, std::string_view def, std::size_t size) const {
        std::string v;
        if (!text_.find(section_, key, v)) return std::string(def);
        // Without this test, size - 1 would wrap round to a huge number and nothing would be cut.
        if (size == 0) return {};
        // One character less than the size is kept: with size 4, "abcdef" becomes "abc".
        if (v.size() > size - 1) v.resize(size - 1);
        return v;
    }
    // A number outside [lo, hi], or too large for an int, takes the default instead of a
    // wrapped or saturated value that would then be written back.
    int integer(std::string_view key, int def, long long lo = -kNumberLimit,
                long long hi = kNumberLimit) const {
        std::string v;
        if (!text_.find(section_, key, v)) return def;
        const int n = profile::parse_int(v);
        // Accepts at most ±2147483646, so a number that parse_int saturated to 2147483647 falls
        // back to the default. The caller's lo and hi can only narrow this.
        if (n <= -kNumberLimit - 1 || n >= kNumberLimit + 1 || n < lo || n > hi) return def;
        return n;
    }
    // A number other than 0 counts as true, so 2 reads as true; one outside the integer limits
    // gives the default.
    bool flag(std::string_view key, bool def) const { return integer(key, def ? 1 : 0) != 0; }

  private:
    std::string section_;
    profile::Text text_;
};

// Joins base and number, as in "SEARCH2". Numbers start at 2 because the first slot is kept under
// FIND or REPLACE.
std::string history_key(std::string_view base, std::size_t n) {
    return std::string(base) + std::to_string(n);
}

// Writes keys in the order asked, remembering whether every write succeeded.
// Collects the keys of one write; `write` puts them into the file at once.
class Writer {
  public:
    explicit Writer(const std::string& path) : path_(path) {}
    // Copies key and value, so temporary strings such as those from history_key() may be passed.
    // Nothing reaches the file until write() is called.
    void text(std::string_view key, std::string_view value) {
        entries_.emplace_back(std::string(key), std::string(value));
    }
    void integer(std::string_view key, int value) { text(key, std::to_string(value)); }
    void flag(std::string_view key, bool value) { integer(key, value ? 1 : 0); }
    // With nothing collected this succeeds without a call to the profile writer.
    bool write() const {
        return entries_.empty() || profile::write_strings(path_, settings_section(), entries_);
    }

  private:
    // Held by reference: the path string must outlive the Writer, as the callers' parameters do.
    const std::string& path_;
    std::vector<std::pair<std::string, std::string>> entries_;
};

} // namespace

std::string settings_section() {
    return std::string(builtin_text(txt::AppName));
}

Settings read_settings(const std::string& ini_path, const std::string& data_dir) {
    namespace sz = setting_size;
    const Reader r(ini_path);
    Settings s;
    // The field's own initial value is passed as the default, so a missing or out-of-range number
    // leaves it unchanged. X and Y may be negative, but a size may not: -1200 is kept for X and
    // rejected for WIDTH.
    s.x = r.integer("X", s.x, -kMaxCoordinate, kMaxCoordinate);
    s.y = r.integer("Y", s.y, -kMaxCoordinate, kMaxCoordinate);
    s.width = r.integer("WIDTH", s.width, 0, kMaxCoordinate);
    s.height = r.integer("HEIGHT", s.height, 0, kMaxCoordinate);
    s.max = r.integer("MAX", s.max);
    s.zoom = r.flag("ZOOM", s.zoom);
    s.control_bar = r.flag("CONTROLBAR", s.control_bar);
    s.status_bar = r.flag("STATUSBAR", s.status_bar);
    s.toolbar = r.text("TOOLBAR", "", sz::kToolbar);
    s.dock = r.text("DOCK", "", sz::kToolbar);
    s.sound = r.flag("SOUND", s.sound);
    s.language = r.text("LANGUAGE", "", sz::kLanguage);
    s.multiple_inst = r.flag("MULTIPLEINST", s.multiple_inst);
    s.accelerators =
        r.text("ACCELERATORS", paths::join(data_dir, "VORELIX.KEY"), sz::kAccelerators);
    s.inword = r.text("INWORD", "", sz::kInword);
    s.last_file = r.text("LASTFILE", "", sz::kPath);
    s.reopen = r.flag("REOPEN", s.reopen);
    s.reopen_all = r.flag("REOPENALL", s.reopen_all);
    s.tabbed = r.flag("TABBED", s.tabbed);
    s.line_end = r.integer("LINEEND", s.line_end);
    s.autosave = r.flag("AUTOSAVE", s.autosave);
    s.autotime = r.integer("AUTOTIME", s.autotime);
    s.lock_files = r.flag("LOCKFILES", s.lock_files);
    s.bk_drive = r.text("BKDRIVE", "", sz::kBkDrive);
    s.bk_dir = r.text("BKDIR", "", sz::kBkDir);
    s.bk_ext = r.text("BKEXT", s.bk_ext, sz::kBkDir);

    // An empty or malformed list would leave the dialogs without filters: take the default.
    auto filters = parse_filter_text(r.text("PROFILTERS", "", sz::kFilters));
    // Once defaults have been taken here, the exit writer stores them under PROFILTERS, replacing
    // the list that could not be used.
    s.filters = filters ? std::move(*filters) : default_filters();

    s.project = r.text("PROJECT", s.project, sz::kPath);
    s.output = r.text("OUTPUT", paths::join(data_dir, "EDOUT"), sz::kPath);
    s.tab_size = r.integer("TABSIZE", s.tab_size);
    // The number may have passed the integer check and still be no usable tab width, so it goes
    // through sane_tab_size() before anything sees it.
    s.tab_size = core::sane_tab_size(s.tab_size);
    s.word_wrap = r.flag("WORDWRAP", s.word_wrap);
    s.auto_indent = r.flag("AUTOINDENT", s.auto_indent);
    s.insert = r.flag("INSERT", s.insert);
    s.hscroll = r.flag("HSCROLL", s.hscroll);
    s.screen_font = r.text("SCREENFONT", "", sz::kFontFace);
    s.screen_size = r.integer("SCREENSIZE", s.screen_size);
    s.charset = r.integer("CHARSET", s.charset);
    s.tabs = r.flag("TABS", s.tabs);
    s.weight = r.integer("WEIGHT", s.weight);
    s.italics = r.flag("ITALICS", s.italics);
    s.match_case = r.flag("CASE", s.match_case);
    s.regular = r.flag("REGULAR", s.regular);
    s.backwards = r.flag("BACKWARDS", s.backwards);
    s.confirm = r.flag("CONFIRM", s.confirm);
    s.change_all = r.flag("CHANGEALL", s.change_all);

    s.find = r.text("FIND", "", sz::kCurrentFind);
    // Slot 0 repeats the current text, which has its own key and its own length limit.
    s.search_history[0] = s.find;
    s.replace = r.text("REPLACE", "", sz::kCurrentFind);
    s.replace_history[0] = s.replace;
    // n is the number in the key and the array index is one less: SEARCH2 fills search_history[1].
    // The loop includes kHistorySlots itself, which is the last slot.
    for (std::size_t n = 2; n <= kHistorySlots; ++n) {
        s.search_history[n - 1] = r.text(history_key("SEARCH", n), "", sz::kHistorySlot);
        s.replace_history[n - 1] = r.text(history_key("REPLACE", n), "", sz::kHistorySlot);
    }

    s.printer = r.text("PRINTER", "", sz::kPrinter);
    s.driver = r.text("DRIVER", "", sz::kPrinter);
    s.port = r.text("PORT", "", sz::kPrinter);
    s.header = r.text("HEADER", s.header, sz::kHeader);
    s.footer = r.text("FOOTER", s.footer, sz::kHeader);
    s.top = r.integer("TOP", s.top);
    s.bottom = r.integer("BOTTOM", s.bottom);
    s.left = r.integer("LEFT", s.left);
    s.right = r.integer("RIGHT", s.right);
    s.print_font = r.text("PRINTFONT", s.print_font, sz::kFontFace);
    s.size = r.integer("SIZE", s.size);
    s.bold = r.flag("BOLD", s.bold);
    s.italic = r.flag("ITALIC", s.italic);
    s.underline = r.flag("UNDERLINE", s.underline);
    s.two_up = r.flag("TWOUP", s.two_up);
    return s;
}

// Looks up this one key without building a whole Settings; a missing key means false.
bool read_multiple_inst(const std::string& ini_path) {
    return profile::read_int(ini_path, settings_section(), "MULTIPLEINST", 0) != 0;
}

std::string read_language(const std::string& ini_path) {
    return profile::read_string(ini_path, settings_section(), "LANGUAGE", "",
                                setting_size::kLanguage);
}

// Stores what a session changes outside the preferences and page setup dialogs. The result covers
// only the keys collected here; what the hooks did does not enter into it.
bool write_exit_settings(const std::string& ini_path, const Settings& s, const FrameState& frame,
                         const ExitHooks& hooks) {
    // Both hooks are optional and run before the Writer collects its keys.
    if (hooks.save_toolbar) hooks.save_toolbar();
    if (hooks.save_project) hooks.save_project();

    Writer w(ini_path);
    w.text("LASTFILE", s.last_file);
    // Only a normal frame's rectangle is kept, so the last normal placement survives.
    if (!frame.minimized && !frame.maximized) {
        // The file holds a position and a size, not two corners: left 100 and right 900 are stored
        // as X 100 and WIDTH 800.
        w.integer("X", frame.left);
        w.integer("Y", frame.top);
        w.integer("WIDTH", frame.right - frame.left);
        w.integer("HEIGHT", frame.bottom - frame.top);
    }
    // Stands outside the test above: a maximised frame records MAX as 1 but sends no rectangle.
    w.integer("MAX", frame.maximized ? 1 : 0);
    w.text("PROJECT", s.project);
    w.flag("CASE", s.match_case);
    w.flag("REGULAR", s.regular);
    w.flag("BACKWARDS", s.backwards);
    w.flag("CONFIRM", s.confirm);
    w.flag("CHANGEALL", s.change_all);
    w.flag("WORDWRAP", s.word_wrap);
    w.flag("AUTOINDENT", s.auto_indent);
    w.flag("INSERT", s.insert);
    // Taken from s.find, not from search_history[0], so s.find must hold the current text by now.
    // The loop below starts at 2 for that reason and sends no key for an empty slot.
    w.text("FIND", s.find);
    for (std::size_t n = 2; n <= kHistorySlots; ++n)
        if (!s.search_history[n - 1].empty())
            w.text(history_key("SEARCH", n), s.search_history[n - 1]);
    w.text("REPLACE", s.replace);
    for (std::size_t n = 2; n <= kHistorySlots; ++n)
        if (!s.replace_history[n - 1].empty())
            w.text(history_key("REPLACE", n), s.replace_history[n - 1]);
    w.text("PRINTER", s.printer);
    w.text("DRIVER", s.driver);
    w.text("PORT", s.port);
    w.flag("CONTROLBAR", s.control_bar);
    w.flag("STATUSBAR", s.status_bar);
    w.text("PROFILTERS", format_filter_text(s.filters));
    return w.write();
}

// Keys under a PreferencesWrite flag are sent only when that flag is set; the rest go out on each
// call.
bool write_preferences(const std::string& ini_path, const Settings& s, const PreferencesWrite& p) {
    Writer w(ini_path);
    if (p.language_available) w.text("LANGUAGE", s.language);
    w.flag("TABS", s.tabs);
    if (p.autosave_changed) w.flag("AUTOSAVE", s.autosave);
    // Depends on the setting itself and not on a change flag: while autosave is off, the interval
    // is not written.
    if (s.autosave) w.integer("AUTOTIME", s.autotime);
    if (p.hscroll_changed) w.flag("HSCROLL", s.hscroll);
    w.flag("SOUND", s.sound);
    w.integer("SCREENSIZE", s.screen_size);
    w.text("SCREENFONT", s.screen_font);
    w.integer("CHARSET", s.charset);
    w.integer("WEIGHT", s.weight);
    w.flag("ITALICS", s.italics);
    w.integer("TABSIZE", s.tab_size);
    w.flag("ZOOM", s.zoom);
    w.flag("REOPEN", s.reopen);
    if (p.reopen_all_changed) w.flag("REOPENALL", s.reopen_all);
    w.text("BKDRIVE", s.bk_drive);
    w.text("BKDIR", s.bk_dir);
    w.text("BKEXT", s.bk_ext);
    w.integer("LINEEND", s.line_end);
    if (p.keys_changed) w.text("ACCELERATORS", s.accelerators);
    return w.write();
}

// Sends the size alone, so other preferences changed in memory are not stored along with it.
bool write_screen_size(const std::string& ini_path, const Settings& s) {
    Writer w(ini_path);
    w.integer("SCREENSIZE", s.screen_size);
    return w.write();
}

bool write_page_setup(const std::string& ini_path, const Settings& s) {
    Writer w(ini_path);
    w.text("HEADER", s.header);
    w.text("FOOTER", s.footer);
    w.text("PRINTFONT", s.print_font);
    w.integer("SIZE", s.size);
    w.integer("TOP", s.top);
    w.integer("BOTTOM", s.bottom);
    w.integer("LEFT", s.left);
    w.integer("RIGHT", s.right);
    w.flag("TWOUP", s.two_up);
    w.flag("BOLD", s.bold);
    w.flag("ITALIC", s.italic);
    w.flag("UNDERLINE", s.underline);
    return w.write();
}

ScreenFontSpec screen_font_spec(const Settings& s, int pixels_per_inch) {
    // Widened before multiplying, so a large stored size cannot overflow int.
    long long product = static_cast<long long>(s.screen_size) * pixels_per_inch;
    // Converts points (72 to the inch) to the nearest pixel. Adding or subtracting 36, half the
    // divisor, makes the truncating division round: 11 points at 96 pixels per inch is 1056, then
    // 1092 / 72 = 15, while 10 points gives 996 / 72 = 13.
    long long rounded = (product >= 0 ? product + 36 : product - 36) / 72;
    ScreenFontSpec f;
    // The sign is turned round, so a positive size gives a negative height: 11 points at 96
    // becomes -15.
    f.height = static_cast<int>(-rounded);
    f.weight = s.weight;
    f.italic = s.italics;
    f.charset = s.charset;
    f.face = s.screen_font;
    return f;
}

} // namespace vx
