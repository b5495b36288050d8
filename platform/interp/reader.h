// The script reader: turns a script into Lua line for line, so Lua's line numbers stay
// those of the script.
//  - A line whose first non-blank character is ';' (outside a string or long bracket) is a
//    comment.
//  - '@name' outside strings and comments is the table's constant of that name (case-blind).
//  - In a file that starts with the recorder's header, a line that is exactly a recorded
//    function's name with double-quoted arguments takes its texts literally.
// Function names are matched case-blind by the script environment, not here.
#pragma once

#include "platform/interp/catalogue.h"

#include <string>
#include <string_view>

namespace vx::interp {

struct Translation {
    std::string lua;
    bool ok = true;
    int error_line = 0; // from 1, when !ok
    std::string error;  // the reason, when !ok
};

Translation translate(std::string_view script, const Catalogue& names);

// True when the script starts with the four comment lines the recorder writes.
bool has_recorder_header(std::string_view script);

// A text as a single-quoted Lua string on one line: '\\', '\'' and control characters
// escaped (control characters as three-digit decimal escapes, \r and \n as themselves).
std::string quote_lua(std::string_view text);

} // namespace vx::interp
