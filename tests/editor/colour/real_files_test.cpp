// The shipped syntax files on real files: the system's C headers and modules of the Python
// standard library, loaded as the editor loads them.
#include "editor/colour/window_colours.h"
#include "editor/core/document_files.h"
#include "platform/host/fake_host.h"

#include <gtest/gtest.h>

#include <glob.h>
#include <random>

namespace vx::colour {
namespace {

// Runs the shipped syntax files over system headers and Python modules and checks the spans line
// by line, with no widget involved. RealFile loads a file and keeps each line's record and text
// under the same index, and paint_all() returns the spans under that index too. The tests look for
// known shapes in the text and compare the spans of those lines. Finally, single lines picked at
// random are coloured in paints of their own and must give the spans of the full paint.
const std::string kSyntaxDir = std::string(VX_SOURCE_DIR) + "/editor/colour/syntax";

// The first file matching the pattern, or empty.
std::string first_match(const char* pattern) {
    glob_t g{};
    std::string out;
    // The path is copied before globfree() releases the list that holds it.
    if (::glob(pattern, 0, nullptr, &g) == 0 && g.gl_pathc > 0) out = g.gl_pathv[0];
    ::globfree(&g);
    return out;
}

Rgb colour_of(const ColourScheme& s, const char* keyword) {
    const KeywordTable::Entry* e = s.keywords().find(keyword);
    EXPECT_NE(e, nullptr) << keyword;
    // EXPECT_NE does not end the function, so a missing keyword must not be dereferenced; it
    // returns 0 after the failure is recorded.
    return e ? s.colour_of(*e) : 0;
}

// A real file in a window coloured by the shipped files.
struct RealFile {
    vx::FakeHost host;
    std::shared_ptr<core::Document> doc = core::Document::create(core::LineEndKind::Lf);
    std::unique_ptr<core::EditView> view = core::EditView::create(doc, true);
    SchemeCache cache{{kSyntaxDir}};
    // Declared after the cache it is built on, so it is also destroyed before it.
    WindowColours colours{cache};
    std::string path;
    // lines[i] and text[i] are the same line. The pointers refer to records of the loaded
    // document, which nothing edits after the constructor.
    std::vector<core::LineRecord*> lines;
    std::vector<std::string> text;

