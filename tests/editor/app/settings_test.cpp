// Reading VORELIX.INI at start-up and the three writers: keys, order, sizes and mends.
#include "editor/app/settings.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

using vx::Settings;

// Checks the settings reader and the exit, preferences and page setup writers against a real INI
// file in a temporary directory. put() sets up the file, read_settings() turns it into a Settings
// that is compared with defaults() plus the expected changes, and lines() shows the raw text where
// key order matters. The writers update a file rather than replace it, so what a test left there
// earlier affects later results; tests that need a clean start call put() again or delete the
// file. Two tests outside the fixture cover the locale's character set and the rounding of the
// screen font height.
class SettingsFile : public ::testing::Test {
  protected:
    vx::testing::TempDir tmp{"vx_settings"};
    std::string dir, ini, data = "/opt/vorelix";
    void SetUp() override {
        dir = tmp.path();
        ini = dir + "/VORELIX.INI";
    }
    // Opening without append mode truncates, so each call replaces the whole file. The temporary
    // stream is closed at the end of the statement, before anything reads the file back.
    void put(const std::string& body) { std::ofstream(ini, std::ios::binary) << body; }
    std::vector<std::string> lines() const {
        std::ifstream in(ini);
        std::vector<std::string> out;
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    // The defaults as documented, with the two that depend on the data directory (and
    // CHARSET, which follows the locale).
    Settings defaults() const {
        Settings s;
        s.accelerators = data + "/VORELIX.KEY";
        s.output = data + "/EDOUT";
        s.filters = vx::default_filters();
        return s;
    }
};

TEST_F(SettingsFile, MissingFileOrSectionGivesEveryDefault) {
    Settings want = defaults();
    EXPECT_EQ(want.line_end, vx::kLineEndLf);
    EXPECT_EQ(vx::read_settings(ini, data), want);
    // X and FIND are known keys, but under another section they must not be picked up.
    put("[Other]\nX=5\nFIND=elsewhere\n");
    EXPECT_EQ(vx::read_settings(ini, data), want);
}

TEST_F(SettingsFile, EveryKeyChangedReadsBack) {
    // The section name is in lower case here while the writers produce [Vorelix], so this also
    // needs the lookup to ignore case.
    put("[vorelix]\n"
        "X=-8\nY=-30\nWIDTH=800\nHEIGHT=600\nMAX=1\nZOOM=0\nCONTROLBAR=0\nSTATUSBAR=0\n"
        "TOOLBAR=1,2,3,4\nDOCK=LEFT\nSOUND=1\nLANGUAGE=Deutsch\nMULTIPLEINST=1\n"
        "ACCELERATORS=/home/u/my.key\nINWORD=$@\nLASTFILE=/src/a.c\nREOPEN=0\nLINEEND=0\n"
        "AUTOSAVE=0\nAUTOTIME=15\nLOCKFILES=1\nBKDRIVE=D:\nBKDIR=/bak/\nBKEXT=.OLD\n"
        "PROFILTERS=C|*.c|\nPROJECT=/p/x.vpj\nOUTPUT=/tmp/out\nTABSIZE=4\nWORDWRAP=1\n"
        "AUTOINDENT=0\nINSERT=0\nHSCROLL=0\nSCREENFONT=Terminus\nSCREENSIZE=12\nCHARSET=255\n"
        "WEIGHT=700\nITALICS=1\nCASE=0\nREGULAR=0\nBACKWARDS=1\nCONFIRM=0\nCHANGEALL=1\n"
        "FIND=foo\nSEARCH2=s2\nSEARCH12=s12\nREPLACE=bar\nREPLACE3=r3\n"
        "PRINTER=lp\nDRIVER=cups\nPORT=ipp\nHEADER=%f\nFOOTER=%p\nTOP=1\nBOTTOM=2\nLEFT=3\n"
        "RIGHT=4\nPRINTFONT=Mono\nSIZE=9\nBOLD=1\nITALIC=1\nUNDERLINE=1\nTWOUP=1\n");
    Settings w = defaults();
    w.x = -8, w.y = -30, w.width = 800, w.height = 600, w.max = 1;
    w.zoom = w.control_bar = w.status_bar = false;
    w.toolbar = "1,2,3,4", w.dock = "LEFT", w.sound = true, w.language = "Deutsch";
    w.multiple_inst = true, w.accelerators = "/home/u/my.key", w.inword = "$@";
    w.last_file = "/src/a.c", w.reopen = false, w.line_end = 0, w.autosave = false;
    w.autotime = 15, w.lock_files = true, w.bk_drive = "D:", w.bk_dir = "/bak/";
    w.bk_ext = ".OLD", w.filters = {{"C", "*.c"}}, w.project = "/p/x.vpj", w.output = "/tmp/out";
    w.tab_size = 4, w.word_wrap = true, w.auto_indent = false, w.insert = false;
    w.hscroll = false, w.screen_font = "Terminus", w.screen_size = 12, w.charset = 255;
    w.weight = 700, w.italics = true, w.match_case = false, w.regular = false;
    w.backwards = true, w.confirm = false, w.change_all = true;
    // Slot 0 of each history mirrors the current text and has no key of its own. The numbered keys
    // count from 1, so SEARCH2 lands in index 1, SEARCH12 in index 11 and REPLACE3 in index 2.
    w.find = w.search_history[0] = "foo", w.search_history[1] = "s2";
    w.search_history[11] = "s12", w.replace = w.replace_history[0] = "bar";
    w.replace_history[2] = "r3", w.printer = "lp", w.driver = "cups", w.port = "ipp";
    w.header = "%f", w.footer = "%p", w.top = 1, w.bottom = 2, w.left = 3, w.right = 4;
    w.print_font = "Mono", w.size = 9, w.bold = w.italic = w.underline = w.two_up = true;
    EXPECT_EQ(vx::read_settings(ini, data), w);
    EXPECT_TRUE(vx::read_multiple_inst(ini));
    EXPECT_EQ(vx::read_language(ini), "Deutsch");
}

TEST_F(SettingsFile, NumbersOutOfRangeTakeTheirDefaults) {
    // The eleven-digit values do not fit a 32-bit int. HEIGHT=2147483647 does fit and is still
    // refused, so the accepted range is narrower than the type. A negative WIDTH is refused,
    // whereas a negative X is allowed, as the second half shows.
    put("[Vorelix]\nX=99999999999\nY=-99999999999\nWIDTH=-5\nHEIGHT=2147483647\n"
        "AUTOTIME=99999999999\n");
    Settings got = vx::read_settings(ini, data), want = defaults();
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.autotime, want.autotime);
    put("[Vorelix]\nX=-20\nWIDTH=30000\n"); // in range here; the frame keeps it on screen
    got = vx::read_settings(ini, data);
    EXPECT_EQ(got.x, -20);
    EXPECT_EQ(got.width, 30000);
}

