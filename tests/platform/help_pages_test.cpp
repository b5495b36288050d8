// The help pages as text, and the search over them: every word, any case, the index first.
#include "platform/help/help_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {
using namespace vx::help;

// The cases cover what goes and what stays: title, style and script contents vanish, and runs of
// blanks, line ends and hard spaces shrink to one space. An unknown entity stays as typed, and a
// tag that never closes swallows the rest, with the blank before it trimmed.
TEST(HelpPages, TextIsWhatAReaderSees) {
    struct Case {
        const char* html;
        const char* text;
    } cases[] = {
        {"<html><head><title>T</title></head><body><p>a <b>b</b></p></body>", "a b"},
        {"x&amp;y &lt;tag&gt; &quot;q&quot;", "x&y <tag> \"q\""},
        {"a&nbsp;&nbsp;b\n\n  c", "a b c"},
        {"Ctrl&ndash;Tab", "Ctrl\u2013Tab"},
        {"<style>p { x }</style>kept<script>no</script>", "kept"},
        {"&unknown; & alone", "&unknown; & alone"},
        {"cut <a href=\"x", "cut"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(page_text(c.html), c.text) << c.html;
}

TEST(HelpPages, SearchFindsPagesHoldingEveryWordIndexFirst) {
    // The process id keeps two test runs at the same time out of each other's directory.
    const std::string dir = ::testing::TempDir() + "vx_help_" + std::to_string(::getpid());
    std::filesystem::create_directories(dir);
    auto page = [&](const char* name, const std::string& html) {
        std::ofstream(dir + "/" + name) << html;
    };
    page("index.html", "<title>Help</title><p>See <a href=\"keyboard.html\">Keyboard</a>.</p>");
    // The 300 filler characters push the match far into the page, so an excerpt taken from the
    // start would miss it and the whole text would break the 200 limit below.
    page("keyboard.html", "<title>Keyboard</title><p>" + std::string(300, 'x') +
                              " Press Ctrl+Tab for the Next Window.</p>");
    page("about.html", "<p>next steps; no window word here</p>");
    // Holds all the words searched for but must not turn up, as it is no HTML page.
    page("notes.txt", "keyboard next window");

    auto pages = [&](const char* query) {
        std::vector<std::string> out;
        for (const PageMatch& m : search_pages(dir, query))
            out.push_back(m.page);
        return out;
    };
    using V = std::vector<std::string>;
    // The words need not stand together or in this order: about.html has "next" and "window"
    // apart.
    EXPECT_EQ(pages("next window"), (V{"about.html", "keyboard.html"}));
    EXPECT_EQ(pages("KEYBOARD"), (V{"index.html"})) << "the title is no part of the text";
    EXPECT_EQ(pages("ctrl+tab  window"), (V{"keyboard.html"}));
    EXPECT_EQ(pages("missing"), V{});
    // A query of blanks has no words; it finds nothing instead of matching every page.
    EXPECT_EQ(pages("   "), V{});

    const std::vector<PageMatch> found = search_pages(dir, "ctrl+tab");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].title, "Keyboard");
    EXPECT_NE(found[0].excerpt.find("Ctrl+Tab for the Next Window"), std::string::npos);
    EXPECT_LT(found[0].excerpt.size(), 200u) << "a piece round the word, not the page";
    EXPECT_EQ(search_pages(dir, "next")[0].title, "about.html") << "no title: the file name";
    // An empty directory name gives an empty result, not an exception.
    EXPECT_TRUE(search_pages("", "next").empty());
    std::filesystem::remove_all(dir);
}

} // namespace