    explicit RealFile(const std::string& p) : path(p) {
        // A failed load leaves lines empty, and the header test takes that as its sign to skip.
        if (core::load_file(*view, path, core::FileOptions{}) != core::LoadStatus::Ok) return;
        for (core::LineRecord* r = view->top_line(); r; r = view->next_line(r)) {
            lines.push_back(r);
            text.emplace_back(r->visible(doc->line_end()));
        }
    }
    // The path reaches colours only through begin_paint(), so call this after paint_all().
    const ColourScheme& scheme() { return *colours.scheme(); }
    // The spans of every line as one paint from the top gives them.
    std::vector<std::vector<Span>> paint_all() {
        EXPECT_TRUE(colours.begin_paint(path, *doc));
        std::vector<std::vector<Span>> out(lines.size());
        // Line numbers count from 1 while the vectors count from 0, hence i + 1.
        for (std::size_t i = 0; i < lines.size(); ++i)
            colours.spans(*lines[i], static_cast<std::uint32_t>(i + 1), out[i]);
        return out;
    }
    // Paints starting at scattered lines see the same spans as the paint from the top.
    void expect_partial_paints_agree(const std::vector<std::vector<Span>>& all) {
        // The fixed seed picks the same lines in every run, so a failure can be repeated.
        std::mt19937 rng(7);
        for (int k = 0; k < 60; ++k) {
            // Needs at least one line, since the remainder by zero is undefined. A line may be
            // picked more than once.
            const std::size_t i = rng() % lines.size();
            // A new paint for each pick makes this line the first one asked for, so its state
            // cannot come from a line coloured just before it.
            colours.begin_paint(path, *doc);
            std::vector<Span> got;
            colours.spans(*lines[i], static_cast<std::uint32_t>(i + 1), got);
            EXPECT_EQ(got, all[i]) << "line " << i + 1 << ": " << text[i];
        }
    }
};

// An empty line has no byte to colour and passes without a span. Otherwise one span must cover it
// all; the same stretch split into two spans fails.
bool whole_line(const std::vector<Span>& spans, std::size_t length, Rgb rgb) {
    return length == 0 || (spans.size() == 1 && spans[0].begin == 0 && spans[0].end == length &&
                           spans[0].rgb == rgb);
}

// Both bounds must match exactly, so a keyword swallowed by a longer span is not found.
bool has_span(const std::vector<Span>& spans, std::size_t begin, std::size_t end, Rgb rgb) {
    for (const Span& s : spans)
        if (s.begin == begin && s.end == end && s.rgb == rgb) return true;
    return false;
}

TEST(RealFiles, SystemCHeader) {
    RealFile f("/usr/include/stdio.h");
    if (f.lines.empty()) GTEST_SKIP() << "no /usr/include/stdio.h";
    const auto all = f.paint_all();
    const ColourScheme& s = f.scheme();
    EXPECT_EQ(s.name(), "C");
    // The licence header: every line up to the one closing it is comment.
    std::size_t close = 0;
    // Stops at the first line with a closing marker. That line is not compared, since it need not
    // be comment to its end.
    while (close < f.text.size() && f.text[close].find("*/") == std::string::npos)
        ++close;
    // Without a closing marker close equals the number of lines, and the loop below would demand
    // that the whole file is comment.
    ASSERT_LT(close, f.text.size());
    for (std::size_t i = 0; i < close; ++i)
        EXPECT_TRUE(whole_line(all[i], f.text[i].size(), s.comment_colour(1))) << f.text[i];
    // The counters make sure the checks below really ran: a header without such lines would
    // otherwise pass untested.
    int includes = 0, externs = 0;
    for (std::size_t i = 0; i < f.text.size(); ++i) {
        const std::string& t = f.text[i];
        if (t.rfind("#include <", 0) == 0) {
            ++includes;
            // The '#' is byte 0 and stays outside the span; include takes bytes 1 to 7, and the
            // end is exclusive.
            EXPECT_TRUE(has_span(all[i], 1, 8, colour_of(s, "include"))) << t;
        }
        if (t.rfind("extern int ", 0) == 0) {
            ++externs;
            EXPECT_TRUE(has_span(all[i], 0, 6, s.keyword_colour())) << t;
            EXPECT_TRUE(has_span(all[i], 7, 10, colour_of(s, "int"))) << t;
        }
    }
    EXPECT_GT(includes, 2);
    EXPECT_GT(externs, 10);
    // A keyword whose class is not configured falls back to the keyword colour, so a difference
    // here shows that the class was found.
    EXPECT_NE(colour_of(s, "include"), s.keyword_colour());
    EXPECT_NE(colour_of(s, "int"), s.keyword_colour());
    f.expect_partial_paints_agree(all);
}

TEST(RealFiles, PythonModules) {
    const std::string textwrap = first_match("/usr/lib/python3*/textwrap.py");
    const std::string shlex = first_match("/usr/lib/python3*/shlex.py");
    if (textwrap.empty() || shlex.empty()) GTEST_SKIP() << "no Python standard library";
    {
        RealFile f(textwrap);
        const auto all = f.paint_all();
        const ColourScheme& s = f.scheme();
        EXPECT_EQ(s.name(), "PYTHON");
        // The module's docstring opens on line 1 and closes on line 2.
        EXPECT_TRUE(whole_line(all[0], f.text[0].size(), s.comment_colour(1)));
        EXPECT_TRUE(whole_line(all[1], f.text[1].size(), s.comment_colour(1)));
        int defs = 0, remarks = 0;
        for (std::size_t i = 0; i < f.text.size(); ++i) {
            const std::string& t = f.text[i];
            const std::size_t indent = t.find_first_not_of(' ');
            // Blank lines have no first character, and npos must not be used as a position in
            // compare().
            if (indent == std::string::npos) continue;
            // Prose in a docstring can also begin with "def "; such a line starts with a comment
            // span and is not counted.
            if (t.compare(indent, 4, "def ") == 0 && !all[i].empty() &&
                all[i][0].rgb != s.comment_colour(1)) {
                ++defs;
                EXPECT_TRUE(has_span(all[i], indent, indent + 3, s.keyword_colour())) << t;
            }
            if (t.rfind("# ", 0) == 0) {
                ++remarks;
                EXPECT_TRUE(whole_line(all[i], t.size(), s.comment_colour(2))) << t;
            }
        }
        EXPECT_GT(defs, 10);
        EXPECT_GT(remarks, 3);
        f.expect_partial_paints_agree(all);
    }
    {
        RealFile f(shlex);
        const auto all = f.paint_all();
        // self.quotes = '\'"' : one single-quoted text, the escaped quote and the double quote
        // inside it.
        bool seen = false;
        for (std::size_t i = 0; i < f.text.size(); ++i) {
            const std::size_t at = f.text[i].find("self.quotes = '\\'\"'");
            if (at == std::string::npos) continue;
            seen = true;
            // "self.quotes = " is 14 characters long, so this is the opening quote. The text
            // inside is a backslash, a single quote and a double quote, which are the three bytes
            // from open + 1 up to open + 4.
            const std::size_t open = at + 14;
            EXPECT_TRUE(has_span(all[i], open + 1, open + 4, f.scheme().quote_colour('\'')))
                << f.text[i];
        }
        // Fails if the assignment was not found in the module, as the loop would then have checked
        // nothing.
        EXPECT_TRUE(seen);
        f.expect_partial_paints_agree(all);
    }
}

} // namespace
} // namespace vx::colour
