// A print job's body, whatever the device: the file read one line at a time (memory does
// not grow with it), each line as the user sees it, laid out by the Paginator.
#pragma once

#include "editor/core/cell_map.h"
#include "editor/core/line_end.h"
#include "editor/print/paginator.h"
#include "editor/print/print_text.h"

#include <string>

namespace vx::print {

struct PrintJob {
    std::string file;           // the text to print (a temporary copy)
    core::LineEndKind line_end; // how its lines end
    core::CellRules rules;      // tabs and character set as the view shows them
    int charset = 0;            // CHARSET of the document
    JobFacts facts;             // %f and %d
    std::string header, footer; // HEADER and FOOTER
};

// Prints every line; false when the file cannot be read, the device failed or the surface
// says the job was cancelled.
bool print_lines(const PrintJob& job, PrintSurface& surface, const PageGeometry& geometry);

} // namespace vx::print
