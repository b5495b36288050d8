// The byte-to-cell map: every unit edge round-trips byte -> cell -> byte, bytes inside a unit
// belong to it, and the widths of tabs, wide characters, marks and escapes.
#include "editor/core/cell_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace vx::core;

// The unit edges of a line, found by stepping with next_edge.
std::vector<std::uint32_t> edges_of(std::string_view line, const CellRules& r) {
    std::vector<std::uint32_t> out{0};
    while (out.back() < line.size())
        out.push_back(next_edge(line, out.back(), r));
    return out;
}

// Checks every property of the map on one line; `what` names the case.
void check_line(const std::string& line, const CellRules& r, const std::string& what) {
    SCOPED_TRACE(what + " tab " + std::to_string(r.tab_size) + (r.utf8 ? " utf8" : " 8-bit"));
    CellIndex index(line, r);
    const std::vector<std::uint32_t> edges = edges_of(line, r);
    ASSERT_EQ(edges.back(), line.size()); // no unit runs past the text
    std::uint64_t cell = 0;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        const std::uint32_t e = edges[k], n = edges[k + 1];
        CellUnit u = unit_at(line, e, cell, r);
        ASSERT_EQ(u.length, n - e);
        ASSERT_GE(u.width, 1u);
        ASSERT_EQ(cell_of_byte(line, e, r), cell) << "edge " << e;
        ASSERT_EQ(cell_of_byte(line, e, r, &index), cell) << "edge " << e;
        EXPECT_EQ(prev_edge(line, n, r), e);
        for (std::uint32_t b = e; b < n; ++b) { // a byte inside a unit belongs to it
            ASSERT_EQ(unit_start(line, b, r), e) << "byte " << b;
            ASSERT_EQ(cell_of_byte(line, b, r), cell) << "byte " << b;
        }
        for (std::uint64_t c = cell; c < cell + u.width; ++c) { // a cell inside it snaps
            CellPos before{e, cell};
            CellPos after{n, cell + u.width};
            bool nearer_end = c > cell && (c - cell) * 2 > u.width;
            ASSERT_EQ(byte_of_cell(line, c, r, Snap::Before), before) << "cell " << c;
            ASSERT_EQ(byte_of_cell(line, c, r, Snap::Before, &index), before) << "cell " << c;
            ASSERT_EQ(byte_of_cell(line, c, r, Snap::Nearer), nearer_end ? after : before);
        }
        cell += u.width;
    }
    EXPECT_EQ(line_cells(line, r), cell);
    EXPECT_EQ(index.cells(), cell);
    // Past the text: one byte per cell, both ways.
    const auto size = static_cast<std::uint32_t>(line.size());
    EXPECT_EQ(cell_of_byte(line, size + 3, r), cell + 3);
    EXPECT_EQ(byte_of_cell(line, cell + 3, r, Snap::Nearer), (CellPos{size + 3, cell + 3}));
    EXPECT_EQ(next_edge(line, size, r), size + 1);
    EXPECT_EQ(prev_edge(line, size + 1, r), size);
}

const std::string kLines[] = {
    "",
    "plain ascii",
    "\tx",
    "a\tb\t\tc",
    "\xC3\xA9t\xC3\xA9",        // été: two-byte characters
    "\xE6\x97\xA5\xE6\x9C\xAC", // 日本: wide
    "h\xC3\xA9llo w\xC3\xB6rld \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x99\x82", // and an emoji
    "e\xCC\x81x", // e + combining acute, then x
    "a\xCC\x81\xCC\xA3\xCC\x88"
    "b",                                      // three marks on one base
    "\xCC\x81start",                          // a mark with no base
    "\xE9t\xE9",                              // Latin-1 bytes: invalid UTF-8
    "\xE6\x97",                               // a character cut short at the end
    "\xE6\x97x",                              // cut short before ASCII
    "\xF0\x9F\x99",                           // four-byte character cut short
    "\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80", // overlong, surrogate, above U+10FFFF
    "\x80\x80\xBF",                           // lone continuation bytes
    "a\x01"
    "b\x7F"
    "c\x1B",                            // control bytes
    "\xC2\x85x",                        // a C1 control
    "\t\xE6\x97\xA5\t\xCC\x81\t\xE9\t", // tabs after every kind
};

