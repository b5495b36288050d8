// The menu-file parser on any bytes: no crash; a menu that parses keeps its lines in order
// and no deeper than the limit, and a failure names a line of the text.
#include "editor/script/menu_text.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace {

int depth(const std::vector<vx::script::MenuEntry>& entries, int line, int& last) {
    int deepest = 0;
    for (const vx::script::MenuEntry& e : entries) {
        if (e.line <= last || e.line < line) std::abort();
        last = e.line;
        if (e.kind == vx::script::MenuEntry::Kind::Submenu)
            deepest = std::max(deepest, 1 + depth(e.children, e.line, last));
    }
    return deepest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const vx::script::MenuParse p = vx::script::parse_menu_text(text);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    if (!p.ok) {
        if (p.error_line < 1 || p.error_line > lines || p.error.empty()) std::abort();
        return 0;
    }
    int last = 0;
    if (depth(p.menu.entries, 0, last) > vx::script::kMaxMenuDepth) std::abort();
    return 0;
}
