// Where the help pages are and which page a keyword names.
#pragma once

#include <string>
#include <string_view>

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

} // namespace vx::help
