// The script reader on any bytes: no crash, and a translation keeps the number of lines
// (Lua's line numbers must stay those of the script).
#include "editor/script/function_table.h"
#include "platform/interp/reader.h"

#include <cstdlib>
#include <string_view>

namespace {

// Line ends as Lua counts them: "\n", "\r", "\r\n" and "\n\r" are one each.
std::size_t line_ends(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\n' && s[i] != '\r') continue;
        ++n;
        if (i + 1 < s.size() && (s[i + 1] == '\n' || s[i + 1] == '\r') && s[i + 1] != s[i]) ++i;
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    static const vx::interp::Catalogue names =
        vx::interp::Catalogue::from_table(vx::script::table_bytes());
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    const vx::interp::Translation t = vx::interp::translate(script, names);
    if (!t.ok) return 0;
    std::size_t lines = line_ends(script);
    // A last line without its line end is a line too; the translation joins lines with "\n".
    if (!script.empty() && script.back() != '\n' && script.back() != '\r') ++lines;
    const std::size_t out_lines = line_ends(t.lua) + (lines ? 1 : 0);
    if (out_lines != lines) std::abort();
    return 0;
}
