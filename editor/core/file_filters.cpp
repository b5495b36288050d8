/*
 * Turns one separated text into description and pattern pairs and back, and supplies the default
 * pairs. Parsing takes its separator from the text itself, so formatting is free to pick another
 * when a part contains the usual one. The defaults go through the same parser, and a last step
 * reshapes the pairs for the dialogs.
 */
#include "editor/core/file_filters.h"

#include "editor/resources/texts.h"

namespace vx {
namespace {

inline constexpr int kDefaultFiltersText = 2024;

} // namespace

std::optional<std::vector<FileFilter>> parse_filter_text(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const char separator = text.back();
    // Without its final separator "A|*.a|" becomes "A|*.a" and splits into two parts; "|" alone
    // leaves one empty part, which the loop refuses.
    text.remove_suffix(1);
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        std::string_view part = text.substr(start, at == std::string_view::npos ? at : at - start);
        if (part.empty()) return std::nullopt;
        parts.emplace_back(part);
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    if (parts.size() % 2 != 0) return std::nullopt;
    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i < parts.size(); i += 2)
        filters.push_back({std::move(parts[i]), std::move(parts[i + 1])});
    return filters;
}

std::string format_filter_text(const std::vector<FileFilter>& filters) {
    if (filters.empty()) return {};
    for (char separator : std::string_view("|#~!^\x01")) {
        bool fits = true;
        for (const FileFilter& f : filters)
            if (f.description.find(separator) != std::string::npos ||
                f.pattern.find(separator) != std::string::npos)
                fits = false;
        if (!fits) continue;
        std::string out;
        for (const FileFilter& f : filters) {
            out += f.description;
            out += separator;
            out += f.pattern;
            out += separator;
        }
        return out;
    }
    return {};
}

std::vector<FileFilter> default_filters() {
    if (auto filters = parse_filter_text(text(kDefaultFiltersText))) return *filters;
    // If the built-in text does not parse either, the result is an empty list rather than an
    // error.
    return parse_filter_text(builtin_text(kDefaultFiltersText)).value_or(std::vector<FileFilter>{});
}

std::vector<std::pair<std::string, std::string>>
dialog_filters(const std::vector<FileFilter>& list) {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(list.size());
    for (const FileFilter& f : list)
        out.emplace_back(f.description, f.pattern);
    return out;
}

} // namespace vx
