/*
 * Collects each page's drawing operators in a buffer and writes them to the file when the sheet
 * ends. Byte offsets are noted as objects start, so the cross-reference table can be written last
 * without seeking back. The font, page tree and catalog have reserved numbers but are written in
 * finish, once the pages are known. Call open first, then draw with new_sheet between sheets, then
 * finish. Callers measure y downwards from the top; the drawing methods turn it over, as PDF
 * counts upwards.
 */
#include "editor/print/pdf_text_writer.h"

#include "editor/core/cell_map.h"
#include "platform/host/codepage.h"

#include <cstring>

namespace vx::print {
namespace {

// Objects 1-3 are fixed: the catalog, the page tree and the font.
constexpr int kCatalog = 1, kPages = 2, kFont = 3, kFirstFree = 4;
constexpr double kAdvance = 0.6; // every Courier glyph is 600/1000 em wide
constexpr double kAscent = 0.83; // of the em, as the editor's fixed-pitch fonts
constexpr double kLineHeight = 1.13;

const char* face(bool bold, bool italic) {
    if (bold && italic) return "Courier-BoldOblique";
    if (bold) return "Courier-Bold";
    if (italic) return "Courier-Oblique";
    return "Courier";
}

} // namespace

// finish clears the handle, so this closes only a file whose job was dropped before its
// cross-reference table was written.
PdfTextWriter::~PdfTextWriter() {
    if (f_) std::fclose(f_);
}

bool PdfTextWriter::open(const std::string& path) {
    f_ = std::fopen(path.c_str(), "wb");
    if (!f_) return false;
    // The stream uses this storage until fclose, so it must outlive this call, and setvbuf has to
    // come before the first write.
    static char buffer[1 << 16];
    std::setvbuf(f_, buffer, _IOFBF, sizeof buffer);
    const char head[] = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // The terminating zero is left out: written_ must match the bytes in the file, because the
    // offsets are taken from it.
    written_ += static_cast<long>(std::fwrite(head, 1, sizeof head - 1, f_));
    // Holds the slots of objects 1 to 3, so the first page gets objects 4 (content) and 5 (page),
    // the second 6 and 7.
    offsets_.assign(kFirstFree - 1, 0);
    begin_page();
    return true;
}

int PdfTextWriter::width() const {
    return static_cast<int>(o_.page_width_pt * 10);
}
int PdfTextWriter::height() const {
    return static_cast<int>(o_.page_height_pt * 10);
}
int PdfTextWriter::line_height() const {
    return static_cast<int>(o_.font_height * kLineHeight);
}

// Must run just before the object's body is written. A number past the end grows the table, which
// is how the next free number is claimed.
long PdfTextWriter::object_start(int number) {
    if (static_cast<std::size_t>(number) > offsets_.size()) offsets_.resize(number, 0);
    offsets_[number - 1] = written_;
    written_ += std::fprintf(f_, "%d 0 obj\n", number);
    return written_;
}

void PdfTextWriter::begin_page() {
    page_text_.clear();
    // Device units (tenths of a point) from here on, so every number is a whole one.
    page_text_ += "0.1 0 0 0.1 0 0 cm\n";
}

void PdfTextWriter::end_page() {
    // The content stream, then the page that names it.
    const int content = static_cast<int>(offsets_.size()) + 1;
    object_start(content);
    // The length counts the buffer alone, not the line break written before endstream.
    written_ += std::fprintf(f_, "<< /Length %zu >>\nstream\n", page_text_.size());
    written_ += static_cast<long>(std::fwrite(page_text_.data(), 1, page_text_.size(), f_));
    written_ += std::fprintf(f_, "\nendstream\nendobj\n");
    const int page = content + 1;
    object_start(page);
    written_ += std::fprintf(f_,
                             "<< /Type /Page /Parent %d 0 R /MediaBox [0 0 %.3f %.3f] "
                             "/Resources << /Font << /F1 %d 0 R >> >> /Contents %d 0 R >>\n"
                             "endobj\n",
                             kPages, o_.page_width_pt, o_.page_height_pt, kFont, content);
    pages_.push_back(page);
    page_text_.clear();
}

int PdfTextWriter::text_width(std::string_view utf8) {
    // Multiplies before dropping the fraction, so rounding does not add up: 10 characters at
    // height 98 give 588, not 10 times 58.
    return static_cast<int>(utf8_count(utf8) * o_.font_height * kAdvance);
}

void PdfTextWriter::draw_text(int x, int y, std::string_view utf8) {
    if (utf8.empty()) return;
    std::string s = "(";
    s.reserve(utf8.size() + 8);
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char a = static_cast<unsigned char>(utf8[i]);
        if (a >= 32 && a < 127) { // ASCII needs no decoding
            if (a == '(' || a == ')' || a == '\\') s += '\\';
            s += static_cast<char>(a);
            ++i;
            continue;
        }
        core::Decoded d = core::decode_utf8(utf8, i);
        // Nothing has reached the page buffer yet, so a text that fails here or below is left out
        // whole.
        if (d.length == 0) {
            unrepresentable_ = true;
            return;
        }
        i += d.length;
        unsigned char b = d.code < 128
                              ? static_cast<unsigned char>(d.code)
                              : codepage::from_unicode(codepage::Page::Windows1252, d.code, 0);
        // The range test is on the code point, not the byte: the euro sign U+20AC becomes byte
        // 0x80 and passes, while the control character U+0080 is refused.
        if (b == 0 || b < 32 || (d.code >= 0x80 && d.code < 0xA0)) {
            unrepresentable_ = true;
            return;
        }
        if (b == '(' || b == ')' || b == '\\') {
            s += '\\';
            s += static_cast<char>(b);
        } else if (b >= 128) {
            char oct[8];
            // Octal keeps the content stream ASCII here: U+00E9 is byte 233 and is written as
            // \351.
            std::snprintf(oct, sizeof oct, "\\%03o", b);
            s += oct;
        } else {
            s += static_cast<char>(b);
        }
    }
    s += ")";
    const int size = o_.font_height;
    // PDF places text by its baseline, so the ascent comes off as well: on A4 (height 8418) with
    // size 100, y 720 gives 8418 - 720 - 83 = 7615.
    const int base = height() - y - static_cast<int>(size * kAscent);
    page_text_ += "BT /F1 ";
    page_text_ += std::to_string(size);
    page_text_ += " Tf ";
    page_text_ += std::to_string(x);
    page_text_ += ' ';
    page_text_ += std::to_string(base);
    page_text_ += " Td ";
    page_text_ += s;
    page_text_ += " Tj ET\n";
    if (o_.underline) {
        const int under = base - size / 8;
        const int end = x + text_width(utf8);
        page_text_ += std::to_string(std::max(1, size / 20)) + " w " + std::to_string(x) + ' ' +
                      std::to_string(under) + " m " + std::to_string(end) + ' ' +
                      std::to_string(under) + " l S\n";
    }
}

