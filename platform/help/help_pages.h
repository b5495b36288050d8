// Where the help pages are and which page a keyword names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx::help {

// The page every help file opens at.
inline constexpr std::string_view kIndexPage = "index.html";

// The help directory: the first of "<program dir>/help" and the program's directory that
// holds the index page; empty when neither does.
std::string find_help_dir(const std::string& program_dir);

// The page file a keyword names: lower case, each run of blanks and other characters that
// are not letters or digits made one "_", then ".html" ("key assignments" gives
// "key_assignments.html"). Empty for a keyword with no letter or digit.
std::string page_for_keyword(std::string_view keyword);

// A page's text as a reader sees it: tags dropped, the common entities turned into their
// characters, runs of blanks made one space.
std::string page_text(std::string_view html);

// A page that holds every word of a search, with its title (the <title>, else its file
// name) and a piece of text round the first word.
struct PageMatch {
    std::string page; // the file name
    std::string title;
    std::string excerpt;
};

// The pages (*.html) of `help_dir` whose text holds every blank-separated word of `query`,
// letters compared without regard to ASCII case: the index first, then in name order.
// Nothing for a query without words.
std::vector<PageMatch> search_pages(const std::string& help_dir, std::string_view query);

} // namespace vx::help
