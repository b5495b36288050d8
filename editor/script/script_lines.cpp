/*
 * Builds script lines of the form Call('file','arguments'), passing each variable text through
 * escaped before it goes between the quotes.
 */
#include "editor/script/script_lines.h"

namespace vx::script {
namespace {

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\\' || c == '\'') out += '\\';
        // Line ends become a backslash and a letter, since a real one would split the script line.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        out += c;
    }
    return out;
}

} // namespace

std::string macro_file_line(std::string_view file) {
    return "Call('" + escaped(file) + "','')\r\n";
}

std::string button_macro_line(std::string_view name) {
    return "Call('DARERUV.DLL','BUTTONMACRO " + escaped(name) + "')\r\n";
}

std::string keyword_help_line() {
    return "Call('DARERUV.DLL','KEYWORDHELP')\r\n";
}

} // namespace vx::script