TEST_F(SettingsFile, ValuesLongerThanTheirBufferAreCut) {
    // 400 characters are longer than each text limit checked below, apart from that of the filter
    // list. The limits differ by key: 158 for FIND, 159 for SEARCH2, 259 for LASTFILE, 126 for
    // TOOLBAR and two for BKDRIVE, which cuts C:/x to C:.
    std::string longer(400, 'q');
    put("[Vorelix]\nFIND=" + longer + "\nSEARCH2=" + longer + "\nBKDRIVE=C:/x\nLASTFILE=" + longer +
        "\nTOOLBAR=" + longer + "\nPROFILTERS=" + longer + "|*|\n");
    Settings s = vx::read_settings(ini, data);
    EXPECT_EQ(s.find.size(), 158u);
    // Slot 0 is filled from FIND, so it has that key's limit of 158 and not the 159 of the
    // numbered slots.
    EXPECT_EQ(s.search_history[0].size(), 158u);
    EXPECT_EQ(s.search_history[1].size(), 159u);
    EXPECT_EQ(s.bk_drive, "C:");
    EXPECT_EQ(s.last_file.size(), 259u);
    EXPECT_EQ(s.toolbar.size(), 126u);
    // A filter list is read whole: Linux lists are long.
    ASSERT_EQ(s.filters.size(), 1u);
    EXPECT_EQ(s.filters.front().description.size(), 400u);
}

TEST_F(SettingsFile, DefaultPathsFromALongDataDirectoryAreNotCut) {
    // The directory is 301 characters long, which makes the default paths 307 and 313. Both are
    // over the 259 at which LASTFILE is cut, so cutting defaults like stored values would break
    // them.
    data = "/" + std::string(300, 'd');
    Settings s = vx::read_settings(ini, data);
    EXPECT_EQ(s.output, data + "/EDOUT");
    EXPECT_EQ(s.accelerators, data + "/VORELIX.KEY");
}

