// Printing without a printer: the page layout on a surface that records what it draws, the
// header and footer texts, and Page Setup's margin arithmetic.
#include "editor/print/page_setup.h"
#include "editor/print/paginator.h"
#include "editor/print/print_text.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vx::print {
namespace {

// A fixed-pitch device: every character is 10 units wide.
struct RecordingSurface : PrintSurface {
    // The sheet is the one current when the text was drawn, counted from 1.
    struct Text {
        int sheet, x, y;
        std::string text;
    };
    std::vector<Text> texts;
    int sheet = 1, frames = 0;
    // With the default of -1 the job is never cancelled, and `calls` is not even counted.
    int cancel_after = -1; // cancelled() answers true from this call on
    int calls = 0;
    // Counts characters, not bytes, so a two-byte UTF-8 letter is 10 units wide like any other.
    int text_width(std::string_view s) override { return 10 * static_cast<int>(utf8_count(s)); }
    void draw_text(int x, int y, std::string_view s) override {
        texts.push_back({sheet, x, y, std::string(s)});
    }
    void draw_lines(const std::vector<std::pair<int, int>>&) override { ++frames; }
    bool new_sheet() override {
        ++sheet;
        return true;
    }
    // With cancel_after at 3, the first three calls answer false and the fourth answers true.
    bool cancelled() override { return cancel_after >= 0 && ++calls > cancel_after; }
    // Leaves out headers and footers by their first letter, "H" or "F" as paginator() below makes
    // them, so a test's own lines must not begin with either. Sheet 0 stands for all sheets.
    std::vector<std::string> body(int on_sheet = 0) const {
        std::vector<std::string> out;
        for (const auto& t : texts)
            if ((on_sheet == 0 || t.sheet == on_sheet) && t.text.rfind("H", 0) != 0 &&
                t.text.rfind("F", 0) != 0)
                out.push_back(t.text);
        return out;
    }
};

// 1000 x 1000 units at 100 dpi, margins of 0.1 inch (10 units), lines 100 high: 9 lines a page.
PageGeometry small_page(bool two_up = false) {
    PageGeometry s;
    s.width = 1000;
    s.height = 1000;
    s.dpi_x = s.dpi_y = 100;
    s.line_height = 100;
    // Margins are in twips, 1440 to the inch: 144 is 0.1 inch, or 10 units at 100 dpi. That leaves
    // 980 units of height, room for 9 whole lines.
    s.top = s.bottom = s.left = s.right = 144;
    s.two_up = two_up;
    return s;
}

// The page number in each header and footer lets a test find a given page among the recorded
// texts, as with "H2".
Paginator paginator(RecordingSurface& dev, const PageGeometry& geometry) {
    return Paginator(
        dev, geometry, [](int p) { return "H" + std::to_string(p); },
        [](int p) { return "F" + std::to_string(p); });
}

TEST(Paginator, AWideLineGoesOnBehindTheMarkerIndented) {
    RecordingSurface dev;
    PageGeometry geometry = small_page();
    // The margins take 10 units on each side: 420 - 20 = 400.
    geometry.width = 420; // E = 400: 40 characters
    Paginator p = paginator(dev, geometry);
    p.begin();
    const std::string wide(100, 'x');
    ASSERT_TRUE(p.line(wide));
    ASSERT_TRUE(p.finish());
    auto body = dev.body();
    // After the first 39 characters 61 remain. At most 34 fit behind the five-character marker, so
    // at least two more lines follow.
    ASSERT_GE(body.size(), 3u);
    EXPECT_EQ(body[0], std::string(39, 'x')) << "the largest fitting count, less one";
    std::string joined = body[0];
    for (std::size_t i = 1; i < body.size(); ++i) {
        EXPECT_EQ(body[i].rfind("===> ", 0), 0u) << body[i];
        EXPECT_LT(static_cast<int>(body[i].size()) * 10, 400);
        // Dropping the five characters of the marker leaves only the text, which must join up to
        // the original line.
        joined += body[i].substr(5);
    }
    EXPECT_EQ(joined, wide) << "nothing is lost or repeated";
    EXPECT_EQ(dev.texts[2].x, p.layout().left + 3);
}

TEST(Paginator, AFormFeedStartsANewPageAndIsNotPrinted) {
    RecordingSurface dev;
    Paginator p = paginator(dev, small_page());
    p.begin();
    // A line holding only a form feed ends the page and prints nothing. One inside a line moves
    // the whole line to the new page, with the form feed taken out.
    for (const char* l : {"one", "two", "\f", "three", "before\fafter"})
        ASSERT_TRUE(p.line(l));
    ASSERT_TRUE(p.finish());
    EXPECT_EQ(dev.body(1), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(dev.body(2), (std::vector<std::string>{"three"}));
    EXPECT_EQ(dev.body(3), (std::vector<std::string>{"beforeafter"}));
    EXPECT_EQ(p.page(), 3);
    for (const auto& t : dev.texts)
        EXPECT_EQ(t.text.find('\f'), std::string::npos);
}

TEST(Paginator, TwoUpPutsEvenPagesOnTheRightHalfOfTheSameSheet) {
    RecordingSurface dev;
    Paginator p = paginator(dev, small_page(true));
    p.begin();
    const int per_page = 9;
    for (int i = 0; i < per_page * 5; ++i) // five pages
        ASSERT_TRUE(p.line("line " + std::to_string(i)));
    ASSERT_TRUE(p.finish());
    EXPECT_EQ(p.page(), 5);
    EXPECT_EQ(p.sheets(), 3) << "ceil(5 / 2) sheets";
    EXPECT_EQ(dev.frames, 3);
    for (const auto& t : dev.texts) {
        if (t.text == "H2") {
            EXPECT_EQ(t.sheet, 1);
            // The header is centred on the right half, whose middle is at 750. "H2" is 20 units
            // wide, so it starts at 740.
            EXPECT_EQ(t.x, 3 * 1000 / 4 - 10);
        }
        if (t.text == "line 9") {
            EXPECT_EQ(t.x, 500 + 25) << "page 2 begins on the right half";
            EXPECT_EQ(t.sheet, 1);
        }
    }
}

TEST(Paginator, CancellingStopsTheJob) {
    RecordingSurface dev;
    dev.cancel_after = 3;
    Paginator p = paginator(dev, small_page());
    p.begin();
    bool going = true;
    int lines = 0;
    // The limit of 100 ends the loop even if the cancellation is never noticed.
    while (going && lines < 100)
        going = p.line("x"), ++lines;
    EXPECT_FALSE(going);
    // The fourth question is the first answered with true, so a paginator that asks at least once
    // a line stops by the fourth line.
    EXPECT_LE(lines, 4);
}

TEST(PrintText, HeaderAndFooterPlaceholders) {
    JobFacts f;
    f.title = "/src/a.c*";
    f.modified = true;
    std::tm tm{};
    // Years count from 1900 and months from 0, so this is December 21, 1995. The -1 leaves it to
    // mktime to work out daylight saving time.
    tm.tm_year = 95, tm.tm_mon = 11, tm.tm_mday = 21, tm.tm_hour = 14, tm.tm_min = 3,
    tm.tm_sec = 55, tm.tm_isdst = -1;
    f.job_time = std::mktime(&tm);
    // Only the date changes; the time of day stays 14:03:55, as the file's own time shows below.
    tm.tm_year = 95, tm.tm_mon = 0, tm.tm_mday = 2;
    f.file_time = std::mktime(&tm);
    // While the document is modified the date is the job's, even though a file time is set.
    EXPECT_EQ(header_text("%f - %d", 1, f), "/src/a.c* - 12/21/95 14:03:55");
    // An unknown code such as %x and a lone % at the end both print nothing.
    EXPECT_EQ(header_text("Page %P of %x%", 7, f), "Page 7 of ");
    f.modified = false;
    EXPECT_EQ(header_text("%D", 1, f), "Mon Jan 02 14:03:55 1995") << "a saved file's own time";
    f.file_time.reset();
    EXPECT_EQ(header_text("%d", 1, f), "12/21/95 14:03:55") << "untitled: the job's time";
}

TEST(PrintText, LinesPrintAsTheyAreSeen) {
    core::CellRules utf8{4, true}, ansi{8, false};
    // Tabs stop every 4 columns: the first fills columns 0 to 3, and the second, after the "x" in
    // column 4, needs only three spaces.
    EXPECT_EQ(display_line("\tx\ty", utf8, 65001), "    x   y");
    EXPECT_EQ(display_line("h\xc3\xa9llo \xe6\x97\xa5", utf8, 65001), "h\xc3\xa9llo \xe6\x97\xa5");
    // Control characters become their hex code in angle brackets, but a form feed is passed on,
    // since the paginator breaks the page at it.
    EXPECT_EQ(display_line("a\x01z\fb", utf8, 65001), "a<01>z\fb");
    EXPECT_EQ(display_line("caf\xe9", ansi, 0), "caf\xc3\xa9") << "Windows-1252 e-acute";
}

TEST(PageSetup, MarginsShowAndReadBackInTheUnit) {
    struct Case {
        int twips, unit;
        const char* shown;
    };
    // Hundredths are cut, not rounded: at 567 twips to the centimetre, 720 is 1.269 and shows as
    // "1.26".
    for (const Case& c : {Case{720, kTwipsPerInch, "0.50"}, Case{720, kTwipsPerCentimetre, "1.26"},
                          Case{72, kTwipsPerInch, "0.05"}, Case{0, kTwipsPerInch, "0.00"}})
        EXPECT_EQ(format_margin(c.twips, c.unit), c.shown) << c.twips;
    EXPECT_EQ(parse_margin("0.5", kTwipsPerInch), 720);
    // Whole units and hundredths are converted apart in integers: 567 + 5 * 567 / 100 = 567 + 28 =
    // 595.
    EXPECT_EQ(parse_margin("1.05", kTwipsPerCentimetre), 595);
    EXPECT_EQ(parse_margin("0.05", kTwipsPerInch), 72);
    EXPECT_EQ(parse_margin("", kTwipsPerInch), 0);
    // Digits after the second decimal are dropped, so this is 2880 + 1425 = 4305.
    EXPECT_EQ(parse_margin("2.999", kTwipsPerInch), 2 * 1440 + 99 * 1440 / 100);
}

TEST(PageSetup, TheUnitComesFromWinIniThenTheLocale) {
    std::string dir = ::testing::TempDir() + "vx_print_unit_XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs the string's own writable buffer.
    ASSERT_TRUE(::mkdtemp(dir.data()));
    const std::string ini = dir + "/WIN.INI";
    std::ofstream(ini) << "[intl]\niMeasure=0\n";
    EXPECT_EQ(measure_unit(ini), kTwipsPerCentimetre);
    std::ofstream(ini) << "[intl]\niMeasure=1\n";
    EXPECT_EQ(measure_unit(ini), kTwipsPerInch);
    // Without an iMeasure key the locale decides. LC_ALL overrides the other locale variables, so
    // the machine's own settings do not matter.
    std::ofstream(ini) << "[intl]\n";
    ::setenv("LC_ALL", "C", 1);
    EXPECT_EQ(measure_unit(ini), kTwipsPerInch) << "C counts as inches";
    ::unsetenv("LC_ALL");
}

} // namespace
} // namespace vx::print
