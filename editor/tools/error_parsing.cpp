#include "editor/tools/error_parsing.h"

#include "editor/tools/project_settings.h"
#include "platform/paths/paths.h"

#include <sys/stat.h>

namespace vx::tools {
namespace {

int field_number(std::string_view s, std::size_t& i, bool& given) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
    std::size_t start = i;
    long n = 0;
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

} // namespace

ErrorParsingSettings prepare_error_parsing(const std::string& format, const std::string& order,
                                           const std::string& text) {
    ErrorParsingSettings s;
    s.format = format;
    int* targets[] = {&s.file_field, &s.line_field, &s.message_field};
    std::size_t i = 0;
    bool go_on = true;
    for (int* t : targets) {
        bool given = false;
        *t = go_on ? field_number(order, i, given) : 0;
        // Like "%d,%d,%d": a missing number or separator ends the reading.
        go_on = go_on && given && i < order.size() && order[i] == ',';
        if (go_on) ++i;
    }
    std::size_t start = 0;
    for (std::size_t k = 0; k < s.keywords.size() && start <= text.size(); ++k) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        s.keywords[k] = text.substr(start, comma - start);
        start = comma + 1;
    }
    return s;
}

ErrorParsingSettings prepare_error_parsing(const ProjectSettings& p) {
    return prepare_error_parsing(p.error_format, p.error_order, p.error_text);
}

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
    ScanFields fields;
    scan_format(s.format, line, fields);
    auto field = [&](int n) -> const std::string& {
        static const std::string empty;
        return n >= 1 && n <= static_cast<int>(kScanFields)
                   ? fields[static_cast<std::size_t>(n - 1)]
                   : empty;
    };
    const std::string& file_text = field(s.file_field);
    const std::string& line_text = field(s.line_field);
    out.file.clear();
    out.line = 0;
    if (!line_text.empty()) {
        std::size_t i = 0;
        while (i < line_text.size() && (line_text[i] == ' ' || line_text[i] == '\t'))
            ++i;
        std::int64_t n = 0;
        for (; i < line_text.size() && line_text[i] >= '0' && line_text[i] <= '9'; ++i)
            if (n < (std::int64_t{1} << 40)) n = n * 10 + (line_text[i] - '0');
        out.line = n;
    }
    if (out.line != 0 && !file_text.empty()) out.file = resolve(file_text);
    bool accepted = !out.file.empty() && out.line != 0;
    if (!accepted) {
        out.file.clear();
        for (const std::string& k : s.keywords)
            if (contains_ignoring_case(line, k)) {
                accepted = true;
                break;
            }
    }
    if (!accepted) return false;
    const std::string& message = field(s.message_field);
    out.text = message.empty() ? std::string(line) : message;
    return true;
}

} // namespace vx::tools
