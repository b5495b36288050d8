// Laying a text out on printed pages: margins, header and footer, one-up or two-up sheets,
// wide lines continued behind "===> ", form feeds. Device-independent: the device is a
// PrintSurface that measures and draws UTF-8 text in its own units.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vx::print {

// What a device is asked to do.
class PrintSurface {
  public:
    virtual ~PrintSurface() = default;
    // Width of the UTF-8 text in the print font, in device units.
    virtual int text_width(std::string_view utf8) = 0;
    virtual void draw_text(int x, int y, std::string_view utf8) = 0;
    // A polyline through the points (the two-up sheet frame).
    virtual void draw_lines(const std::vector<std::pair<int, int>>& points) = 0;
    // Ends the sheet and starts the next; false when the device failed.
    virtual bool new_sheet() = 0;
    // Lets the user interface work; true once the user cancelled the job.
    virtual bool cancelled() = 0;
};

// The device's measurements and the job's settings.
struct PageGeometry {
    int width = 0, height = 0; // printable area, device units (W, H)
    int dpi_x = 0, dpi_y = 0;
    int line_height = 0;                                  // character height + external leading
    int top = 720, bottom = 720, left = 720, right = 720; // margins in twips
    bool two_up = false;
};

// The geometry of one job, from a PageGeometry (device units; fractions dropped).
struct PageLayout {
    int top = 0, bottom = 0, left = 0, right = 0; // T, B, L, R
    int body_height = 0, body_width = 0;          // H', W'
    int line_width = 0;                           // E: W' one-up, W' / 2 two-up
    int half = 0;                                 // W / 2
    int header_y = 0, footer_y = 0;
};
PageLayout layout_for(const PageGeometry& geometry);

// Prints lines one at a time. The header and footer texts come from `header(page)` and
// `footer(page)`.
class Paginator {
  public:
    Paginator(PrintSurface& surface, const PageGeometry& geometry,
              std::function<std::string(int)> header, std::function<std::string(int)> footer);
    // Draws the first sheet's frame (two-up) and page 1's header.
    void begin();
    // One line (UTF-8, no line end; a form feed breaks the page there). False when the job
    // must stop (cancelled, or the device failed).
    bool line(std::string_view text);
    // The last page's footer. False when the job must stop.
    bool finish();
    int page() const { return page_; }
    int sheets() const { return sheets_; }
    const PageLayout& layout() const { return lay_; }

  private:
    bool page_break_check();
    void draw_frame();
    void draw_centred(const std::string& text, int y);
    // The largest count of characters of `s` whose width is at most (strict: below) `limit`.
    std::size_t fitting(std::string_view s, int limit, bool strict);

    PrintSurface& surface_;
    PageGeometry geometry_;
    PageLayout lay_;
    std::function<std::string(int)> header_, footer_;
    int page_ = 1;
    int sheets_ = 1;
    int offset_ = 0; // O: from the body's top
    int x_ = 0;
};

// The byte length of the first `count` UTF-8 characters of `s`.
std::size_t utf8_prefix(std::string_view s, std::size_t count);
std::size_t utf8_count(std::string_view s);

} // namespace vx::print
