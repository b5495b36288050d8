/*
 * Reads and writes the list of open documents as numbered FILE and LINE entries with one ACTIVE
 * number in an ini file. The reader goes up from FILE1 and stops at the first missing or empty
 * entry, so the writer numbers without gaps and empties what a longer list left behind. ACTIVE
 * counts from 1 in the file, OpenFiles::active from 0.
 */
#include "editor/app/open_files.h"

#include "platform/profile/profile.h"
#include "platform/text/ascii.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <iterator>
#include <string_view>

namespace vx::app {
namespace {

std::string key(const char* base, std::size_t n) {
    return base + std::to_string(n);
}

// Linux paths run to 4096 bytes; the list reads them whole.
constexpr std::size_t kPathSize = 4097;

} // namespace

OpenFiles read_open_files(const std::string& ini_path) {
    profile::Text text;
    if (std::ifstream in(ini_path, std::ios::binary); in)
        text.body.assign(std::istreambuf_iterator<char>(in), {});
    OpenFiles open;
    std::string value;
    long active = 1;
    for (std::size_t n = 1;; ++n) {
        if (!text.find(kOpenFilesSection, key("FILE", n), value) || value.empty()) break;
        // An overlong or relative path is only skipped; the entries after it are still read.
        if (value.size() >= kPathSize || value.front() != '/') continue;
        OpenFile f;
        f.path = value;
        if (text.find(kOpenFilesSection, key("LINE", n), value))
            f.line = std::max(1, profile::parse_int(value));
        // ACTIVE counts the entries as written, before any was dropped.
        if (text.find(kOpenFilesSection, "ACTIVE", value) && profile::parse_int(value) == int(n))
            active = static_cast<long>(open.files.size()) + 1;
        // If FILE1 was dropped and ACTIVE is 2, FILE2 becomes the first file kept: active is 1
        // here and open.active ends as 0.
        open.files.push_back(std::move(f));
    }
    // An ACTIVE that named no kept entry leaves the first file active. An empty list gives 0 as
    // well, so check `files` before using it as an index.
    open.active = active >= 1 && static_cast<std::size_t>(active) <= open.files.size()
                      ? static_cast<std::size_t>(active - 1)
                      : 0;
    return open;
}

bool write_open_files(const std::string& ini_path, const OpenFiles& open) {
    const std::string section = kOpenFilesSection;
    std::vector<std::pair<std::string, std::string>> entries;
    std::size_t n = 0, active = 0;
    for (std::size_t i = 0; i < open.files.size(); ++i) {
        const OpenFile& f = open.files[i];
        // A line break would split the entry in the ini file. Skipped files do not raise n, which
        // keeps the numbers without gaps.
        if (f.path.empty() || f.path.find_first_of("\r\n") != std::string::npos) continue;
        ++n;
        if (i == open.active) active = n;
        entries.emplace_back(key("FILE", n), f.path);
        entries.emplace_back(key("LINE", n), std::to_string(std::clamp<long>(f.line, 1, INT_MAX)));
    }
    // Stays 0 when the active file was skipped; no entry has that number, so the reader takes the
    // first.
    entries.emplace_back("ACTIVE", std::to_string(active));
    // The entries of a longer list from before: emptied, so the list ends where it should.
    for (const auto& [k, v] : profile::read_section(ini_path, section)) {
        if (v.empty()) continue;
        for (std::string_view base : {"FILE", "LINE"}) {
            if (k.size() <= base.size() ||
                !ascii::equal_ignoring_case(std::string_view(k).substr(0, base.size()), base))
                continue;
            const std::string_view digits = std::string_view(k).substr(base.size());
            // With n at 2, "LINE3" is emptied and "FILE2" stays. A key such as "FILES" is not part
            // of the list and is left alone.
            if (digits.find_first_not_of("0123456789") == std::string_view::npos &&
                static_cast<std::size_t>(profile::parse_int(digits)) > n)
                entries.emplace_back(k, "");
        }
    }
    return profile::write_strings(ini_path, section, entries);
}

} // namespace vx::app
