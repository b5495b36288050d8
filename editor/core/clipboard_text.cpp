// Line-end conversion and tab expansion of text from the clipboard or a script.
#include "editor/core/clipboard_text.h"

namespace vx::core {

std::size_t outside_line_end_at(std::string_view text, std::size_t i, bool lf_cr) {
    if (i >= text.size()) return 0;
    char c = text[i];
    bool has_next = i + 1 < text.size();
    if (c == '\r') return has_next && text[i + 1] == '\n' ? 2 : 1;
    if (c == '\n') return lf_cr && has_next && text[i + 1] == '\r' ? 2 : 1;
    return 0;
}

bool starts_lf_cr(std::string_view text) {
    std::size_t i = text.find_first_of("\r\n");
    return i != std::string_view::npos && text[i] == '\n' && i + 1 < text.size() &&
           text[i + 1] == '\r';
}

std::string convert_line_ends(std::string_view text, std::string_view line_end) {
    if (text.find_first_of("\r\n") == std::string_view::npos) return std::string(text);
    bool lf_cr = starts_lf_cr(text);
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = outside_line_end_at(text, i, lf_cr);
        if (n == 0) {
            out.push_back(text[i++]);
        } else {
            out.append(line_end);
            i += n;
        }
    }
    return out;
}

std::string paste_form(std::string_view clipboard, std::string_view line_end) {
    std::size_t nul = clipboard.find('\0');
    if (nul != std::string_view::npos) clipboard = clipboard.substr(0, nul);
    return convert_line_ends(clipboard, line_end);
}

} // namespace vx::core
