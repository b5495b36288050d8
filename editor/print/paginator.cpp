/*
 * Lays lines of text out on pages, breaking long lines and drawing a header and footer on each
 * page. The caller runs begin() once, line() for each line and finish() at the end, and stops when
 * line() returns false. offset_ is the height used on the current page, page_ its number and x_
 * its left edge. In two-up printing a sheet carries two pages, the odd one on the left, so the
 * parity of page_ and x_ must stay in step.
 */
#include "editor/print/paginator.h"

#include <algorithm>

namespace vx::print {
namespace {

constexpr std::string_view kContinuation = "===> ";
constexpr int kContinuationIndent = 3; // device units

bool continuation_byte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

// Returns the byte length of the first count characters, so a cut never splits a character: for
// "aéb" and 2 it is 3. A larger count gives the whole length.
std::size_t utf8_prefix(std::string_view s, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t n = 0; i < s.size() && n < count; ++n) {
        ++i;
        while (i < s.size() && continuation_byte(s[i]))
            ++i;
    }
    return i;
}

std::size_t utf8_count(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (!continuation_byte(c)) ++n;
    return n;
}

PageLayout layout_for(const PageGeometry& s) {
    PageLayout l;
    auto device = [](int twips, int dpi) {
        // The product is formed in 64 bits so that it cannot overflow before the division; 720
        // twips at 600 dpi give 300.
        return static_cast<int>(static_cast<long long>(twips) * dpi / 1440);
    };
    l.top = device(s.top, s.dpi_y);
    l.bottom = device(s.bottom, s.dpi_y);
    if (s.two_up) {
        l.left = l.right = s.dpi_x / 4;
    } else {
        l.left = device(s.left, s.dpi_x);
        l.right = device(s.right, s.dpi_x);
    }
    l.body_height = s.height - l.top - l.bottom;
    l.body_width = s.width - l.left - l.right;
    l.line_width = s.two_up ? l.body_width / 2 : l.body_width;
    l.half = s.width / 2;
    // Centres the header line in the top margin, and the footer likewise in the bottom one: a
    // margin of 300 and a line height of 50 put the header at 125.
    l.header_y = l.top / 2 - s.line_height / 2;
    if (l.header_y > l.top) l.header_y = 0;
    l.footer_y = l.bottom / 2 - s.line_height / 2 + l.top + l.body_height;
    if (l.footer_y > s.height) l.footer_y = l.top + l.body_height;
    return l;
}

Paginator::Paginator(PrintSurface& surface, const PageGeometry& geometry,
                     std::function<std::string(int)> header, std::function<std::string(int)> footer)
    : surface_(surface), geometry_(geometry), lay_(layout_for(geometry)),
      header_(std::move(header)), footer_(std::move(footer)) {
    // A page with no room for one line would never fill: it holds one line at least.
    if (geometry_.line_height <= 0) geometry_.line_height = 1;
    if (lay_.body_height < geometry_.line_height) lay_.body_height = geometry_.line_height;
    if (lay_.line_width < 1) lay_.line_width = 1;
    // page_break_check() compares x_ with this value to tell a left half from a right one.
    x_ = lay_.left;
}

void Paginator::draw_frame() {
    if (!geometry_.two_up) return;
    const int w = geometry_.width - geometry_.dpi_x / 10,
              h = geometry_.height - geometry_.dpi_y / 10;
    surface_.draw_lines({{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}, {lay_.half, 0}, {lay_.half, h}});
}

void Paginator::draw_centred(const std::string& text, int y) {
    int centre = geometry_.width / 2;
    // The centre depends on page_, so a footer must be drawn before page_ moves on and a header
    // after it.
    if (geometry_.two_up) centre = page_ % 2 ? geometry_.width / 4 : 3 * geometry_.width / 4;
    const int x = std::max(0, centre - surface_.text_width(text) / 2);
    surface_.draw_text(x, y, text);
}

void Paginator::begin() {
    draw_frame();
    draw_centred(header_(page_), lay_.header_y);
}

// Makes sure a whole line fits at offset_, starting a new page if not. With a body of 100 and
// lines of 30, offsets 0, 30 and 60 fit and 90 breaks. False means cancelled or no new sheet.
bool Paginator::page_break_check() {
    if (offset_ + geometry_.line_height <= lay_.body_height) return true;
    draw_centred(footer_(page_), lay_.footer_y);
    if (geometry_.two_up && x_ == lay_.left) {
        x_ = lay_.half + lay_.left; // the right half of the same sheet
    } else {
        if (surface_.cancelled() || !surface_.new_sheet()) return false;
        ++sheets_;
        x_ = lay_.left;
        draw_frame();
    }
    offset_ = 0;
    ++page_;
    draw_centred(header_(page_), lay_.header_y);
    return true;
}

std::size_t Paginator::fitting(std::string_view s, int limit, bool strict) {
    // Widths grow with the prefix: the longest fitting prefix by bisection over characters.
    std::size_t lo = 0, hi = utf8_count(s);
    while (lo < hi) {
        // Rounding up is what ends the loop: with lo 3 and hi 4, rounding down would give 3 again
        // and lo would never move.
        const std::size_t mid = (lo + hi + 1) / 2;
        const int w = surface_.text_width(s.substr(0, utf8_prefix(s, mid)));
        if (strict ? w < limit : w <= limit)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

bool Paginator::line(std::string_view text) {
    std::string held; // the line once its form feed is taken out
    for (;;) {
        x_ = geometry_.two_up && page_ % 2 == 0 ? lay_.half + lay_.left : lay_.left;
        if (!page_break_check()) return false;
        if (text.empty()) break;
        const std::size_t ff = text.find('\f');
        if (ff != std::string_view::npos) {
            // The next check breaks the page; what is left of the line starts the new one.
            offset_ = lay_.body_height;
            // The parts on both sides of the form feed are joined and go to the new page together.
            // The joined string is complete before it replaces held, which text may still be
            // viewing after an earlier form feed.
            held = std::string(text.substr(0, ff)) + std::string(text.substr(ff + 1));
            text = held;
            if (text.empty()) break;
            continue;
        }
        const int y = lay_.top + offset_;
        std::size_t b = utf8_count(text);
        if (surface_.text_width(text) > lay_.line_width) {
            b = fitting(text, lay_.line_width, false);
            // One character fewer than fits is kept. If that leaves none, the whole text goes to
            // the continued lines.
            if (b > 0) --b;
        }
        const std::size_t cut = utf8_prefix(text, b);
        surface_.draw_text(x_, y, text.substr(0, cut));
        std::string rest(text.substr(cut));
        while (!rest.empty()) {
            const std::string marked = std::string(kContinuation) + rest;
            std::size_t n = utf8_count(marked);
            if (surface_.text_width(marked) >= lay_.line_width) {
                n = fitting(marked, lay_.line_width, true);
                if (n > 0) --n;
            }
            // At least one character of the text itself on each continued line, so that a
            // page too narrow for the marker still ends.
            n = std::max(n, utf8_count(kContinuation) + 1);
            offset_ += geometry_.line_height;
            // The page can break in the middle of a long line and change x_ and offset_, so both
            // are read only after this check.
            if (!page_break_check()) return false;
            const std::size_t take = utf8_prefix(marked, n);
            surface_.draw_text(x_ + kContinuationIndent, lay_.top + offset_,
                               std::string_view(marked).substr(0, take));
            // take reaches past the marker, so only text remains: if "===> abc" is drawn from
            // "===> abcdef", the rest is "def".
            rest = marked.substr(take);
        }
        break;
    }
    if (surface_.cancelled()) return false;
    offset_ += geometry_.line_height;
    return true;
}

// Page breaks draw the footer of the page they leave, so the last page gets its footer here.
bool Paginator::finish() {
    draw_centred(footer_(page_), lay_.footer_y);
    return !surface_.cancelled();
}

} // namespace vx::print
