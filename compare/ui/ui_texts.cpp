/*
 * Turns a text number into a string ready to show, looking through up to three tables. Both plain
 * and format start from text; format passes the result on to fill, which works on any pattern and
 * needs no table.
 */
#include "compare/ui/ui_texts.h"

#include "compare/engine/compare_texts.h"
#include "editor/resources/builtin_texts.h"
#include "editor/resources/texts.h"

#include <cctype>

namespace vx::compare::ui::txt {

std::string text(int number) {
    if (number >= 9000) return compare::txt::text(number);
    // An entry here hides the editor's text of the same number; an empty one counts as absent.
    std::string_view own = find_numbered_text(compare_text_table(), number);
    if (!own.empty()) return std::string(own);
    return std::string(vx::builtin_text(number));
}

std::string plain(int number) {
    std::string t = text(number);
    if (std::size_t tab = t.find('\t'); tab != std::string::npos) t.resize(tab);
    std::string out;
    for (char c : t)
        if (c != '&') out += c;
    return out;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%' || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        if (pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // The width pads on the left and never cuts: "%4d" gives "  12" for "12", "12345" whole,
        // and four spaces when the arguments have run out.
        std::size_t width = 0;
        while (j < pattern.size() && std::isdigit(static_cast<unsigned char>(pattern[j])))
            width = width * 10 + static_cast<std::size_t>(pattern[j++] - '0');
        if (j < pattern.size() && (pattern[j] == 's' || pattern[j] == 'd')) {
            std::string_view arg = next != args.end() ? *next++ : std::string_view{};
            if (arg.size() < width) out.append(width - arg.size(), ' ');
            out += arg;
            i = j;
            continue;
        }
        // Only the '%' is copied and i stays put, so "%5x" comes out unchanged.
        out += c;
    }
    return out;
}

std::string format(int number, std::initializer_list<std::string_view> args) {
    return fill(text(number), args);
}

} // namespace vx::compare::ui::txt
