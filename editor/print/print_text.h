// The texts a print job draws: header and footer with their placeholders, and each line of
// the document as the user sees it.
#pragma once

#include "editor/core/cell_map.h"

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace vx::print {

// What %f and %d stand for in one job.
struct JobFacts {
    std::string title; // the window title: the full path, "*" when modified; or UNTITLED
    bool modified = false;
    std::optional<std::time_t> file_time; // the file's last modification; none when unknown
    std::time_t job_time = 0;             // when the job began (%d's current date and time)
};

// The header or footer for page `page`: "%p" the page number, "%f" the title, "%d" the job's
// date and time as "12/21/95 14:03:55" when the document is modified (or its file cannot be
// examined), else the file's modification time as "Mon Jan 02 14:03:55 1995"; either case of
// the letter; any other character after "%" is dropped with it.
std::string header_text(std::string_view format, int page, const JobFacts& facts);

// A document line (bytes in its character set, without its line end) as UTF-8 to draw: tabs
// become the spaces to the next tab stop, control and invalid bytes their <XX> escapes, 8-bit
// bytes their characters in the code page of `charset`; form feeds stay (the job breaks the
// page there).
std::string display_line(std::string_view bytes, const core::CellRules& rules, int charset);

} // namespace vx::print