TEST(CellMap, EveryUnitEdgeRoundTripsAndInsideBytesBelongToTheirUnit) {
    for (std::uint32_t tab : {1u, 4u, 8u})
        for (bool utf8 : {false, true}) {
            CellRules r{tab, utf8};
            for (std::size_t i = 0; i < std::size(kLines); ++i)
                check_line(kLines[i], r, "line " + std::to_string(i));
            // A tab after 0 to 15 other cells.
            for (int k = 0; k <= 15; ++k)
                check_line(std::string(static_cast<std::size_t>(k), 'x') + "\ty\t", r,
                           "tab at " + std::to_string(k));
        }
}

TEST(CellMap, CellsOfEachKind) {
    struct Case {
        const char* line;
        std::uint32_t tab;
        bool utf8;
        std::vector<std::uint64_t> cells; // the cell of every unit edge, the last the total
    } cases[] = {
        {"a\tb", 8, true, {0, 1, 8, 9}},
        {"abc\td", 4, true, {0, 1, 2, 3, 4, 5}},
        {"\t\t", 4, false, {0, 4, 8}},
        {"\xE6\x97\xA5\xE6\x9C\xAC!", 8, true, {0, 2, 4, 5}},
        {"\xF0\x9F\x99\x82.", 8, true, {0, 2, 3}},               // emoji: two cells
        {"e\xCC\x81x", 8, true, {0, 1, 2}},                      // the mark joins e
        {"\xE9x", 8, true, {0, kEscapeCells, kEscapeCells + 1}}, // <E9>
        {"\xE9x", 8, false, {0, 1, 2}},                          // é in an 8-bit set
        {"\x01\t", 8, true, {0, kEscapeCells, 8}},               // <01>, then a tab to cell 8
        {"\xE6\x97", 8, true, {0, kEscapeCells, 2 * kEscapeCells}},
    };
    for (const Case& c : cases) {
        CellRules r{c.tab, c.utf8};
        std::vector<std::uint64_t> got;
        for (std::uint32_t e : edges_of(c.line, r))
            got.push_back(cell_of_byte(c.line, e, r));
        EXPECT_EQ(got, c.cells) << c.line;
    }
    EXPECT_STREQ(unicode_version(), "15.0.0");
}

TEST(CellMap, UnitsCarryTheWholeCharacter) {
    CellRules r{8, true};
    std::string line = "\xF0\x9F\x99\x82"
                       "e\xCC\x81";
    CellUnit emoji = unit_at(line, 0, 0, r);
    EXPECT_EQ(emoji.code, 0x1F642u);
    EXPECT_EQ(emoji.kind, UnitKind::Text);
    CellUnit e = unit_at(line, 4, 2, r);
    EXPECT_EQ(e.code, U'e');
    EXPECT_EQ(e.base_length, 1u);
    EXPECT_EQ(e.length, 3u);
    CellUnit bad = unit_at("\xE9", 0, 0, r);
    EXPECT_EQ(bad.kind, UnitKind::Escape);
    char shown[5];
    escape_text(static_cast<unsigned char>(bad.code), shown);
    EXPECT_STREQ(shown, "<E9>");
    EXPECT_TRUE(is_letter_or_digit(U'\u00E9'));
    EXPECT_TRUE(is_letter_or_digit(U'\u65E5'));
    EXPECT_TRUE(is_letter_or_digit(U'\u0663')); // Arabic-Indic digit three
    EXPECT_FALSE(is_letter_or_digit(U'\u00B7'));
    EXPECT_FALSE(is_letter_or_digit(U'\U0001F642'));
}

