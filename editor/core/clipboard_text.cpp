// Line-end conversion and tab expansion of text from the clipboard or a script.
#include "editor/core/clipboard_text.h"

#include <algorithm>

namespace vx::core {

std::size_t outside_line_end_at(std::string_view text, std::size_t i, bool lf_cr) {
    if (i >= text.size()) return 0;
    char c = text[i];
    bool has_next = i + 1 < text.size();
    if (c == '\r') return has_next && text[i + 1] == '\n' ? 2 : 1;
    // With `lf_cr` set, "\n\r\n" is LF CR and then a lone LF; without it, a lone LF and then CR
    // LF. Both count two line ends.
    if (c == '\n') return lf_cr && has_next && text[i + 1] == '\r' ? 2 : 1;
    return 0;
}

bool starts_lf_cr(std::string_view text) {
    // npos is the largest size_t, so min gives the earlier one found, and npos only when the text
    // has neither.
    std::size_t i = std::min(text.find('\r'), text.find('\n'));
    return i != std::string_view::npos && text[i] == '\n' && i + 1 < text.size() &&
           text[i + 1] == '\r';
}

namespace {

// Calls run(piece) for each stretch between line ends and end() for each line end.
template <class Run, class End> void split_at_line_ends(std::string_view text, Run run, End end) {
    // Settled once for the whole text: in "x\ny\n\rz" the first LF has no CR after it, so the
    // later LF CR counts as two line ends.
    const bool lf_cr = starts_lf_cr(text);
    // The next CR and the next LF, each found by a fast scan and kept until passed.
    std::size_t cr = text.find('\r'), lf = text.find('\n');
    // Searches again only when the kept place has been passed, and npos stays npos. A text with no
    // CR is thus scanned for CR once, not again at each line.
    auto next = [&](std::size_t& at, char c, std::size_t from) {
        if (at != std::string_view::npos && at < from) at = text.find(c, from);
    };
    std::size_t from = 0;
    for (;;) {
        next(cr, '\r', from);
        next(lf, '\n', from);
        std::size_t i = std::min(cr, lf);
        if (i == std::string_view::npos) break;
        run(text.substr(from, i - from));
        end();
        from = i + outside_line_end_at(text, i, lf_cr);
    }
    // The last stretch is handed over even when empty: "a\n" gives "a", a line end, then "".
    run(text.substr(from));
}

std::string_view before_nul(std::string_view clipboard) {
    std::size_t nul = clipboard.find('\0');
    return nul == std::string_view::npos ? clipboard : clipboard.substr(0, nul);
}

} // namespace

std::string convert_line_ends(std::string_view text, std::string_view line_end) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    split_at_line_ends(
        text, [&](std::string_view run) { out.append(run); }, [&] { out.append(line_end); });
    return out;
}

std::string paste_form(std::string_view clipboard, std::string_view line_end) {
    return convert_line_ends(before_nul(clipboard), line_end);
}

// Must split and convert by the same rules as paste_pieces, since paste_form reserves its string
// from this sum.
std::size_t paste_size(codepage::Page page, std::string_view clipboard, std::string_view line_end) {
    std::size_t size = 0;
    split_at_line_ends(
        before_nul(clipboard),
        [&](std::string_view run) { size += codepage::from_utf8_size(page, run); },
        [&] { size += line_end.size(); });
    return size;
}

bool paste_pieces(codepage::Page page, std::string_view clipboard, std::string_view line_end,
                  const std::function<bool(std::string_view piece)>& put) {
    constexpr std::size_t kPiece = 65536;
    std::string buf;
    buf.reserve(kPiece + 16);
    bool ok = true;
    auto flush = [&] {
        // The piece is a view of `buf`, which is cleared right after, so `put` must use or copy it
        // before returning. Once `put` fails, `ok` stays false: later text is still walked but
        // dropped.
        if (ok && !buf.empty()) ok = put(buf);
        buf.clear();
    };
    auto convert = [&](std::string_view run) {
        while (ok && !run.empty()) {
            // A cut goes before a byte that continues no character: every piece converts as
            // it would within the whole text.
            std::size_t n = std::min(run.size(), kPiece);
            // run[n] would begin the next piece. If a three-byte character starts at 65535,
            // run[65536] is a continuation byte, so n drops to 65535 and the character moves on
            // whole. Stopping at half a piece keeps a long stretch of stray continuation bytes
            // from shrinking n to 0, which would loop forever.
            while (n < run.size() && n > kPiece / 2 &&
                   (static_cast<unsigned char>(run[n]) & 0xC0) == 0x80)
                --n;
            const std::string_view part = run.substr(0, n);
            if (buf.size() + part.size() > kPiece) flush();
            const std::size_t at = buf.size();
            buf.resize(at + codepage::from_utf8_size(page, part));
            codepage::from_utf8_into(page, part, buf.data() + at);
            run.remove_prefix(n);
        }
    };
    split_at_line_ends(before_nul(clipboard), convert, [&] {
        // Flushing first keeps a line end of several bytes within one piece.
        if (buf.size() + line_end.size() > kPiece) flush();
        buf.append(line_end);
    });
    // Hands over what is left; for empty text `put` is never called and the result is true.
    flush();
    return ok;
}

std::string paste_form(codepage::Page page, std::string_view clipboard, std::string_view line_end) {
    std::string out;
    out.reserve(paste_size(page, clipboard, line_end));
    paste_pieces(page, clipboard, line_end, [&](std::string_view piece) {
        out.append(piece);
        return true;
    });
    return out;
}

} // namespace vx::core
