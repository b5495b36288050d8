#include "compare/ui/editor_command.h"

namespace vx::compare::ui {

std::optional<std::vector<std::string>> split_command(std::string_view line) {
    std::vector<std::string> words;
    std::string word;
    bool in_word = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (in_word) words.push_back(std::move(word));
            word.clear();
            in_word = false;
            continue;
        }
        // Set before the quotes are looked at, so '' or "" yields an empty word instead of
        // nothing.
        in_word = true;
        if (c == '\'') {
            const std::size_t end = line.find('\'', i + 1);
            if (end == std::string_view::npos) return std::nullopt;
            word.append(line.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '"') {
            // Stops on the closing quote, which the outer loop's ++i then steps over; ab"c d"e
            // becomes the one word abc de.
            for (++i;; ++i) {
                if (i >= line.size()) return std::nullopt;
                if (line[i] == '"') break;
                if (line[i] == '\\' && i + 1 < line.size() &&
                    (line[i + 1] == '"' || line[i + 1] == '\\'))
                    ++i;
                word += line[i];
            }
        } else if (c == '\\' && i + 1 < line.size()) {
            // A backslash that ends the line fails the test above and is kept as itself.
            word += line[++i];
        } else {
            word += c;
        }
    }
    if (in_word) words.push_back(std::move(word));
    return words;
}

std::string fill_word(std::string_view word, std::string_view path, long line) {
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // A % that ends the word is copied as it is. %%l gives the text %l, because the first %
        // uses up the second.
        if (word[i] != '%' || i + 1 >= word.size()) {
            out += word[i];
            continue;
        }
        const char k = word[++i];
        if (k == 'p' || k == 'f')
            out += path;
        else if (k == 'l')
            out += std::to_string(line);
        else
            out += k;
    }
    return out;
}

std::optional<std::vector<std::string>> editor_argv(std::string_view setting, std::string_view path,
                                                    long line) {
    auto words = split_command(setting);
    if (!words || words->empty()) return std::nullopt;
    for (std::string& w : *words)
        w = fill_word(w, path, line);
    return words;
}

} // namespace vx::compare::ui