TEST_F(SettingsFile, TabSizeOutsideOneToTwelveReadsAsEight) {
    struct Case {
        const char* value;
        int want;
    } cases[] = {{"0", 8}, {"13", 8}, {"-3", 8}, {"x", 8}, {"1", 1}, {"12", 12}};
    // Both ends of the range are valid: 1 and 12 are kept, 0 and 13 are not. A value outside goes
    // to 8 and not to the nearest end, and so does text that is no number.
    for (const Case& c : cases) {
        put(std::string("[Vorelix]\nTABSIZE=") + c.value + "\n");
        EXPECT_EQ(vx::read_settings(ini, data).tab_size, c.want) << c.value;
    }
}

TEST_F(SettingsFile, ExitWriterWritesThePartsKeysInOrder) {
    Settings s = defaults();
    s.last_file = "/src/main.c";
    s.search_history[1] = "two";
    s.search_history[11] = "twelve";
    s.replace_history[4] = "five";
    std::vector<std::string> calls;
    // The hooks only record their names, so calls shows that each ran once and that the toolbar
    // came before the project.
    vx::ExitHooks hooks{[&] { calls.push_back("toolbar"); }, [&] { calls.push_back("project"); }};
    // The first four numbers are the edges left, top, right and bottom, while the file stores a
    // size: 792 - (-8) gives WIDTH=800 and 570 - (-30) gives HEIGHT=600.
    ASSERT_TRUE(vx::write_exit_settings(ini, s, {-8, -30, 792, 570, false, false}, hooks));
    EXPECT_EQ(calls, (std::vector<std::string>{"toolbar", "project"}));
    // The current texts FIND and REPLACE are written even when empty, but a history slot only when
    // it holds something: index 1 becomes SEARCH2, index 11 SEARCH12 and index 4 REPLACE5, with no
    // lines for the slots between.
    std::vector<std::string> want = {"[Vorelix]",
                                     "LASTFILE=/src/main.c",
                                     "X=-8",
                                     "Y=-30",
                                     "WIDTH=800",
                                     "HEIGHT=600",
                                     "MAX=0",
                                     "PROJECT=DEFAULT.VPJ",
                                     "CASE=1",
                                     "REGULAR=1",
                                     "BACKWARDS=0",
                                     "CONFIRM=1",
                                     "CHANGEALL=0",
                                     "WORDWRAP=0",
                                     "AUTOINDENT=1",
                                     "INSERT=1",
                                     "FIND=",
                                     "SEARCH2=two",
                                     "SEARCH12=twelve",
                                     "REPLACE=",
                                     "REPLACE5=five",
                                     "PRINTER=",
                                     "DRIVER=",
                                     "PORT=",
                                     "CONTROLBAR=1",
                                     "STATUSBAR=1",
                                     "PROFILTERS=" + vx::format_filter_text(vx::default_filters())};
    EXPECT_EQ(lines(), want);

    // What was written reads back, negative placement included.
    Settings back = vx::read_settings(ini, data);
    EXPECT_EQ(back.x, -8);
    EXPECT_EQ(back.y, -30);
    EXPECT_EQ(back.width, 800);
    EXPECT_EQ(back.search_history[11], "twelve");
    EXPECT_EQ(back.filters, s.filters);
}

TEST_F(SettingsFile, MaximizedOrMinimizedFrameKeepsTheLastNormalPlacement) {
    for (bool maximized : {true, false}) {
        // Written again on each pass, so the MAX=1 left by the maximized pass cannot leak into the
        // minimized one.
        put("[Vorelix]\nX=10\nY=20\nWIDTH=300\nHEIGHT=400\nMAX=0\n");
        // The 1920 by 1080 rectangle must not reach the file, because the window would then lose
        // its normal size at the next start. Only MAX may change, and it stays 0 for a minimized
        // frame.
        vx::FrameState frame{0, 0, 1920, 1080, !maximized, maximized};
        ASSERT_TRUE(vx::write_exit_settings(ini, defaults(), frame));
        std::vector<std::string> l = lines();
        ASSERT_GE(l.size(), 6u);
        // Keys already in the file are replaced where they stand and new ones follow, so the
        // placement lines keep their position right after the section header.
        EXPECT_EQ(std::vector<std::string>(l.begin(), l.begin() + 6),
                  (std::vector<std::string>{"[Vorelix]", "X=10", "Y=20", "WIDTH=300", "HEIGHT=400",
                                            maximized ? "MAX=1" : "MAX=0"}));
    }
}

