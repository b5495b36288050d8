// One print job on a QPrinter: a file (the temporary copy of a document or of its selection)
// laid out by the Paginator in the print font, streamed line by line.
#pragma once

#include "editor/core/cell_map.h"
#include "editor/core/line_end.h"
#include "editor/print/print_file.h"

#include <QFont>
#include <functional>
#include <string>

class QPrinter;

namespace vx {
struct Settings;
}

namespace vx::print::qt {

using PrintJobSpec = PrintJob;

// The print font: PRINTFONT's face as fontconfig gives it for a fixed-pitch font, else the
// system's monospace font (never a proportional one), in pixels for `dpi_y`: dpi_y / (72 /
// SIZE) in whole steps, with SIZE taken as 2 to 72; BOLD, ITALIC, UNDERLINE.
QFont print_font(const Settings& s, int dpi_y);

// Prints; `cancelled` is asked between lines (it lets the user interface work) and stops the
// job. True when every page was printed.
bool run_print_job(QPrinter& printer, const PrintJobSpec& job, const Settings& settings,
                   const std::function<bool()>& cancelled);

// Prints into a PDF file without a window: written directly in a standard Courier face when
// the print font is Courier and every character has a glyph there, else through Qt's PDF
// engine. `paper_*_pt` is the paper in points.
bool print_pdf(const std::string& pdf, const PrintJobSpec& job, const Settings& settings,
               double paper_width_pt, double paper_height_pt);

} // namespace vx::print::qt
