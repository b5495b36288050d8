// File-type filter lists of the open and save dialogs ("Text Files|*.txt|" and the like).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx {

struct FileFilter {
    std::string description; // never empty in a parsed list
    std::string pattern;     // never empty in a parsed list, e.g. "*.c;*.h"

    bool operator==(const FileFilter&) const = default;
};

// Splits a filter text of description and pattern pairs, each followed by a separator. The
// text's last character is the separator, whatever it is. nullopt when the text is empty or
// malformed: no pair, an odd number of parts, or an empty part (which would end the list
// early in a dialog).
std::optional<std::vector<FileFilter>> parse_filter_text(std::string_view text);

// The text for a list: every description and pattern followed by "|". When some part holds
// "|" itself, the first of a few other separators that no part holds is used instead, so the
// text reads back to the same list; "" when no separator fits or the list is empty.
std::string format_filter_text(const std::vector<FileFilter>& filters);

// The default list: text 2024 through the language, falling back to the built-in text 2024
// when a translation does not parse.
std::vector<FileFilter> default_filters();

// The list as the file dialogs take it: description and pattern pairs.
std::vector<std::pair<std::string, std::string>>
dialog_filters(const std::vector<FileFilter>& list);

} // namespace vx