TEST_F(SettingsFile, EmptyHistorySlotsLeaveTheirOldLines) {
    put("[Vorelix]\nSEARCH3=old three\nSEARCH5=old five\nREPLACE2=old r2\nFIND=old\n");
    Settings s = vx::read_settings(ini, data);
    s.find.clear(); // the current texts are written also when empty
    s.search_history[2] = "new three";
    // An empty slot is skipped by the writer, not erased. Clearing index 4 therefore leaves
    // SEARCH5=old five in the file, and it comes back at the next read.
    s.search_history[4].clear();
    s.replace_history[1].clear();
    ASSERT_TRUE(vx::write_exit_settings(ini, s, {}));
    Settings back = vx::read_settings(ini, data);
    EXPECT_EQ(back.find, "");
    EXPECT_EQ(back.search_history[2], "new three");
    EXPECT_EQ(back.search_history[4], "old five");
    EXPECT_EQ(back.replace_history[1], "old r2");
}

TEST_F(SettingsFile, FilterListRoundTripsThroughTheFile) {
    struct Case {
        // The text ends in its own separator, either | or #. Fields come in pairs of description
        // and pattern, so a text with one or three fields is refused as a whole and the default
        // list is used.
        const char* stored;
        std::vector<vx::FileFilter> want; // empty: the default list
        // The writer uses | even for a list that was read with #, and falls back to # when a
        // description itself contains |, as in A|B. Null means that the default list is in use and
        // the written line is not checked.
        const char* written;
    } cases[] = {
        {"Text Files|*.txt|", {{"Text Files", "*.txt"}}, "Text Files|*.txt|"},
        {"C#*.c#H#*.h#", {{"C", "*.c"}, {"H", "*.h"}}, "C|*.c|H|*.h|"},
        {"A|B#*.x#", {{"A|B", "*.x"}}, "A|B#*.x#"},
        {"", {}, nullptr},
        {"Text Files|", {}, nullptr},
        {"A|B|C|", {}, nullptr},
        {"A||*.a|", {}, nullptr},
    };
    for (const Case& c : cases) {
        put(std::string("[Vorelix]\nPROFILTERS=") + c.stored + "\n");
        Settings s = vx::read_settings(ini, data);
        EXPECT_EQ(s.filters, c.want.empty() ? defaults().filters : c.want) << c.stored;
        ASSERT_TRUE(vx::write_exit_settings(ini, s, {}));
        if (c.written) {
            std::vector<std::string> l = lines();
            ASSERT_GE(l.size(), 2u);
            EXPECT_EQ(l[1], std::string("PROFILTERS=") + c.written); // replaced in place
        }
        // Whichever separator was written, a second read must give the same list, or it would
        // change from one session to the next.
        EXPECT_EQ(vx::read_settings(ini, data).filters, s.filters) << c.stored;
    }
}

TEST(Charset, DefaultFollowsTheLocalesCodeset) {
    const char* was = std::getenv("LC_ALL");
    // Copied because the setenv calls below may invalidate the pointer that getenv returned.
    const std::string before = was ? was : "";
    struct Case {
        const char* locale;
        int charset;
    } cases[] = {{"C.UTF-8", 65001}, {"C", 0}, {"POSIX", 0}};
    for (const Case& c : cases) {
        ::setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(vx::default_charset(), c.charset) << c.locale;
    }
    // A variable that was unset is removed again rather than set to an empty text. Other tests in
    // this process depend on the locale through the default CHARSET.
    if (was)
        ::setenv("LC_ALL", before.c_str(), 1);
    else
        ::unsetenv("LC_ALL");
}