void PdfTextWriter::draw_lines(const std::vector<std::pair<int, int>>& points) {
    if (points.empty()) return;
    page_text_ += "5 w\n";
    for (std::size_t i = 0; i < points.size(); ++i)
        page_text_ += std::to_string(points[i].first) + ' ' +
                      std::to_string(height() - points[i].second) + (i == 0 ? " m\n" : " l\n");
    page_text_ += "S\n";
}

bool PdfTextWriter::new_sheet() {
    end_page();
    begin_page();
    // The stream's error flag stays set, so a write that failed on an earlier page is noticed here
    // too.
    return !std::ferror(f_);
}

bool PdfTextWriter::finish() {
    if (!f_) return false;
    end_page();
    object_start(kFont);
    written_ += std::fprintf(f_,
                             "<< /Type /Font /Subtype /Type1 /BaseFont /%s "
                             "/Encoding /WinAnsiEncoding >>\nendobj\n",
                             face(o_.bold, o_.italic));
    object_start(kPages);
    std::string kids;
    for (int p : pages_)
        kids += std::to_string(p) + " 0 R ";
    written_ += std::fprintf(f_, "<< /Type /Pages /Kids [%s] /Count %zu >>\nendobj\n", kids.c_str(),
                             pages_.size());
    object_start(kCatalog);
    written_ += std::fprintf(f_, "<< /Type /Catalog /Pages %d 0 R >>\nendobj\n", kPages);
    const int info = static_cast<int>(offsets_.size()) + 1;
    object_start(info);
    std::string title;
    for (char c : o_.title)
        if (c != '(' && c != ')' && c != '\\' && static_cast<unsigned char>(c) >= 32) title += c;
    written_ += std::fprintf(f_, "<< /Title (%s) /Producer (Vorelix) >>\nendobj\n", title.c_str());
    // The trailer has to give the table's own position, so it is taken before the table is
    // written.
    const long xref = written_;
    std::fprintf(f_, "xref\n0 %zu\n0000000000 65535 f \n", offsets_.size() + 1);
    // Entries must be exactly 20 bytes, because readers find object n by multiplying; the blank
    // before the line break is part of that.
    for (long off : offsets_)
        std::fprintf(f_, "%010ld 00000 n \n", off);
    std::fprintf(f_,
                 "trailer\n<< /Size %zu /Root %d 0 R /Info %d 0 R >>\nstartxref\n%ld\n%%%%EOF\n",
                 offsets_.size() + 1, kCatalog, info, xref);
    const bool ok = !std::ferror(f_);
    // Closing flushes the last buffered bytes, so a full disk may show only now.
    const bool closed = std::fclose(f_) == 0;
    f_ = nullptr;
    return ok && closed && !failed_;
}

} // namespace vx::print
