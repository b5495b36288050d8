// A PDF of plain text in one of the standard Courier faces, written directly and streamed
// page by page: what a print into a PDF file needs when the text is monospaced Latin text,
// at the speed of the text tools (no font embedding, no shaping, uncompressed pages). A text
// the standard fonts cannot show (outside Windows-1252) is reported, and the caller prints
// through the general engine instead.
#pragma once

#include "editor/print/paginator.h"

#include <cstdio>
#include <string>
#include <vector>

namespace vx::print {

class PdfTextWriter : public PrintSurface {
  public:
    static constexpr int kDpi = 720; // device units: tenths of a point

    struct Options {
        double page_width_pt = 595.276, page_height_pt = 841.89; // A4
        int font_height = 100; // the print font's height in device units
        bool bold = false, italic = false, underline = false;
        std::string title;
    };

    explicit PdfTextWriter(Options o) : o_(std::move(o)) {}
    ~PdfTextWriter() override;
    PdfTextWriter(const PdfTextWriter&) = delete;
    PdfTextWriter& operator=(const PdfTextWriter&) = delete;

    // Creates the file and starts page 1; false when it cannot be created.
    bool open(const std::string& path);
    // Ends the last page and writes the page tree, catalog and cross-reference table; false
    // when a write failed.
    bool finish();
    // The whole page, device units.
    int width() const;
    int height() const;
    int line_height() const;
    // A drawn text held a character no standard font shows: the file is not usable.
    bool unrepresentable() const { return unrepresentable_; }

    int text_width(std::string_view utf8) override;
    void draw_text(int x, int y, std::string_view utf8) override;
    void draw_lines(const std::vector<std::pair<int, int>>& points) override;
    bool new_sheet() override;
    bool cancelled() override { return false; }

  private:
    long object_start(int number);
    void begin_page();
    void end_page();

    Options o_;
    std::FILE* f_ = nullptr;
    long written_ = 0;
    std::vector<long> offsets_; // by object number - 1
    std::vector<int> pages_;    // page object numbers
    int content_object_ = 0;
    long content_start_ = 0;
    std::string page_text_; // the current page's content stream
    bool unrepresentable_ = false;
    bool failed_ = false;
};

} // namespace vx::print