TEST_F(SettingsFile, PreferencesWriterOrderAndConditions) {
    Settings s = defaults();
    s.tabs = true;
    ASSERT_TRUE(vx::write_preferences(ini, s, {true, true, true, true}));
    // With all four flags set the conditional keys appear too: LANGUAGE, AUTOSAVE, HSCROLL and, at
    // the very end, ACCELERATORS.
    std::vector<std::string> want = {
        "[Vorelix]",   "LANGUAGE=",
        "TABS=1",      "AUTOSAVE=1",
        "AUTOTIME=5",  "HSCROLL=1",
        "SOUND=0",     "SCREENSIZE=10",
        "SCREENFONT=", "CHARSET=" + std::to_string(vx::default_charset()),
        "WEIGHT=400",  "ITALICS=0",
        "TABSIZE=8",   "ZOOM=1",
        "REOPEN=1",    "BKDRIVE=",
        "BKDIR=",      "BKEXT=.BAK",
        "LINEEND=2",   "ACCELERATORS=" + s.accelerators};
    EXPECT_EQ(lines(), want);

    ::unlink(ini.c_str());
    // The file was deleted just before, since the lines of the first write would otherwise still
    // be there. AUTOTIME depends on this field and not on a change flag: it is written only while
    // autosave is on.
    s.autosave = false;
    ASSERT_TRUE(vx::write_preferences(ini, s, {false, false, false, false}));
    std::vector<std::string> l = lines();
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[1], "TABS=1");
    EXPECT_EQ(l[2], "SOUND=0"); // no LANGUAGE, AUTOSAVE, AUTOTIME or HSCROLL
    // LINEEND as the last line also shows that ACCELERATORS was left out.
    EXPECT_EQ(l.back(), "LINEEND=2");
}

TEST_F(SettingsFile, LongFilterListReadsBackWhole) {
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "Kind " + std::to_string(i) + "|*.k" + std::to_string(i) + "|";
    // Guards the test itself: the text comes to 540 characters, and one of 255 or fewer would not
    // show that long lists are read whole.
    ASSERT_GT(text.size(), 255u);
    put("[Vorelix]\nPROFILTERS=" + text + "\n");
    EXPECT_EQ(vx::format_filter_text(vx::read_settings(ini, data).filters), text);
}

TEST_F(SettingsFile, PageSetupWriterOrder) {
    Settings s = defaults();
    s.two_up = true;
    ASSERT_TRUE(vx::write_page_setup(ini, s));
    // Only two_up was set above, so the other values also pin the defaults that a Settings starts
    // with.
    std::vector<std::string> want = {
        "[Vorelix]", "HEADER=%f - %d", "FOOTER=Page %p", "PRINTFONT=Courier", "SIZE=10",
        "TOP=720",   "BOTTOM=720",     "LEFT=720",       "RIGHT=720",         "TWOUP=1",
        "BOLD=0",    "ITALIC=0",       "UNDERLINE=0"};
    EXPECT_EQ(lines(), want);
}

TEST_F(SettingsFile, WriterReportsAFailedWrite) {
    // The writer does not create missing directories, so this path has to be reported as a
    // failure.
    std::string missing_dir = dir + "/no/such/dir/VORELIX.INI";
    EXPECT_FALSE(vx::write_page_setup(missing_dir, defaults()));
    Settings s = defaults();
    s.last_file = "two\nlines"; // a line end would break the file: refused, the rest written
    EXPECT_FALSE(vx::write_exit_settings(ini, s, {}));
    EXPECT_EQ(vx::read_settings(ini, data).last_file, "");
    EXPECT_EQ(vx::read_settings(ini, data).max, 0);
}

TEST(ScreenFont, HeightRoundsLikeTheDesign) {
    // The height is the size times the dpi divided by 72, rounded to the nearest whole number and
    // negated: 10 * 96 / 72 is 13.33 and gives -13. The last case, 3 * 12 / 72, lands exactly on a
    // half and becomes -1, not 0.
    Settings s;
    s.screen_size = 10;
    EXPECT_EQ(vx::screen_font_spec(s, 96).height, -13); // 13.33
    s.screen_size = 9;
    EXPECT_EQ(vx::screen_font_spec(s, 96).height, -12); // 12.0
    s.screen_size = 11;
    EXPECT_EQ(vx::screen_font_spec(s, 120).height, -18); // 18.33
    s.screen_size = 3;
    EXPECT_EQ(vx::screen_font_spec(s, 12).height, -1); // 0.5 rounds away from zero
}

} // namespace
