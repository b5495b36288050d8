/*
 * Turns stored settings and document bytes into the text that is drawn. header_text expands
 * placeholders in one pass, so a percent sign inside the title is not expanded again. display_line
 * tries a quick ASCII pass first and starts over with the general cell walk when it meets another
 * byte.
 */
#include "editor/print/print_text.h"

#include "platform/host/codepage.h"

#include <cctype>
#include <cstdio>

namespace vx::print {

std::string header_text(std::string_view format, int page, const JobFacts& facts) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        // A percent sign at the very end has no letter to go with it and prints nothing.
        if (++i >= format.size()) break;
        char buf[64] = "";
        switch (std::tolower(static_cast<unsigned char>(format[i]))) {
        case 'p':
            out += std::to_string(page);
            break;
        case 'f':
            out += facts.title;
            break;
        case 'd': {
            std::tm tm{};
            if (!facts.modified && facts.file_time) {
                ::localtime_r(&*facts.file_time, &tm);
                std::strftime(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &tm);
            } else {
                ::localtime_r(&facts.job_time, &tm);
                std::strftime(buf, sizeof buf, "%m/%d/%y %H:%M:%S", &tm);
            }
            out += buf;
            break;
        }
        default:
            break; // both characters are dropped
        }
    }
    return out;
}

std::string display_line(std::string_view bytes, const core::CellRules& rules, int charset) {
    std::string out;
    out.reserve(bytes.size() + 16);
    // Printable ASCII and tabs, the common case, without the general unit walk.
    std::size_t plain = 0;
    while (plain < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[plain]);
        if (c == '\t') {
            // In this pass each output byte is one cell, so the length is the column: after 3
            // characters with tab size 8, 5 spaces are added. The tab size must not be 0.
            out.append(rules.tab_size - out.size() % rules.tab_size, ' ');
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            break;
        }
        ++plain;
    }
    if (plain == bytes.size()) return out;
    // The general walk counts cells from the start of the line, so the partial result is thrown
    // away rather than continued.
    out.clear();
    const codepage::Page page = codepage::page_for_charset(charset);
    std::uint64_t cell = 0;
    for (std::uint32_t at = 0; at < bytes.size();) {
        if (bytes[at] == '\f') { // kept for the page break
            out += '\f';
            ++at;
            continue;
        }
        const core::CellUnit u = core::unit_at(bytes, at, cell, rules);
        switch (u.kind) {
        case core::UnitKind::Tab:
            out.append(u.width, ' ');
            break;
        case core::UnitKind::Escape: {
            char buf[8];
            // Byte 0x1B, for example, is drawn as <1B>.
            std::snprintf(buf, sizeof buf, "<%02X>", static_cast<unsigned char>(bytes[at]));
            out += buf;
            break;
        }
        case core::UnitKind::Text:
            if (rules.utf8)
                out.append(bytes.substr(at, u.length));
            else
                core::append_utf8(
                    out, codepage::to_unicode(page, static_cast<unsigned char>(bytes[at])));
            break;
        }
        // Cells are counted apart from the output length, because a UTF-8 character may take
        // several bytes; unit_at is given this count as the column.
        cell += u.width;
        // A unit of length 0 still moves on one byte, so the loop ends.
        at += u.length ? u.length : 1;
    }
    return out;
}

} // namespace vx::print
