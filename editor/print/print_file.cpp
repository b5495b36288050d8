/*
 * Streams the job's file line by line through display_line into a Paginator, which gets
 * header_text as callbacks for headers and footers. A false from line ends the loop and skips
 * finish.
 */
#include "editor/print/print_file.h"

#include <fstream>

namespace vx::print {

bool print_lines(const PrintJob& job, PrintSurface& surface, const PageGeometry& geometry) {
    std::ifstream in(job.file, std::ios::binary);
    if (!in) return false;
    const bool cr_only = job.line_end == core::LineEndKind::Cr;
    Paginator pages(
        surface, geometry, [&](int p) { return header_text(job.header, p, job.facts); },
        [&](int p) { return header_text(job.footer, p, job.facts); });
    pages.begin();
    std::string line;
    bool ok = true;
    while (ok && std::getline(in, line, cr_only ? '\r' : '\n')) {
        // Both pairs are split at LF, so the CR is left at the end of this line or at the start of
        // the next.
        if (!cr_only) {
            if (!line.empty() && line.back() == '\r') line.pop_back();   // CR LF
            if (!line.empty() && line.front() == '\r') line.erase(0, 1); // LF CR
        }
        ok = pages.line(display_line(line, job.rules, job.charset));
    }
    return ok && pages.finish();
}

} // namespace vx::print
