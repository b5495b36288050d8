/*
 * Reads and edits INI-style text by byte offsets into one string, so lines an edit does not touch
 * keep their exact bytes. Each lookup splits the body into lines, finds the first section of the
 * wanted name and scans that section's key lines; no parsed form is kept between calls. The read
 * functions load the file afresh and take no lock. Writes go through write_strings, which takes
 * the lock, reads the file, applies Text::set for each entry and replaces the file only if the
 * text changed.
 */
#include "platform/profile/profile.h"
#include "platform/files/fd_io.h"
#include "platform/files/replace_file.h"
#include "platform/text/ascii.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx::profile {
namespace {

bool same_name(std::string_view a, std::string_view b) {
    return ascii::equal_ignoring_case(a, b);
}

std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// One line of the file: [begin, end) excludes the line end; next is where the next line starts.
struct Line {
    std::size_t begin, end, next;
};

// Offsets rather than copies, so set() can edit the body in place. A CR before the LF belongs to
// the line end: "a\r\nb" gives {0,1,3} and {3,4,4}. In that last line next equals end, which is
// how set() learns that the line end is missing. An empty body gives no lines.
std::vector<Line> split_lines(const std::string& body) {
    std::vector<Line> lines;
    std::size_t pos = 0;
    while (pos < body.size()) {
        std::size_t nl = body.find('\n', pos);
        std::size_t end = nl == std::string::npos ? body.size() : nl;
        std::size_t next = nl == std::string::npos ? body.size() : nl + 1;
        if (end > pos && body[end - 1] == '\r') --end;
        lines.push_back({pos, end, next});
        pos = next;
    }
    return lines;
}

// Section header name, or false when the line is not a header.
bool header_name(std::string_view line, std::string_view& name) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[') return false;
    // The first ']' closes the name and text after it is ignored, so "[A] x" is a header named
    // "A".
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) return false;
    name = trim(line.substr(1, close - 1));
    return true;
}

// Both views point into the caller's text and live only as long as it does. The line splits at its
// first '=', so "K = a=b" gives "K" and "a=b". An empty value is accepted, an empty key is not.
bool key_line(std::string_view line, std::string_view& key, std::string_view& value) {
    std::string_view t = trim(line);
    if (t.empty() || t.front() == ';') return false;
    std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return false;
    key = trim(line.substr(0, eq));
    value = trim(line.substr(eq + 1));
    return !key.empty();
}

// Calls f(index, key, value) for every key line in the first matching section... in file order.
// Returns the index range of that section's lines [first, last) and whether it exists.
struct SectionSpan {
    bool found = false;
    // Meaningful only when found is true; otherwise they stay 0.
    std::size_t header = 0, first = 0, last = 0;
};

SectionSpan find_section(const std::string& body, const std::vector<Line>& lines,
                         std::string_view section) {
    SectionSpan span;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view name;
        std::string_view text(body.data() + lines[i].begin, lines[i].end - lines[i].begin);
        if (!header_name(text, name)) continue;
        // The next header, whatever its name, ends the section. A second section of the same name
        // is therefore never merged in or searched.
        if (span.found) {
            span.last = i;
            return span;
        }
        if (same_name(name, section)) {
            // The end is set to the end of the file first, which stands when no further header
            // follows.
            span = {true, i, i + 1, lines.size()};
        }
    }
    return span;
}

// The first line end decides for the whole file, so added lines match it; a text without any gets
// "\n".
std::string line_end_of(const std::string& body) {
    std::size_t nl = body.find('\n');
    if (nl != std::string::npos && nl > 0 && body[nl - 1] == '\r') return "\r\n";
    return "\n";
}

bool read_file(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.clear();
    bool ok = files::read_to_end(fd, out);
    ::close(fd);
    return ok;
}

// The result of read_file is not passed on: a file that cannot be opened reads as an empty text,
// so the readers fall back to their defaults.
Text load(const std::string& path) {
    Text t;
    read_file(path, t.body);
    return t;
}

} // namespace

bool Text::find(std::string_view sect, std::string_view key, std::string& value) const {
    auto lines = split_lines(body);
    SectionSpan span = find_section(body, lines, sect);
    if (!span.found) return false;
    for (std::size_t i = span.first; i < span.last; ++i) {
        std::string_view k, v;
        std::string_view text(body.data() + lines[i].begin, lines[i].end - lines[i].begin);
        if (key_line(text, k, v) && same_name(k, key)) {
            // Copied out because v points into body. When the key is missing, value keeps what the
            // caller had in it.
            value.assign(v);
            return true;
        }
    }
    return false;
}

std::vector<std::pair<std::string, std::string>> Text::section(std::string_view sect) const {
    std::vector<std::pair<std::string, std::string>> out;
    auto lines = split_lines(body);
    SectionSpan span = find_section(body, lines, sect);
    if (!span.found) return out;
    for (std::size_t i = span.first; i < span.last; ++i) {
        std::string_view k, v;
        std::string_view text(body.data() + lines[i].begin, lines[i].end - lines[i].begin);
        if (key_line(text, k, v)) out.emplace_back(std::string(k), std::string(v));
    }
    return out;
}

bool Text::has_section(std::string_view sect) const {
    auto lines = split_lines(body);
    return find_section(body, lines, sect).found;
}

