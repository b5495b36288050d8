// The byte-to-cell map: decoding caret units and walking a line's cells.
#include "editor/core/cell_map.h"

#include <algorithm>
#include <iterator>

namespace vx::core {

namespace {

struct CodeRange {
    char32_t first, last;
};

#include "editor/core/cell_tables.inc"

template <std::size_t N> bool in_table(const CodeRange (&table)[N], char32_t c) {
    auto it = std::upper_bound(std::begin(table), std::end(table), c,
                               [](char32_t v, const CodeRange& r) { return v < r.first; });
    return it != std::begin(table) && c <= std::prev(it)->last;
}

bool is_continuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

bool is_control(unsigned char b) {
    return b < 0x20 || b == 0x7F;
}

// A place at or before `at` where a unit certainly begins, found by looking back only as far
// as the nearest character that cannot belong to the unit before it.
std::uint32_t safe_start(std::string_view line, std::uint32_t at, const CellRules& r) {
    if (!r.utf8) return at;
    for (std::uint32_t p = at; p > 0; --p) {
        auto b = static_cast<unsigned char>(line[p]);
        if (b < 0x80) return p;
        if (is_continuation(b)) continue;
        Decoded d = decode_utf8(line, p);
        if (d.length && code_cells(d.code) != 0) return p;
    }
    return 0;
}

} // namespace

const char* unicode_version() {
    return VX_UNICODE_VERSION;
}

namespace {

std::uint32_t table_cells(char32_t c) {
    if (in_table(kZeroWidth, c)) return 0;
    return in_table(kWide, c) ? 2 : 1;
}

} // namespace

std::uint32_t code_cells(char32_t c) {
    if (c < 0x300) return 1; // nothing below the combining marks joins or is wide
    if (c >= 0x10000) return table_cells(c);
    // The Basic Multilingual Plane looked up directly: every line walk asks for each character.
    static const std::vector<std::uint8_t> bmp = [] {
        std::vector<std::uint8_t> t(0x10000);
        for (char32_t k = 0; k < 0x10000; ++k)
            t[k] = static_cast<std::uint8_t>(table_cells(k));
        return t;
    }();
    return bmp[c];
}

bool is_letter_or_digit(char32_t c) {
    return in_table(kWordChar, c);
}

Decoded decode_utf8(std::string_view s, std::size_t at) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char b0 = byte(at);
    if (b0 < 0x80) return {b0, 1};
    std::uint32_t len;
    char32_t code;
    unsigned char lo = 0x80, hi = 0xBF; // the second byte's well-formed range
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        code = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        code = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0; // no overlong form
        if (b0 == 0xED) hi = 0x9F; // no surrogate
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        code = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90; // no overlong form
        if (b0 == 0xF4) hi = 0x8F; // nothing above U+10FFFF
    } else {
        return {};
    }
    if (at + len > s.size()) return {};
    for (std::uint32_t i = 1; i < len; ++i) {
        unsigned char b = byte(at + i);
        if (i == 1 ? (b < lo || b > hi) : !is_continuation(b)) return {};
        code = (code << 6) | (b & 0x3F);
    }
    return {code, len};
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        if (c >= 0xD800 && c <= 0xDFFF) return;
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

CellUnit unit_at(std::string_view line, std::uint32_t at, std::uint64_t cell, const CellRules& r) {
    CellUnit u;
    u.byte = at;
    u.cell = cell;
    auto b = static_cast<unsigned char>(line[at]);
    u.code = b;
    u.length = u.base_length = 1;
    if (b == '\t') {
        std::uint32_t t = std::max<std::uint32_t>(r.tab_size, 1);
        u.kind = UnitKind::Tab;
        u.width = t - static_cast<std::uint32_t>(cell % t);
        return u;
    }
    if (is_control(b)) {
        u.kind = UnitKind::Escape;
        u.width = kEscapeCells;
        return u;
    }
    u.width = 1;
    if (!r.utf8) return u;
    if (b >= 0x80) {
        Decoded d = decode_utf8(line, at);
        if (!d.length) {
            u.kind = UnitKind::Escape;
            u.width = kEscapeCells;
            return u;
        }
        u.code = d.code;
        u.length = u.base_length = d.length;
        if (d.code < 0xA0) { // a C1 control, shown by its code
            u.kind = UnitKind::Escape;
            u.width = kEscapeCells;
            return u;
        }
        u.width = std::max<std::uint32_t>(code_cells(d.code), 1); // a lone mark shows alone
    }
    // The marks that follow join the character.
    // (A lead byte below 0xCC starts a character below U+0300: never a mark.)
    while (u.byte + u.length < line.size() &&
           static_cast<unsigned char>(line[u.byte + u.length]) >= 0xCC) {
        Decoded m = decode_utf8(line, u.byte + u.length);
        if (!m.length || code_cells(m.code) != 0) break;
        u.length += m.length;
    }
    return u;
}

