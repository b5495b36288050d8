/*
 * Decides whether a line of tool output is an error and extracts its file, line number and
 * message. prepare_error_parsing does once what is the same for all lines: it reads the field
 * order, splits the keywords and builds their shift tables and the scan pattern. parse_error_line
 * then scans a line and accepts it when it gives a nonzero line number and a file the resolver
 * finds; failing that, a keyword in the line is enough. existing_file is a lookup that a resolver
 * can use.
 */
#include "editor/tools/error_parsing.h"

#include "editor/tools/project_settings.h"
#include "platform/paths/paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace vx::tools {
namespace {

// Reads one number in the manner of %d. A number out of range gives 0 but still counts as given,
// so "-1,2,3" yields 0, 2, 3.
int field_number(std::string_view s, std::size_t& i, bool& given) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    std::size_t start = i;
    long n = 0;
    // Stops adding digits once n reaches 100, so a long number cannot overflow; the next loop
    // skips the rest, leaving i at the separator.
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 100)
        n = n * 10 + (s[i++] - '0');
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    given = i > start;
    if (!given || negative || n < 1 || n > static_cast<long>(kScanFields)) return 0;
    return static_cast<int>(n);
}

unsigned char upper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// True when the keyword (in upper case) occurs in the text, ASCII case ignored: a Horspool
// search whose shift table holds both cases of each letter.
bool horspool_find(std::string_view text, const ErrorParsingSettings::Keyword& kw) {
    const std::string& k = kw.upper;
    const std::size_t m = k.size();
    // The shifts are stored in bytes, so a keyword longer than 255 takes the plain search. An
    // empty one must not get here, since its last byte is read below.
    if (m > 255) return contains_ignoring_case(text, k);
    const auto last = static_cast<unsigned char>(k[m - 1]);
    std::size_t i = 0;
    while (i + m <= text.size()) {
        const auto c = static_cast<unsigned char>(text[i + m - 1]);
        if (upper(c) == last) {
            std::size_t j = 0;
            while (j + 1 < m && upper(static_cast<unsigned char>(text[i + j])) ==
                                    static_cast<unsigned char>(k[j]))
                ++j;
            if (j + 1 >= m) return true;
        }
        // The shift is at least 1, because the table is built without the keyword's last byte, so
        // the loop moves on.
        i += kw.shift[c];
    }
    return false;
}

} // namespace

ErrorParsingSettings prepare_error_parsing(const std::string& format, const std::string& order,
                                           const std::string& text) {
    ErrorParsingSettings s;
    s.format = format;
    int* targets[] = {&s.file_field, &s.line_field, &s.message_field};
    std::size_t i = 0;
    bool go_on = true;
    // A gap ends the reading for good: "1,,3" gives 1, 0, 0.
    for (int* t : targets) {
        bool given = false;
        *t = go_on ? field_number(order, i, given) : 0;
        // Like "%d,%d,%d": a missing number or separator ends the reading.
        go_on = go_on && given && i < order.size() && order[i] == ',';
        if (go_on) ++i;
    }
    std::size_t start = 0;
    // Spaces around a comma stay part of the keyword. An empty piece keeps its slot and is passed
    // over when lines are parsed.
    for (std::size_t k = 0; k < s.keywords.size() && start <= text.size(); ++k) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        s.keywords[k] = text.substr(start, comma - start);
        start = comma + 1;
    }
    s.pattern = ScanPattern(format);
    for (std::size_t k = 0; k < s.keywords.size(); ++k) {
        ErrorParsingSettings::Keyword& kw = s.upper_keywords[k];
        kw.upper = s.keywords[k];
        for (char& c : kw.upper)
            c = static_cast<char>(upper(static_cast<unsigned char>(c)));
        const std::size_t m = std::min<std::size_t>(kw.upper.size(), 255);
        kw.shift.fill(static_cast<std::uint8_t>(m));
        // A later occurrence overwrites an earlier one with a smaller shift. For ERROR (m = 5), E
        // gets 4, R first 3 and then 2, O gets 1, and other bytes keep 5.
        for (std::size_t j = 0; j + 1 < m; ++j) {
            const auto c = static_cast<unsigned char>(kw.upper[j]);
            const auto shift = static_cast<std::uint8_t>(m - 1 - j);
            kw.shift[c] = shift;
            if (c >= 'A' && c <= 'Z') kw.shift[c + 32] = shift; // the lower-case letter too
        }
    }
    return s;
}

ErrorParsingSettings prepare_error_parsing(const ProjectSettings& p) {
    return prepare_error_parsing(p.error_format, p.error_order, p.error_text);
}

// Returns the qualified path, or an empty string for anything but a regular file; stat follows
// links, so a link to a regular file counts.
std::string existing_file(const std::string& name, const std::string& dir) {
    if (name.empty()) return {};
    std::string full = paths::qualify(name, dir);
    struct stat st {};
    if (::stat(full.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return full;
}

bool contains_ignoring_case(std::string_view hay, std::string_view needle) {
    if (needle.empty()) return false;
    if (needle.size() > hay.size()) return false;
    const unsigned char first = upper(static_cast<unsigned char>(needle[0]));
    for (std::size_t i = 0; i + needle.size() <= hay.size(); ++i) {
        if (upper(static_cast<unsigned char>(hay[i])) != first) continue;
        std::size_t k = 1;
        while (k < needle.size() && upper(static_cast<unsigned char>(hay[i + k])) ==
                                        upper(static_cast<unsigned char>(needle[k])))
            ++k;
        if (k == needle.size()) return true;
    }
    return false;
}

bool parse_error_line(const ErrorParsingSettings& s, std::string_view line,
                      const FileResolver& resolve, ErrorEntry& out) {
    std::array<std::string_view, kScanFields> fields;
    s.pattern.scan(line, fields);
    auto field = [&](int n) -> std::string_view {
        return n >= 1 && n <= static_cast<int>(kScanFields)
                   ? fields[static_cast<std::size_t>(n - 1)]
                   : std::string_view();
    };
    const std::string_view file_text = field(s.file_field);
    const std::string_view line_text = field(s.line_field);
    out.file.clear();
    out.line = 0;
    if (!line_text.empty()) {
        std::size_t i = 0;
        while (i < line_text.size() && (line_text[i] == ' ' || line_text[i] == '\t'))
            ++i;
        std::int64_t n = 0;
        // Digits after n has reached 2^40 are passed over without being added, so the
        // multiplication stays within 64 bits.
        for (; i < line_text.size() && line_text[i] >= '0' && line_text[i] <= '9'; ++i)
            if (n < (std::int64_t{1} << 40)) n = n * 10 + (line_text[i] - '0');
        out.line = n;
    }
    // The resolver may ask the file system, so it is called only when there is a line number to go
    // with the name.
    if (out.line != 0 && !file_text.empty()) out.file = resolve(std::string(file_text));
    bool accepted = !out.file.empty() && out.line != 0;
    if (!accepted) {
        // A line accepted by keyword names no file, but out.line keeps the number that was read.
        out.file.clear();
        for (const ErrorParsingSettings::Keyword& kw : s.upper_keywords) {
            if (kw.upper.empty() || kw.upper.size() > line.size()) continue;
            if (horspool_find(line, kw)) {
                accepted = true;
                break;
            }
        }
    }
    if (!accepted) return false;
    const std::string_view message = field(s.message_field);
    // Without a message field the whole line is shown.
    out.text = message.empty() ? line : message;
    return true;
}

} // namespace vx::tools
