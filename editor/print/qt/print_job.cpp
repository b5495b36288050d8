/*
 * Prints one job through either of two output routes that share the same layout. run_print_job
 * opens a painter on a QPrinter, wraps both in a surface that measures and draws text, and hands
 * that surface to print_lines with a page geometry in the surface's own units. print_pdf first
 * tries a direct PDF writer when the face is Courier, and otherwise, or when that attempt falls
 * short, sets up a PDF QPrinter and goes through run_print_job. Font size and margins come from
 * the settings on both routes.
 */
#include "editor/print/qt/print_job.h"

#include "editor/app/settings.h"
#include "editor/print/paginator.h"
#include "editor/print/pdf_text_writer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace vx::print::qt {
namespace {

// The length is passed along because a string_view need not end in a zero. Measuring and drawing
// both convert here, so a width always belongs to the text that is drawn.
QString q(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// Holds references to the printer, the painter and the cancel function, so all three must outlive
// it. The metrics are built for the printer, not the screen, so widths and heights come out in
// printer pixels.
class PainterSurface : public PrintSurface {
  public:
    PainterSurface(QPrinter& printer, QPainter& painter, const QFont& font,
                   const std::function<bool()>& cancelled)
        : printer_(printer), painter_(painter), font_(font), metrics_(font, &printer),
          cancelled_(cancelled) {}
    int line_height() const { return metrics_.height() + metrics_.leading(); }
    int text_width(std::string_view s) override { return metrics_.horizontalAdvance(q(s)); }
    // Callers give the top of the line, while Qt draws from the baseline, hence the added ascent.
    void draw_text(int x, int y, std::string_view s) override {
        painter_.drawText(x, y + metrics_.ascent(), q(s));
    }
    void draw_lines(const std::vector<std::pair<int, int>>& points) override {
        QPolygon poly;
        for (auto [x, y] : points)
            poly << QPoint(x, y);
        painter_.drawPolyline(poly);
    }
    bool new_sheet() override {
        if (!printer_.newPage()) return false;
        painter_.setFont(font_);
        return true;
    }
    // An empty function means the job cannot be cancelled; print_pdf passes one.
    bool cancelled() override { return cancelled_ && cancelled_(); }

  private:
    QPrinter& printer_;
    QPainter& painter_;
    QFont font_;
    QFontMetrics metrics_;
    const std::function<bool()>& cancelled_;
};

} // namespace

QFont print_font(const Settings& s, int dpi_y) {
    const int size = std::clamp(s.size, 2, 72);
    QFont font(QString::fromStdString(s.print_font));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    // A QFont is only a request; QFontInfo tells what was really matched. The fallback replaces
    // the whole font, so size and styles must be set after it.
    if (!QFontInfo(font).fixedPitch()) {
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    // Both divisions drop the remainder: at 600 dpi, size 10 gives 72 / 10 = 7 and 600 / 7 = 85
    // pixels, while sizes 37 to 72 all give 600. The clamp keeps the divisor between 1 and 36,
    // never zero.
    font.setPixelSize(std::max(1, dpi_y / (72 / size)));
    font.setBold(s.bold);
    font.setItalic(s.italic);
    font.setUnderline(s.underline);
    return font;
}

PageGeometry page_geometry(int width, int height, int dpi_x, int dpi_y, int line_height,
                           const Settings& settings) {
    PageGeometry geometry;
    geometry.width = width;
    geometry.height = height;
    geometry.dpi_x = dpi_x;
    geometry.dpi_y = dpi_y;
    geometry.line_height = line_height;
    geometry.top = settings.top;
    geometry.bottom = settings.bottom;
    geometry.left = settings.left;
    geometry.right = settings.right;
    geometry.two_up = settings.two_up;
    return geometry;
}

bool run_print_job(QPrinter& printer, const PrintJobSpec& job, const Settings& settings,
                   const std::function<bool()>& cancelled) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QFont font = print_font(settings, printer.logicalDpiY());
    painter.setFont(font);
    painter.setBrush(Qt::NoBrush);
    PainterSurface surface(printer, painter, font, cancelled);
    const PageGeometry geometry =
        page_geometry(printer.width(), printer.height(), printer.logicalDpiX(),
                      printer.logicalDpiY(), surface.line_height(), settings);
    const bool ok = print_lines(job, surface, geometry);
    // The abort comes before end(), which would otherwise complete the job normally.
    if (!ok) printer.abort();
    painter.end();
    return ok;
}

bool print_pdf(const std::string& pdf, const PrintJobSpec& job, const Settings& settings,
               double paper_width_pt, double paper_height_pt) {
    const QString face = QString::fromStdString(settings.print_font).trimmed();
    if (face.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0 ||
        face.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) {
        PdfTextWriter::Options o;
        // The writer has no orientation setting here, so two-up swaps the sides by hand: 612 by
        // 792 becomes 792 by 612.
        o.page_width_pt = settings.two_up ? paper_height_pt : paper_width_pt;
        o.page_height_pt = settings.two_up ? paper_width_pt : paper_height_pt;
        o.font_height = std::max(1, PdfTextWriter::kDpi / (72 / std::clamp(settings.size, 2, 72)));
        o.bold = settings.bold;
        o.italic = settings.italic;
        o.underline = settings.underline;
        o.title = job.facts.title;
        PdfTextWriter writer(o);
        if (writer.open(pdf)) {
            const PageGeometry geometry =
                page_geometry(writer.width(), writer.height(), PdfTextWriter::kDpi,
                              PdfTextWriter::kDpi, writer.line_height(), settings);
            const bool ok = print_lines(job, writer, geometry) && writer.finish();
            // Missing glyphs are asked about once the job is written; if there are any, the same
            // job is laid out again below into the same file name.
            if (ok && !writer.unrepresentable()) return true;
        }
        // Characters the standard face has no glyph for: Qt's engine embeds a font.
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf));
    printer.setPageSize(QPageSize(QSizeF(paper_width_pt, paper_height_pt), QPageSize::Point));
    // The margins from the settings are applied through the page geometry, so the printer's own
    // stay at zero and are not counted twice.
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer.setPageOrientation(settings.two_up ? QPageLayout::Landscape : QPageLayout::Portrait);
    printer.setDocName(QString::fromStdString(job.facts.title));
    return run_print_job(printer, job, settings, {});
}

} // namespace vx::print::qt
