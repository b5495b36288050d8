/*
 * Locates the help directory, turns a keyword into a page's file name and searches the pages'
 * text. A search reads each page from disk, strips it with page_text, folds its letters and looks
 * for every word as a plain substring; title and excerpt are worked out only for a page that
 * matches. Nothing is kept between calls, so a search sees the pages as they are on disk at that
 * moment.
 */
#include "platform/help/help_pages.h"

#include "platform/paths/paths.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace vx::help {
namespace {

bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Folds byte by byte, so the result is as long as the input and an offset found in one fits the
// other; search_pages relies on that. The cast is needed because a byte above 127 may be a
// negative char, which std::tolower does not accept.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The entities the pages use, as UTF-8.
constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
    {"&amp;", "&"},        {"&lt;", "<"},          {"&gt;", ">"},        {"&quot;", "\""},
    {"&#39;", "'"},        {"&apos;", "'"},        {"&nbsp;", " "},      {"&ndash;", "\u2013"},
    {"&mdash;", "\u2014"}, {"&hellip;", "\u2026"}, {"&rarr;", "\u2192"}, {"&larr;", "\u2190"},
};

// Around `at` in `text`: about `width` bytes, cut at blanks.
std::string excerpt_at(const std::string& text, std::size_t at, std::size_t width) {
    // A third of the width goes before the match: at 200 with width 160 the piece runs from 147 to
    // 307, or to the end of a shorter text.
    std::size_t from = at > width / 3 ? at - width / 3 : 0;
    std::size_t to = std::min(text.size(), from + width);
    if (from > 0) {
        const std::size_t blank = text.find(' ', from);
        // Moves on to the start of a word, but only if that blank lies before the match, which
        // would otherwise be cut off.
        if (blank != std::string::npos && blank < at) from = blank + 1;
    }
    if (to < text.size()) {
        const std::size_t blank = text.rfind(' ', to);
        if (blank != std::string::npos && blank > at) to = blank;
    }
    std::string out = text.substr(from, to - from);
    if (from > 0) out.insert(0, "\u2026");
    if (to < text.size()) out += "\u2026";
    return out;
}

} // namespace

std::string page_text(std::string_view html) {
    std::string out;
    // A blank is held back until the next visible character, so runs become one space and none is
    // left at either end.
    bool blank = false;
    auto put = [&](std::string_view s) {
        for (char c : s) {
            const bool is_blank = c == ' ' || c == '\n' || c == '\t' || c == '\r';
            if (is_blank) {
                blank = !out.empty();
                continue;
            }
            if (blank) out += ' ';
            blank = false;
            out += c;
        }
    };
    for (std::size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            // The head's title and any script or style are no part of the text read.
            for (std::string_view skip : {"<title", "<script", "<style"}) {
                // Leaves i on the closing tag, which the code after the loop drops like any other
                // tag. An element that is never closed drops the rest of the page.
                if (lower(html.substr(i, skip.size())) != skip) continue;
                const std::string close = "</" + std::string(skip.substr(1));
                const std::size_t end = lower(html.substr(i)).find(close);
                i = end == std::string::npos ? html.size() : i + end;
                break;
            }
            const std::size_t end = html.find('>', i);
            i = end == std::string_view::npos ? html.size() : end + 1;
            // Counts as a blank, so words parted only by tags do not run together.
            put(" ");
            continue;
        }
        if (c == '&') {
            bool done = false;
            for (const auto& [name, shown] : kEntities) {
                if (html.substr(i, name.size()) == name) {
                    // The decoded character is not scanned again, so an escaped ampersand followed
                    // by "lt;" stays literal text.
                    put(shown);
                    i += name.size();
                    done = true;
                    break;
                }
            }
            if (done) continue;
        }
        put(html.substr(i, 1));
        ++i;
    }
    return out;
}

std::vector<PageMatch> search_pages(const std::string& help_dir, std::string_view query) {
    std::vector<std::string> words;
    const std::string q = lower(query);
    for (std::size_t i = 0; i < q.size();) {
        // The last word has no blank after it, and min turns npos into the end of the query. Two
        // blanks in a row give end == i and add no word.
        const std::size_t end = std::min(q.find_first_of(" \t", i), q.size());
        if (end > i) words.push_back(q.substr(i, end - i));
        i = end + 1;
    }
    std::vector<PageMatch> found;
    if (words.empty() || help_dir.empty()) return found;
    std::vector<std::string> files = paths::expand_wildcard(paths::join(help_dir, "*.html"));
    // The index first: it names what every other page is about.
    std::stable_partition(files.begin(), files.end(),
                          [](const std::string& f) { return paths::name_of(f) == kIndexPage; });
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string html{std::istreambuf_iterator<char>(in), {}};
        const std::string text = page_text(html);
        const std::string folded = lower(text);
        std::size_t first = std::string::npos;
        bool all = true;
        for (const std::string& w : words) {
            const std::size_t at = folded.find(w);
            if (at == std::string::npos) {
                all = false;
                break;
            }
            // The earliest hit of all the words, whatever their order in the query, is where the
            // excerpt is taken.
            first = std::min(first, at);
        }
        if (!all) continue;
        PageMatch m;
        m.page = paths::name_of(file);
        const std::string lhtml = lower(html);
        // Offsets from the folded copy cut the original, so the title keeps its capitals; 7 is the
        // length of the opening tag.
        const std::size_t t = lhtml.find("<title>");
        const std::size_t t_end = t == std::string::npos ? t : lhtml.find("</title>", t);
        m.title = t_end == std::string::npos
                      ? m.page
                      : page_text(std::string_view(html).substr(t + 7, t_end - t - 7));
        if (m.title.empty()) m.title = m.page;
        m.excerpt = excerpt_at(text, first, 160);
        found.push_back(std::move(m));
    }
    return found;
}

std::string find_help_dir(const std::string& program_dir) {
    // The build tree keeps the pages beside the program, an installed tree in
    // share/vorelix/help beside its bin directory.
    for (const std::string& dir : {paths::join(program_dir, "help"), program_dir,
                                   paths::qualify("../share/vorelix/help", program_dir)}) {
        if (is_file(paths::join(dir, kIndexPage))) return dir;
    }
    return {};
}

std::string page_for_keyword(std::string_view keyword) {
    std::string name;
    bool gap = false;
    for (unsigned char c : keyword) {
        if (std::isalnum(c)) {
            // A gap is written only once a letter or digit follows and the name has begun, so "
            // Key / assignments!" gives "key_assignments.html" with no "_" at either end.
            if (gap && !name.empty()) name += '_';
            gap = false;
            name += static_cast<char>(std::tolower(c));
        } else {
            gap = true;
        }
    }
    if (name.empty()) return {};
    return name + ".html";
}

} // namespace vx::help