TEST(CellMap, CheckpointsOfALongLineGiveTheWalksAnswersAndFollowAnEdit) {
    // Long enough for several checkpoints, with every kind of unit throughout.
    std::string piece = "\tab\xE6\x97\xA5 e\xCC\x81\xE9\x01 \xF0\x9F\x99\x82";
    std::string line;
    while (line.size() < 5 * CellIndex::kStride)
        line += piece;
    for (bool utf8 : {false, true}) {
        CellRules r{4, utf8};
        CellIndex index(line, r);
        for (std::uint32_t b = 0; b < line.size(); b += 97)
            ASSERT_EQ(cell_of_byte(line, b, r, &index), cell_of_byte(line, b, r)) << b;
        for (std::uint64_t c = 0; c < index.cells(); c += 89)
            ASSERT_EQ(byte_of_cell(line, c, r, Snap::Nearer, &index),
                      byte_of_cell(line, c, r, Snap::Nearer))
                << c;
        // An edit deep in the line: a rebuild from the changed byte agrees with a fresh one.
        std::string edited = line;
        const std::uint32_t at = 3 * CellIndex::kStride + 5;
        edited.insert(at, "\t\xCC\x81x");
        index.build(edited, r, at);
        CellIndex fresh(edited, r);
        for (std::uint32_t b = 0; b < edited.size(); b += 101)
            ASSERT_EQ(cell_of_byte(edited, b, r, &index), cell_of_byte(edited, b, r, &fresh)) << b;
        EXPECT_EQ(index.cells(), fresh.cells());
    }
}

// A rebuild after an edit that takes over the moved checkpoints of the unchanged end gives
// the walk's answers everywhere: seeded edits of every kind of unit, anywhere (inside a
// character, before a mark), in both sets; tabs are rare, so that an edit's shift reaches a
// later tab only through the moved checkpoints, in step with its stops or not.
TEST(CellMap, CheckpointsMovedPastAnEditGiveTheWalksAnswers) {
    const std::string pieces[] = {"\t",   "ab",   "\xE6\x97\xA5",     " ",   "e\xCC\x81",
                                  "\xE9", "\x01", "\xF0\x9F\x99\x82", "xyz", "\xCC\x81"};
    std::uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (bool utf8 : {false, true})
        for (std::uint32_t tab : {1u, 4u, 8u}) {
            const CellRules r{tab, utf8};
            std::string line;
            while (line.size() < 4 * CellIndex::kStride)
                line += next() % 1500 == 0 ? "\t" : pieces[1 + next() % 9];
            CellIndex index(line, r);
            for (int round = 0; round < 40; ++round) {
                const auto at = static_cast<std::uint32_t>(next() % (line.size() + 1));
                const auto removed =
                    static_cast<std::uint32_t>(std::min<std::size_t>(next() % 9, line.size() - at));
                std::string ins;
                for (std::uint32_t k = next() % 3; k > 0; --k)
                    ins += pieces[next() % 10]; // a tab now and then
                line.replace(at, removed, ins);
                const CellIndex::Unchanged tail{at + removed,
                                                at + static_cast<std::uint32_t>(ins.size())};
                index.build(line, r, at, &tail);
                ASSERT_TRUE(index.holds_for(line, r)) << utf8 << " " << tab << " " << round;
                const CellIndex fresh(line, r);
                for (std::uint32_t b = 0; b <= line.size(); b += 211)
                    ASSERT_EQ(cell_of_byte(line, b, r, &index), cell_of_byte(line, b, r, &fresh))
                        << b;
            }
        }
}

TEST(CellMap, Utf8DecodingAndEncodingRoundTrip) {
    for (char32_t c : {U'\u0000', U'\u007F', U'\u0080', U'\u07FF', U'\u0800', U'\uFFFD',
                       U'\U00010000', U'\U0010FFFF'}) {
        std::string s;
        append_utf8(s, c);
        Decoded d = decode_utf8(s, 0);
        EXPECT_EQ(d.code, c);
        EXPECT_EQ(d.length, s.size());
    }
    std::string none;
    append_utf8(none, 0xD800);
    append_utf8(none, 0x110000);
    EXPECT_TRUE(none.empty());
}

} // namespace