std::uint64_t line_cells(std::string_view line, const CellRules& r) {
    std::uint64_t cells = 0;
    for_each_unit(line, {}, r, [&](const CellUnit& u) {
        cells = u.cell + u.width;
        return true;
    });
    return cells;
}

namespace {

// A printable ASCII byte that is a whole unit of one cell (no mark follows it): the common case
// the walks below step over without decoding.
bool plain_at(std::string_view line, std::size_t at, const CellRules& r) {
    auto c = static_cast<unsigned char>(line[at]);
    if (c < 0x20 || c >= 0x7F) return false;
    return !r.utf8 || at + 1 >= line.size() || static_cast<unsigned char>(line[at + 1]) < 0x80;
}

std::uint32_t tab_cells(std::uint64_t cell, const CellRules& r) {
    std::uint32_t t = std::max<std::uint32_t>(r.tab_size, 1);
    return t - static_cast<std::uint32_t>(cell % t);
}

} // namespace

void CellIndex::build(std::string_view line, const CellRules& r, std::uint32_t from,
                      const Unchanged* tail) {
    // The old checkpoints in the unchanged end, in the old text's places.
    std::vector<CellPos> moved;
    const std::uint64_t old_cells = cells_;
    if (tail && tail->new_byte >= from) {
        auto it = std::lower_bound(marks_.begin(), marks_.end(), tail->old_byte,
                                   [](const CellPos& p, std::uint32_t b) { return p.byte < b; });
        moved.assign(it, marks_.end());
    }
    // Keep the checkpoints strictly before the first changed byte: a change at a checkpoint
    // may join the bytes there to the unit before it.
    while (!marks_.empty() && marks_.back().byte >= from && marks_.size() > 1)
        marks_.pop_back();
    if (marks_.empty()) marks_.push_back({0, 0});
    const CellPos start = marks_.back();
    std::size_t at = start.byte, next = start.byte + kStride;
    std::uint64_t cell = start.cell;
    const std::int64_t shift = tail ? std::int64_t{tail->new_byte} - tail->old_byte : 0;
    const std::int64_t tab = std::max<std::uint32_t>(r.tab_size, 1);
    std::size_t k = 0;
    while (at < line.size()) {
        if (k < moved.size() && at >= tail->new_byte) {
            // In the unchanged end: once the walk stands on an old checkpoint's edge with its
            // cell in the same place between tab stops (or no tab follows), every unit after
            // it is as it was, only moved; the old checkpoints are taken over instead of
            // walking on.
            while (k < moved.size() && std::int64_t{moved[k].byte} + shift < std::int64_t(at))
                ++k;
            if (k < moved.size() && std::int64_t{moved[k].byte} + shift == std::int64_t(at)) {
                const std::int64_t dc = std::int64_t(cell) - std::int64_t(moved[k].cell);
                if (dc % tab == 0 || line.find('\t', at) == std::string_view::npos) {
                    for (; k < moved.size(); ++k)
                        marks_.push_back({static_cast<std::uint32_t>(moved[k].byte + shift),
                                          static_cast<std::uint64_t>(moved[k].cell + dc)});
                    cells_ = static_cast<std::uint64_t>(std::int64_t(old_cells) + dc);
                    return;
                }
            }
        }
        if (at >= next) {
            marks_.push_back({static_cast<std::uint32_t>(at), cell});
            next = at + kStride;
        }
        if (plain_at(line, at, r)) {
            ++at;
            ++cell;
        } else if (line[at] == '\t') {
            cell += tab_cells(cell, r);
            ++at;
        } else {
            CellUnit u = unit_at(line, static_cast<std::uint32_t>(at), cell, r);
            at += u.length;
            cell += u.width;
        }
    }
    cells_ = cell;
}