// Replaces the first matching key, else adds the key to the section, else appends a new section.
// Names and value go in as given, so write_strings checks them for line ends beforehand.
void Text::set(std::string_view sect, std::string_view key, std::string_view value) {
    const std::string eol = line_end_of(body);
    std::string entry;
    entry.append(key).append("=").append(value);
    auto lines = split_lines(body);
    SectionSpan span = find_section(body, lines, sect);
    if (!span.found) {
        // Ends an unfinished last line first, or the header would join it, then leaves a blank
        // line. Setting k=2 in B on "[A]\nx=1" gives "[A]\nx=1\n\n[B]\nk=2\n".
        if (!body.empty() && body.back() != '\n') body += eol;
        if (!body.empty()) body += eol;
        body.append("[").append(sect).append("]").append(eol).append(entry).append(eol);
        return;
    }
    // Starting at the header puts the first key of an empty section directly below it.
    std::size_t last_content = span.header;
    for (std::size_t i = span.first; i < span.last; ++i) {
        std::string_view k, v;
        std::string_view text(body.data() + lines[i].begin, lines[i].end - lines[i].begin);
        if (key_line(text, k, v) && same_name(k, key)) {
            // Only the text between begin and end is replaced, so the line keeps its own line end.
            // The offsets in lines are stale after this, hence the immediate return.
            body.replace(lines[i].begin, lines[i].end - lines[i].begin, entry);
            return;
        }
        // Comments count as content, blank lines do not. In "[A]\nx=1\n\n[B]\n" a new y=2 goes in
        // at offset 8, right after x=1, and the blank line still separates the sections.
        if (!trim(text).empty()) last_content = i;
    }
    // Insert after the section's last non-blank line.
    const Line& after = lines[last_content];
    std::size_t at = after.next;
    std::string insert = entry + eol;
    if (after.next == after.end) insert = eol + entry + eol; // last line had no line end
    body.insert(at, insert);
}

// Takes an optional '-' and then digits: "-12x" gives -12, while "+5" and "" give 0.
int parse_int(std::string_view value) {
    bool negative = false;
    std::size_t i = 0;
    if (i < value.size() && value[i] == '-') {
        negative = true;
        ++i;
    }
    long long n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10 + (value[i] - '0');
        // Clamping after every digit also keeps n * 10 + 9 within long long, however many digits
        // follow.
        if (n > INT_MAX) n = INT_MAX; // saturate rather than wrap
    }
    return static_cast<int>(negative ? -n : n);
}

std::string read_string(const std::string& path, std::string_view section, std::string_view key,
                        std::string_view def, std::size_t size) {
    std::string value;
    if (!load(path).find(section, key, value)) value.assign(def);
    // Must come before the next line, where size - 1 would wrap around for 0. The default is cut
    // as well: "abcdef" with size 4 returns "abc".
    if (size == 0) return {};
    if (value.size() > size - 1) value.resize(size - 1);
    return value;
}

int read_int(const std::string& path, std::string_view section, std::string_view key, int def) {
    std::string value;
    // Only a missing key gives def; a key with an empty value goes on to parse_int and reads as 0.
    if (!load(path).find(section, key, value)) return def;
    return parse_int(value);
}

std::vector<std::pair<std::string, std::string>> read_section(const std::string& path,
                                                              std::string_view section) {
    return load(path).section(section);
}

bool has_section(const std::string& path, std::string_view section) {
    return load(path).has_section(section);
}

namespace {

// A key, a section name or a value that holds a line end would break the file's lines.
bool has_eol(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

// A '=' in the key would move the split when the line is read back: key "a=b" would be found as
// "a". In a value it does no harm.
bool writable(std::string_view key, std::string_view value) {
    return !key.empty() && !has_eol(key) && !has_eol(value) &&
           key.find('=') == std::string_view::npos;
}

} // namespace

bool write_strings(const std::string& path, std::string_view section,
                   const std::vector<std::pair<std::string, std::string>>& entries) {
    if (has_eol(section)) return false;
    bool all = true, any = false;
    for (const auto& [key, value] : entries) {
        const bool ok = writable(key, value);
        all = all && ok;
        any = any || ok;
    }
    // With nothing to write, an empty list included, it returns before a lock file is created.
    if (!any) return false;

    // The lock is a file of its own because the profile is replaced: a lock on the old file would
    // not stop a program that opens the new one. It is left in place afterwards.
    std::string lock_path = path + ".lock";
    int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_fd < 0) return false;
    // Blocks until the other holder lets go; a signal can interrupt the wait, which then starts
    // again.
    while (::flock(lock_fd, LOCK_EX) != 0) {
        if (errno != EINTR) {
            ::close(lock_fd);
            return false;
        }
    }

    bool ok = false;
    Text text;
    struct stat st {};
    bool existed = ::stat(path.c_str(), &st) == 0;
    // The read happens under the lock, so it sees what the previous writer left. If an existing
    // file cannot be read, nothing is written; otherwise the new keys alone would replace its
    // content.
    if (!existed || read_file(path, text.body)) {
        const std::string before = text.body;
        // Entries are applied in order, so for a key given twice the later value stays.
        for (const auto& [key, value] : entries)
            if (writable(key, value)) text.set(section, key, value);
        if (existed && text.body == before) {
            ok = true; // every value is there already: no write, no sync
        } else {
            // A profile that is a link (a dotfiles checkout) is written through it.
            files::ReplaceOptions o;
            o.new_mode = 0600;
            ok = files::replace_file(
                     path, [&](int fd) { return files::write_all(fd, text.body); }, o)
                     .status == files::ReplaceStatus::Ok;
        }
    }
    ::flock(lock_fd, LOCK_UN);
    ::close(lock_fd);
    // The file may have been written and the result still be false, when some entry was left out.
    return ok && all;
}

bool write_string(const std::string& path, std::string_view section, std::string_view key,
                  std::string_view value) {
    return write_strings(path, section, {{std::string(key), std::string(value)}});
}

bool write_int(const std::string& path, std::string_view section, std::string_view key, int value) {
    return write_string(path, section, key, std::to_string(value));
}

} // namespace vx::profile
