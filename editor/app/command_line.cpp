/*
 * Turns the editor's start-up words, or one string holding them, into names and option values. A
 * string first goes through split_command_text; parse_arguments then sorts the words, using
 * option_letter to tell options from names and parse_line_value for the line number. Names stay as
 * typed until resolve_names makes full paths of them, so parsing does not depend on the current
 * directory.
 */
#include "editor/app/command_line.h"

#include "platform/paths/paths.h"

#include <cctype>
#include <climits>

namespace vx::app {
namespace {

// The option letter of a word, or 0 when the word is not one of our options. `inline_value`
// tells whether the value follows a colon in the same word.
char option_letter(std::string_view word, bool& inline_value) {
    // A letter with more text and no colon is no option: "/project" stays a file name and "-Mx" is
    // skipped, while "/p" alone is the print option.
    if (word.size() < 2 || (word[0] != '-' && word[0] != '/')) return 0;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(word[1])));
    if (letter != '#' && letter != 'M' && letter != 'P' && letter != 'W') return 0;
    if (word.size() == 2) {
        inline_value = false;
        return letter;
    }
    if (word[2] == ':') {
        inline_value = true;
        return letter;
    }
    return 0;
}

} // namespace

long parse_line_value(std::string_view value) {
    std::size_t i = 0;
    bool negative = false;
    if (i < value.size() && value[i] == '-') {
        negative = true;
        ++i;
    }
    long n = 0;
    for (; i < value.size() && std::isdigit(static_cast<unsigned char>(value[i])); ++i) {
        // Up to this limit n * 10 + 9 still fits in a long, so the step below cannot overflow, nor
        // can the negation at the end.
        if (n > (LONG_MAX - 9) / 10) {
            n = LONG_MAX / 10; // capped: no document has that many lines
            break;
        }
        n = n * 10 + (value[i] - '0');
    }
    return negative ? -n : n;
}

CommandLine parse_arguments(std::span<const std::string> args) {
    CommandLine out;
    bool line_seen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word.empty()) continue;
        bool inline_value = false;
        const char letter = option_letter(word, inline_value);
        if (letter == 0) {
            if (word[0] == '-') continue; // an option we do not know
            out.names.push_back(word);    // a name; one that begins with "/" is absolute
            continue;
        }
        std::string value;
        if (inline_value) {
            value = word.substr(3);
        } else if (i + 1 < args.size()) {
            // The next word is taken whatever it looks like: "-M -P x" gives the macro "-P" and
            // the name "x". An option that ends the list has an empty value.
            value = args[++i];
        }
        switch (letter) {
        case '#':
            // The first # counts even when its value is empty or not a number, whereas M, P and W
            // pass over an empty value and let a later one count.
            if (!line_seen) out.line = parse_line_value(value);
            line_seen = true;
            break;
        case 'M':
            if (!out.macro && !value.empty()) out.macro = value;
            break;
        case 'P':
            if (!out.print && !value.empty()) out.print = value;
            break;
        case 'W':
            if (!out.project && !value.empty()) out.project = value;
            break;
        default:
            break;
        }
    }
    return out;
}

std::vector<std::string> split_command_text(std::string_view text) {
    // The last character goes whatever it is: "a b" in quotes becomes the two words a and b, not
    // one name.
    if (!text.empty() && text.front() == '"') {
        text.remove_prefix(1);
        if (!text.empty()) text.remove_suffix(1);
    }
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        if (text[i] == '"') {
            // A quote without a partner falls through and stays part of an ordinary word. Quotes
            // inside a word are not special either, so -M:"a b" splits at the space.
            std::size_t close = text.find('"', i + 1);
            if (close != std::string_view::npos) {
                words.emplace_back(text.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
        }
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        words.emplace_back(text.substr(i, end - i));
        i = end;
    }
    return words;
}

// Duplicates are kept: a file that is named and also matched by a pattern appears twice.
std::vector<std::string> resolve_names(std::span<const std::string> names, const std::string& cwd) {
    std::vector<std::string> out;
    for (const std::string& name : names) {
        if (paths::has_wildcard(name)) {
            for (std::string& match : paths::expand_wildcard(name, cwd))
                out.push_back(std::move(match));
        } else {
            out.push_back(paths::qualify(name, cwd));
        }
    }
    return out;
}

} // namespace vx::app
