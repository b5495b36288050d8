// Phase "composite": merging the two section lists into one ordered list, and writing it as
// the composite file.
#pragma once

#include "compare/engine/compare_section.h"

#include <string>

namespace vx::compare {

// Walks both lists in order and emits composite sections by ten rules, tested in order:
// done; right remainder (moved when partnered, else right-only); left remainder (likewise);
// a left-only section; a left section without partner is passed over; a left section whose
// partner was used is moved-left; a right section without partner keeps its own state; a
// right section whose partner was used is moved-right; partners of each other are Same; else
// the smaller block (the right one on equal sizes) is the moved one. Marks the per-file
// sections it uses Consumed. Lines of Same sections are the right file's.
SectionList build_composite(SectionList& left, SectionList& right);

// The composite file: for every section and every line of it, the section's four-character
// marker and the line's text; a line without a line feed of its own (the file's last line,
// a 512-byte piece) is followed by one so the next marker starts a line.
void append_composite_text(const SectionList& composite, const FileText& left,
                           const FileText& right, std::string& out);

// Calls sink(bytes) with the composite file in pieces of about `chunk` bytes; stops and
// returns false as soon as the sink does.
template <class Sink>
bool write_composite(const SectionList& composite, const FileText& left, const FileText& right,
                     Sink&& sink, std::size_t chunk = 1 << 20);

template <class Sink>
bool write_composite(const SectionList& composite, const FileText& left, const FileText& right,
                     Sink&& sink, std::size_t chunk) {
    std::string buf;
    buf.reserve(chunk + 1024);
    for (const CompareSection& s : composite) {
        const FileText& f = s.side == Side::Left ? left : right;
        const char* marker = state_marker(s.state);
        for (int i = s.first; i <= s.last; ++i) {
            std::string_view t = f.text(i);
            buf.append(marker, 4);
            buf.append(t);
            if (t.empty() || t.back() != '\n') buf.push_back('\n');
            if (buf.size() >= chunk) {
                if (!sink(std::string_view(buf))) return false;
                buf.clear();
            }
        }
    }
    return buf.empty() || sink(std::string_view(buf));
}

} // namespace vx::compare
