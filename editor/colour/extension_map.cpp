/*
 * Finds a file's syntax by trying three sections of the map in turn, each through the same lookup.
 * An empty result means "go on to the next section", so an entry with an empty value counts as no
 * entry. The title is first cut down to a bare file name, and the first line to a bare program
 * name.
 */
#include "editor/colour/extension_map.h"

#include "platform/profile/profile.h"
#include "platform/text/ascii.h"

namespace vx::colour {
namespace {

constexpr std::size_t kSyntaxNameSize = 127; // a syntax name is read up to 126 characters

std::string_view file_name_of(std::string_view title) {
    if (!title.empty() && title.back() == '*') title.remove_suffix(1);
    const std::size_t slash = title.rfind('/');
    return slash == std::string_view::npos ? title : title.substr(slash + 1);
}

bool blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

ExtensionMap::ExtensionMap(std::string_view body) {
    // The sections hold their own strings, so the body need not outlive the constructor.
    const profile::Text text{std::string(body)};
    names_ = text.section("FILENAMES");
    interpreters_ = text.section("INTERPRETERS");
    extensions_ = text.section("EXTENSIONS");
}

std::string ExtensionMap::lookup(const Section& s, std::string_view key) {
    // Names without an extension arrive here as an empty key, which must not match an entry with
    // an empty name.
    if (key.empty()) return {};
    const std::pair<std::string, std::string>* found = nullptr;
    for (const auto& kv : s)
        if (kv.first == key) {
            found = &kv;
            break;
        }
    // A second pass, not a looser first one: an exact match further down the section wins over an
    // earlier one that differs in case. Within a pass the first entry wins.
    if (!found)
        for (const auto& kv : s)
            if (ascii::equal_ignoring_case(kv.first, key)) {
                found = &kv;
                break;
            }
    if (!found) return {};
    return found->second.substr(0, kSyntaxNameSize - 1);
}

std::string ExtensionMap::extension_of(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return std::string(name.substr(dot + 1));
}

std::string ExtensionMap::interpreter_of(std::string_view line) {
    if (line.substr(0, 2) != "#!") return {};
    line.remove_prefix(2);
    std::vector<std::string_view> words;
    while (!line.empty()) {
        while (!line.empty() && blank(line.front()))
            line.remove_prefix(1);
        std::size_t n = 0;
        while (n < line.size() && !blank(line[n]) && line[n] != '\r' && line[n] != '\n')
            ++n;
        // Only blanks, or the line's own ending, were left.
        if (n == 0) break;
        words.push_back(line.substr(0, n));
        line.remove_prefix(n);
    }
    auto base = [](std::string_view w) {
        const std::size_t slash = w.rfind('/');
        return slash == std::string_view::npos ? w : w.substr(slash + 1);
    };
    if (words.empty()) return {};
    std::string_view program = base(words[0]);
    // "#!/usr/bin/env -S A=1 python3 -u" skips the option and the assignment and gives "python3".
    // An env line that names no program gives an empty result.
    if (program == "env")
        for (std::size_t i = 1; i < words.size(); ++i) {
            if (words[i].front() == '-' || words[i].find('=') != std::string_view::npos) continue;
            return std::string(base(words[i]));
        }
    return program == "env" ? std::string() : std::string(program);
}

std::string ExtensionMap::syntax_for(std::string_view title, std::string_view first_line) const {
    const std::string_view name = file_name_of(title);
    if (std::string s = lookup(names_, name); !s.empty()) return s;
    if (std::string program = interpreter_of(first_line); !program.empty()) {
        // python3.11 is served by an entry for python3.11, else python3, else python.
        std::string key = program;
        for (;;) {
            if (std::string s = lookup(interpreters_, key); !s.empty()) return s;
            std::size_t cut = key.size();
            while (cut > 0 && ((key[cut - 1] >= '0' && key[cut - 1] <= '9') || key[cut - 1] == '.'))
                --cut;
            // Cuts at the last dot if that keeps more than dropping all trailing digits and dots.
            // "python3.11" would drop to length 6, but its dot at 7 leaves "python3"; the next
            // round has no dot and leaves "python". There nothing more can be cut, and the loop
            // ends.
            if (const std::size_t dot = key.rfind('.'); dot != std::string::npos && dot > 0)
                cut = std::max(cut, dot);
            if (cut == 0 || cut == key.size()) break;
            key.resize(cut);
        }
    }
    return lookup(extensions_, extension_of(name));
}

} // namespace vx::colour