bool CellIndex::holds_for(std::string_view line, const CellRules& r) const {
    if (marks_.empty() || !(marks_[0] == CellPos{})) return false;
    std::size_t k = 1;
    for_each_unit(line, {}, r, [&](const CellUnit& u) {
        while (k < marks_.size() && marks_[k].byte == u.byte) {
            if (marks_[k].cell != u.cell) return false;
            ++k;
        }
        return k < marks_.size() && marks_[k].byte < u.byte ? false : true;
    });
    return k == marks_.size() && cells_ == line_cells(line, r);
}

CellPos CellIndex::at_or_before_byte(std::uint32_t byte) const {
    auto it = std::upper_bound(marks_.begin(), marks_.end(), byte,
                               [](std::uint32_t b, const CellPos& p) { return b < p.byte; });
    return it == marks_.begin() ? CellPos{} : *std::prev(it);
}

CellPos CellIndex::at_or_before_cell(std::uint64_t cell) const {
    auto it = std::upper_bound(marks_.begin(), marks_.end(), cell,
                               [](std::uint64_t c, const CellPos& p) { return c < p.cell; });
    return it == marks_.begin() ? CellPos{} : *std::prev(it);
}

std::uint64_t cell_of_byte(std::string_view line, std::uint32_t byte, const CellRules& r,
                           const CellIndex* index) {
    CellPos from =
        index ? index->at_or_before_byte(std::min<std::size_t>(byte, line.size())) : CellPos{};
    std::size_t at = from.byte;
    std::uint64_t cell = from.cell;
    while (at < line.size()) {
        if (plain_at(line, at, r)) {
            if (byte == at) return cell;
            ++at;
            ++cell;
            continue;
        }
        if (line[at] == '\t') { // a tab is always a unit of its own
            if (byte == at) return cell;
            cell += tab_cells(cell, r);
            ++at;
            continue;
        }
        CellUnit u = unit_at(line, static_cast<std::uint32_t>(at), cell, r);
        if (byte < u.byte + u.length) return u.cell;
        at += u.length;
        cell += u.width;
    }
    return cell + (byte - std::min<std::size_t>(byte, line.size()));
}

CellPos byte_of_cell(std::string_view line, std::uint64_t cell, const CellRules& r, Snap snap,
                     const CellIndex* index) {
    CellPos from = index ? index->at_or_before_cell(cell) : CellPos{};
    std::size_t at = from.byte;
    std::uint64_t c = from.cell;
    while (at < line.size()) {
        if (plain_at(line, at, r)) {
            if (cell == c) return {static_cast<std::uint32_t>(at), c};
            ++at;
            ++c;
            continue;
        }
        if (line[at] == '\t') { // a tab is always a unit of its own
            const std::uint32_t w = tab_cells(c, r);
            if (cell < c + w) {
                bool to_end = snap == Snap::Nearer && cell > c && (cell - c) * 2 > w;
                return to_end ? CellPos{static_cast<std::uint32_t>(at + 1), c + w}
                              : CellPos{static_cast<std::uint32_t>(at), c};
            }
            c += w;
            ++at;
            continue;
        }
        CellUnit u = unit_at(line, static_cast<std::uint32_t>(at), c, r);
        if (cell < u.cell + u.width) {
            bool to_end = snap == Snap::Nearer && cell > u.cell && (cell - u.cell) * 2 > u.width;
            return to_end ? CellPos{u.byte + u.length, u.cell + u.width} : CellPos{u.byte, u.cell};
        }
        at += u.length;
        c += u.width;
    }
    // Past the text: one byte per cell.
    return {static_cast<std::uint32_t>(at + (cell - c)), cell};
}

std::uint32_t next_edge(std::string_view line, std::uint32_t at, const CellRules& r) {
    if (at >= line.size()) return at + 1;
    return at + unit_at(line, at, 0, r).length;
}

std::uint32_t unit_start(std::string_view line, std::uint32_t at, const CellRules& r) {
    if (at >= line.size()) return at;
    std::uint32_t p = safe_start(line, at, r);
    for (;;) {
        std::uint32_t n = p + unit_at(line, p, 0, r).length;
        if (n > at) return p;
        p = n;
    }
}

std::uint32_t prev_edge(std::string_view line, std::uint32_t at, const CellRules& r) {
    if (at == 0) return 0;
    if (at > line.size()) return at - 1;
    return unit_start(line, at - 1, r);
}

void escape_text(unsigned char byte, char out[5]) {
    static const char hex[] = "0123456789ABCDEF";
    out[0] = '<';
    out[1] = hex[byte >> 4];
    out[2] = hex[byte & 15];
    out[3] = '>';
    out[4] = 0;
}

} // namespace vx::core
