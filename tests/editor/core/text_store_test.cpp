// The block chain, the line cache and the primitive edits, checked after every step.
#include "editor/core/block_memory.h"
#include "editor/core/edit_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {
using namespace vx::core;

// A document whose blocks hold the given texts (each made of whole lines).
std::shared_ptr<Document> doc_of(const std::vector<std::string>& blocks,
                                 LineEndKind kind = LineEndKind::CrLf) {
    // The new document comes with an empty block of its own, which the chain built here replaces.
    // At least one text is needed, or first would stay null.
    auto d = Document::create(kind);
    TextBlock* first = nullptr;
    TextBlock* last = nullptr;
    for (const auto& t : blocks) {
        TextBlock* b = new_block_with(t);
        if (!first)
            first = b;
        else
            link_after(last, b);
        last = b;
    }
    d->replace_chain(first);
    d->count_lines();
    return d;
}

std::string lines_text(int first, int count, const char* eol = "\r\n") {
    std::string s;
    for (int i = first; i < first + count; ++i)
        s += "line " + std::to_string(i) + eol;
    return s;
}

// The do-while makes the statements one, so the macro can stand after an if and take a semicolon.
// The underscore keeps why_ apart from a why in the calling test.
#define EXPECT_CONSISTENT(v)                                                                       \
    do {                                                                                           \
        std::string why_;                                                                          \
        EXPECT_TRUE((v).check(&why_)) << why_ << "\n" << (v).debug_dump();                         \
    } while (0)

// A line end is found by its first byte and is as long as its kind says. With CR LF, the CR after
// a takes the b with it, so the first line is three bytes and the next starts at c. With a
// one-byte kind the other control byte is plain text.
TEST(LineEnds, AFirstByteSwallowsTheNextByteWhateverItIs) {
    struct Case {
        LineEndKind kind;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {LineEndKind::CrLf, "a\rbc\r\n", {"a\rb", "c\r\n"}},
        {LineEndKind::CrLf, "a\r\r\r\n", {"a\r\r", "\r\n"}},
        {LineEndKind::LfCr, "a\n\rb\n\r", {"a\n\r", "b\n\r"}},
        {LineEndKind::Lf, "a\r\nb\n", {"a\r\n", "b\n"}},
        {LineEndKind::Cr, "a\r\nb\r", {"a\r", "\nb\r"}},
        {LineEndKind::CrLf, "no end", {"no end"}},
    };
    for (const auto& c : cases) {
        LineEnd le = line_end_of(c.kind);
        std::vector<std::string> got;
        for (std::size_t at = 0; at < c.text.size();) {
            std::size_t n = line_length_at(c.text.data(), c.text.size(), at, le);
            got.push_back(c.text.substr(at, n));
            at += n;
        }
        EXPECT_EQ(got, c.lines) << c.text;
        LineTally t = tally_lines(c.text, le);
        // A last piece without a line end is a line too: the text "no end" has 0 ends and 1
        // trailing piece.
        EXPECT_EQ(t.ends + t.trailing_piece, c.lines.size()) << c.text;
        EXPECT_EQ(ends_at_line_boundary(c.text, le), !t.trailing_piece) << c.text;
    }
}

// Short random texts of a, CR and LF are parsed line by line, and the last boundary not past the
// limit is compared with last_boundary_within. For a, CR, b, c, CR, LF as CR LF text and limit 5,
// the lines end at 3 and 6, so the answer is 3. The fixed seed gives the same texts on each run.
TEST(LineEnds, LastBoundaryWithinALimitMatchesAForwardParse) {
    std::mt19937 rng(7);
    const char alphabet[] = {'a', '\r', '\n'};
    for (int kind = 0; kind < 4; ++kind) {
        LineEnd le = line_end_of(static_cast<LineEndKind>(kind));
        for (int round = 0; round < 3000; ++round) {
            std::string s;
            int n = 1 + static_cast<int>(rng() % 12);
            for (int i = 0; i < n; ++i)
                s += alphabet[rng() % 3];
            std::size_t limit = rng() % (s.size() + 1);
            std::size_t want = 0;
            for (std::size_t at = 0; at < s.size();) {
                std::size_t len = line_length_at(s.data(), s.size(), at, le);
                // A line is whole when its end is complete: the first byte of the line end must
                // sit exactly le.length before the end of the line. A final a, CR in CR LF text
                // lacks its second byte and gives no boundary.
                bool whole =
                    at + len <= s.size() && s.compare(at, len, s, at, len) == 0 &&
                    std::string_view(s).substr(at, len).find(le.first()) !=
                        std::string_view::npos &&
                    std::string_view(s).substr(at, len).find(le.first()) + le.length == len;
                if (!whole || at + len > limit) break;
                at += len;
                want = at;
            }
            EXPECT_EQ(last_boundary_within(s.data(), s.size(), limit, le), want)
                << "kind " << kind << " text " << s << " limit " << limit;
        }
    }
}

TEST(LineEnds, FastTallyMatchesAForwardParse) {
    std::mt19937 rng(11);
    for (int kind = 0; kind < 4; ++kind) {
        LineEnd le = line_end_of(static_cast<LineEndKind>(kind));
        for (int round = 0; round < 2000; ++round) {
            std::string s(rng() % 300, 'x');
            for (char& ch : s) {
                unsigned r = rng() % 10;
                ch = r == 0 ? '\r' : r == 1 ? '\n' : 'x';
            }
            std::size_t ends = 0, at = 0;
            while (at < s.size()) {
                std::size_t len = line_length_at(s.data(), s.size(), at, le);
                // find looks from at onwards, so a first byte inside this line lies before at +
                // len, and a later one or none does not. In CR LF text, a CR as the very last byte
                // counts as an end here even without its second byte.
                if (s.find(le.first(), at) < at + len) ++ends;
                at += len;
            }
            LineTally t = tally_lines(s, le);
            EXPECT_EQ(t.ends, ends) << kind << " " << s;
        }
    }
}

// A small request still gets 16,384 bytes; above that the size is rounded up to a multiple of 16,
// so 16,385 becomes 16,400.
TEST(TextBlocks, SizesRoundAndKeepSpare) {
    EXPECT_EQ(block_size_for(10), 16384u);
    EXPECT_EQ(block_size_for(16384), 16384u);
    EXPECT_EQ(block_size_for(16385), 16400u);
    TextBlock* b = new_block(100);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->size, 16384u);
    EXPECT_EQ(b->flags & kBlockPresent, kBlockPresent);
    std::string big(15800, 'x');
    ASSERT_TRUE(block_insert(*b, 0, big));
    EXPECT_EQ(b->size, 16384u); // 15800 + 512 fits
    ASSERT_TRUE(block_insert(*b, 0, std::string(100, 'y')));
    // 15900 + 512 > 16384: regrown to max(15900, 15800 + 32) + 512, rounded up to 16.
    EXPECT_EQ(b->size, 16416u);
    EXPECT_EQ(b->used, 15900u);
    EXPECT_EQ(b->memory[b->used], 0);
    // A long line's block grows with a quarter spare, up to the longest line.
    ASSERT_TRUE(grow_block(*b, 1u << 20));
    EXPECT_GE(b->size, (1u << 20) + (1u << 18));
    EXPECT_EQ(std::string_view(b->memory, b->used), std::string(100, 'y') + big);
    EXPECT_FALSE(grow_block(*b, kMaxLongBlockText + 1));
    // Cut down, it gives most of that back.
    block_truncate(*b, 10);
    EXPECT_EQ(b->size, 16384u);
    EXPECT_EQ(b->text(), "yyyyyyyyyy");
    free_block(b);
}

TEST(TextBlocks, SlotRegionsAreReusedAndGoBackWhenEmpty) {
    // The count covers the whole program, so it is compared with its value at the start and not
    // with zero.
    std::size_t before = block_memory_regions();
    std::vector<TextBlock*> blocks;
    for (int i = 0; i < 1500; ++i) { // about three regions of slots
        TextBlock* b = new_block(100);
        ASSERT_NE(b, nullptr);
        std::memset(b->memory, 'a' + i % 26, b->size); // every byte of every slot is ours
        blocks.push_back(b);
    }
    // Each block was filled with a letter by its index, so neighbours differ. One byte in every
    // 4,096 is looked at; a later fill that had reached into another slot there would show a
    // different letter.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        for (std::uint32_t k = 0; k < blocks[i]->size; k += 4096)
            ASSERT_EQ(blocks[i]->memory[k], 'a' + static_cast<int>(i % 26));
    // Freeing every second block leaves gaps among the slots still in use, and the new blocks
    // below can go into them.
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        free_block(blocks[i]);
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        blocks[i] = new_block(100); // reused slots
    for (TextBlock* b : blocks)
        free_block(b);
    EXPECT_EQ(block_memory_regions(), before);
}

TEST(Document, ANewDocumentIsOneEmptyBlockAndOneEmptyLine) {
    auto d = Document::create(LineEndKind::CrLf);
    auto v = EditView::create(d, true);
    ASSERT_TRUE(v);
    EXPECT_TRUE(d->empty());
    EXPECT_EQ(d->first_block()->size, 16384u);
    EXPECT_EQ(v->cached_lines(), 1u);
    // The line of an empty document has no bytes in the store, not even a line end, so its text is
    // null; the first insert brings the CR LF with it.
    EXPECT_EQ(v->current_line()->text, nullptr);
    EXPECT_CONSISTENT(*v);
    ASSERT_TRUE(v->insert_text(v->current_line(), 0, "a"));
    EXPECT_EQ(d->text(), "a\r\n");
    EXPECT_EQ(d->first_block()->size, 16384u);
    EXPECT_TRUE(d->modified());
    EXPECT_CONSISTENT(*v);
}

TEST(Document, ScrollScaleKeepsValuesWithin32000) {
    auto d = doc_of({std::string(64000, '\n')}, LineEndKind::Lf);
    EXPECT_EQ(d->line_count(), 64000u);
    // 64,000 lines in steps of 3 make 21,333 whole steps, numbered from 0, so the last line
    // scrolls to 21,332, within the 32,000.
    EXPECT_EQ(d->scroll_scale(), 3u);
    EXPECT_EQ(d->scroll_range_max(), 21332u);
    EXPECT_EQ(d->scroll_position(64000), 21332u);
    auto small = doc_of({"a\nb\n"}, LineEndKind::Lf);
    EXPECT_EQ(small->scroll_scale(), 1u);
}

TEST(Document, LineNumberOfAPosition) {
    auto d = doc_of({lines_text(1, 3), lines_text(4, 3)});
    TextBlock* second = d->first_block()->next;
    EXPECT_EQ(d->line_number_of({d->first_block(), 0}), 1u);
    EXPECT_EQ(d->line_number_of({d->first_block(), 8}), 2u); // "line 1\r\n" is 8 bytes
    EXPECT_EQ(d->line_number_of({second, 0}), 4u);
    EXPECT_EQ(d->line_number_of({second, 9}), 5u);
}

TEST(Document, CheckFindsABrokenBlock) {
    auto d = doc_of({"ab\r\n"});
    std::string why;
    EXPECT_TRUE(d->check(&why));
    d->first_block()->memory[1] = 0;
    EXPECT_FALSE(d->check(&why));
    EXPECT_NE(why.find("NUL"), std::string::npos);
    d->first_block()->memory[1] = 'b';
    d->first_block()->used = 3; // text cut inside the line end
    // The NUL is put where the shorter text now ends, so the cut line end is the only thing wrong.
    d->first_block()->memory[3] = 0;
    EXPECT_FALSE(d->check(&why));
}

// A block keeps its line count for jumps; a text changed without a new stamp would make it
// lie, and the check says so. A touched block is counted afresh.
TEST(Document, CheckFindsAKeptLineCountThatNoLongerHolds) {
    auto d = doc_of({"ab\r\ncd\r\n", "ef\r\n"});
    TextBlock* b = d->first_block();
    // This call counts the lines and keeps the result, which the change below then makes false.
    EXPECT_EQ(block_line_count(*b, d->line_end()), 2u);
    EXPECT_EQ(d->count_lines(), 3u);
    // The six bytes written and the CR LF left at offset 6 keep the block at 8 bytes. Every line
    // is whole, so only the kept count, 2 for what are now 3 lines, can fail the check.
    std::memcpy(b->memory, "\r\nab\r\n", 6); // "\r\n", "ab\r\n", "\r\n", and no new stamp
    std::string why;
    EXPECT_FALSE(d->check(&why));
    EXPECT_NE(why.find("line count"), std::string::npos) << why;
    touch_block(*b);
    EXPECT_TRUE(d->check(&why)) << why;
    EXPECT_EQ(block_line_count(*b, d->line_end()), 3u);
    // The count is kept for one line end: the same bytes read as CR lines are counted again.
    EXPECT_EQ(block_line_count(*b, line_end_of(LineEndKind::Cr)), 4u);
    // As CR text the bytes split into CR; LF, a, b, CR; LF, CR; and a last LF, which makes four
    // lines. Asked again for CR LF, the block must answer 3 and not the 4 just counted.
    EXPECT_EQ(block_line_count(*b, d->line_end()), 3u);
}

TEST(LineCache, WalkingForwardTrimsTheFarEndAndWalkingBackRebuildsIt) {
    std::vector<std::string> blocks;
    for (int i = 0; i < 40; ++i)
        blocks.push_back(lines_text(i * 300 + 1, 300));
    auto d = doc_of(blocks);
    auto v = EditView::create(d, true);
    // Copies of offsets and texts, since the records themselves may be dropped from the cache
    // during the walk.
    std::vector<std::pair<std::uint32_t, std::string>> first_block_lines;
    for (LineRecord* r = v->first_cached(); r && r->block == d->first_block(); r = r->next)
        first_block_lines.emplace_back(r->offset, std::string(r->line()));
    std::uint32_t most = 0;
    while (v->cursor_down()) {
        v->top_to_cursor();
        most = std::max(most, v->cached_lines());
    }
    EXPECT_EQ(v->current_line_number(), 12000u);
    // One block holds 300 lines, and the cache may pass its trim mark by that much and no more,
    // though 12,000 lines go by.
    EXPECT_LE(most, kCacheTrimLines + 300);
    EXPECT_CONSISTENT(*v);
    while (v->cursor_up())
        v->top_to_cursor();
    EXPECT_EQ(v->current_line_number(), 1u);
    std::vector<std::pair<std::uint32_t, std::string>> again;
    for (LineRecord* r = v->first_cached(); r && r->block == d->first_block(); r = r->next)
        again.emplace_back(r->offset, std::string(r->line()));
    EXPECT_EQ(again, first_block_lines);
    EXPECT_CONSISTENT(*v);
}

TEST(LineCache, LocateLineLandsOnTheLine) {
    std::vector<std::string> blocks;
    for (int i = 0; i < 5; ++i)
        blocks.push_back(lines_text(i * 100 + 1, 100));
    auto d = doc_of(blocks);
    auto v = EditView::create(d, true);
    for (std::uint32_t n : {1u, 100u, 101u, 250u, 500u}) {
        ASSERT_TRUE(v->locate_line(n));
        EXPECT_EQ(v->current_line_number(), n);
        EXPECT_EQ(v->current_line()->line(), "line " + std::to_string(n) + "\r\n");
        EXPECT_CONSISTENT(*v);
    }
    ASSERT_TRUE(v->locate_line(9999));
    EXPECT_EQ(v->current_line_number(), 500u); // stops at the last line
}

TEST(Primitives, SplitJoinInsertRemoveAtTheEdges) {
    auto d = doc_of({"abc\n"}, LineEndKind::Lf);
    auto v = EditView::create(d, true);
    LineRecord* r = v->current_line();
    ASSERT_TRUE(v->insert_text(r, 9, "x")); // padded with spaces up to byte 9
    EXPECT_EQ(d->text(), "abc      x\n");
    // split_line returns the lower of the two lines; r still stands for the upper one, a.
    LineRecord* lower = v->split_line(r, 1);
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(d->text(), "a\nbc      x\n");
    EXPECT_CONSISTENT(*v);
    EXPECT_FALSE(v->insert_text(r, 0, "a\nb")); // a line end is made by split_line only
    // More bytes are asked for than the line has; the removal stops before the line end, leaving
    // bc.
    ASSERT_TRUE(v->remove_text(lower, 2, 100));
    EXPECT_EQ(d->text(), "a\nbc\n");
    ASSERT_TRUE(v->join_lines(r));
    EXPECT_EQ(d->text(), "abc\n");
    EXPECT_FALSE(v->join_lines(r)); // the last line
    EXPECT_EQ(v->cached_lines(), 1u);
    EXPECT_CONSISTENT(*v);
}

TEST(Primitives, SplitOfAnEmptyDocumentsLineMakesTwoLines) {
    auto d = Document::create(LineEndKind::Lf);
    auto v = EditView::create(d, true);
    // A split past the end of the line adds no spaces, where insert_text would pad.
    LineRecord* n = v->split_line(v->current_line(), 5);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(d->text(), "\n\n");
    EXPECT_CONSISTENT(*v);
}

TEST(Primitives, JoinAcrossBlocksMovesTheLineAndDropsAnEmptiedBlock) {
    auto d = doc_of({"a\r\n", "b\r\n", "c\r\nd\r\n"});
    auto v = EditView::create(d, true);
    // Line b is the only line in its block, so joining it empties the block and three become two.
    // At the next join the block of c still holds d and stays.
    ASSERT_TRUE(v->join_lines(v->current_line()));
    EXPECT_EQ(d->text(), "ab\r\nc\r\nd\r\n");
    EXPECT_EQ(d->block_count(), 2u);
    ASSERT_TRUE(v->join_lines(v->current_line()));
    EXPECT_EQ(d->text(), "abc\r\nd\r\n");
    EXPECT_EQ(d->block_count(), 2u);
    EXPECT_CONSISTENT(*v);
}

TEST(Primitives, ABlockPastTheThresholdSplitsAfterTheNewLine) {
    // 600 new lines typed into a block of 18000 bytes.
    std::string text;
    while (text.size() < 18000 - 10)
        text += "0123456789012345678\r\n";
    auto d = doc_of({text});
    auto v = EditView::create(d, true);
    LineRecord* at = v->current_line();
    std::size_t blocks_before = d->block_count();
    // The loop stops at the first step that gives a second block, so at is then the line whose
    // making caused the split.
    for (int i = 0; i < 600 && d->block_count() == blocks_before; ++i) {
        at = v->split_line(at, 5);
        ASSERT_NE(at, nullptr);
    }
    EXPECT_EQ(d->block_count(), 2u);
    EXPECT_LE(d->first_block()->used, kSplitAfterNewLine + 2);
    EXPECT_EQ(at->block, d->first_block()); // split right after the line being made
    EXPECT_EQ(at->offset + at->length, d->first_block()->used);
    EXPECT_CONSISTENT(*v);
}

TEST(Primitives, ABlockGrowingAtItsEndStaysBelow64K) {
    auto d = doc_of({"x\r\n"});
    auto v = EditView::create(d, true);
    LineRecord* r = v->current_line();
    std::string piece(1000, 'y');
    // Each round adds 1,000 bytes and a CR LF, 80,160 in all, which is more than 64K, so one block
    // cannot hold them.
    for (int i = 0; i < 80; ++i) {
        // A position far past the end splits at the line's end, so the new line is empty.
        r = v->split_line(r, 1000000);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(v->insert_text(r, 0, piece));
    }
    for (TextBlock* b = d->first_block(); b; b = b->next)
        EXPECT_LT(b->used, kMaxBlockText);
    EXPECT_CONSISTENT(*v);
}

// A model of the text as a vector of lines, edited alongside the store.
TEST(Primitives, SeededRandomEditsMatchAModel) {
    for (int kind = 0; kind < 4; ++kind) {
        LineEndKind k = static_cast<LineEndKind>(kind);
        LineEnd le = line_end_of(k);
        // The model keeps each line without its line end, so line n of the view is model[n - 1].
        std::vector<std::string> model;
        std::vector<std::string> blocks;
        for (int b = 0; b < 4; ++b) {
            std::string t;
            for (int i = 0; i < 30; ++i) {
                std::string l = "b" + std::to_string(b) + "l" + std::to_string(i);
                model.push_back(l);
                t += l + std::string(le.view());
            }
            blocks.push_back(t);
        }
        auto d = doc_of(blocks, k);
        auto v = EditView::create(d, true);
        std::mt19937 rng(1234 + kind);
        for (int step = 0; step < 4000; ++step) {
            // The last remaining line is never joined away, so the model is not empty and the
            // divisor is not 0.
            std::uint32_t n = 1 + rng() % model.size();
            ASSERT_TRUE(v->locate_line(n));
            LineRecord* r = v->current_line();
            std::string& line = model[n - 1];
            switch (rng() % 4) {
            case 0: {
                // This reaches up to two bytes past the end of the line. The store fills such a
                // gap with spaces, so the model is padded the same way.
                std::uint32_t at = rng() % (line.size() + 3);
                std::string ins(1 + rng() % 40, static_cast<char>('a' + rng() % 26));
                ASSERT_TRUE(v->insert_text(r, at, ins));
                if (at > line.size()) line.append(at - line.size(), ' ');
                line.insert(at, ins);
                break;
            }
            case 1:
                // An empty line would make the divisor for the random offset 0.
                if (line.empty()) break;
                {
                    std::uint32_t at = rng() % line.size(), cnt = 1 + rng() % 10;
                    ASSERT_TRUE(v->remove_text(r, at, cnt));
                    line.erase(at, cnt);
                }
                break;
            case 2: {
                std::uint32_t at = rng() % (line.size() + 1);
                ASSERT_NE(v->split_line(r, at), nullptr);
                // The rest is copied and the line cut before the insert, since inserting into the
                // model can move its strings and leave the reference line dangling.
                std::string rest = line.substr(at);
                line.resize(at);
                model.insert(model.begin() + n, rest);
                break;
            }
            case 3:
                if (n == model.size()) {
                    EXPECT_FALSE(v->join_lines(r));
                    break;
                }
                ASSERT_TRUE(v->join_lines(r));
                line += model[n];
                model.erase(model.begin() + n);
                break;
            }
            // The structure is checked every 50 steps, the whole text only after the last one.
            if (step % 50 == 0) {
                std::string why;
                ASSERT_TRUE(v->check(&why)) << why << " step " << step;
            }
        }
        std::string want;
        for (auto& l : model)
            want += l + std::string(le.view());
        EXPECT_EQ(d->text(), want);
        EXPECT_EQ(d->count_lines(), model.size());
        EXPECT_CONSISTENT(*v);
    }
}

TEST(StaleViews, AChangeMarksTheOtherViewAndItsRefreshCatchesUp) {
    std::vector<std::string> blocks = {lines_text(1, 50), lines_text(51, 50), lines_text(101, 50)};
    auto d = doc_of(blocks);
    auto a = EditView::create(d, true);
    auto b = EditView::create(d, true);
    ASSERT_TRUE(b->locate_line(60));
    // The request is not tied to one document, so one left by earlier work must not count here.
    clear_views_refresh_request();
    ASSERT_TRUE(a->insert_text(a->current_line(), 0, "changed "));
    EXPECT_TRUE(d->views_stale());
    EXPECT_TRUE(b->stale());
    EXPECT_FALSE(a->stale());
    EXPECT_TRUE(views_refresh_requested());
    EXPECT_FALSE(b->insert_text(b->current_line(), 0, "x")); // a stale view is refreshed first
    b->refresh();
    EXPECT_CONSISTENT(*b);
    EXPECT_EQ(b->current_line_number(), 60u);
    EXPECT_EQ(b->current_line()->line(), "line 60\r\n");
    // A change that removes a block: the other view rebuilds from the line numbers.
    ASSERT_TRUE(b->locate_line(50));
    ASSERT_TRUE(b->join_lines(b->current_line()));
    EXPECT_TRUE(a->stale());
    a->refresh();
    EXPECT_CONSISTENT(*a);
    EXPECT_EQ(a->current_line()->line(), "changed line 1\r\n");
    for (int i = 0; i < 60; ++i)
        ASSERT_TRUE(a->join_lines(a->current_line()));
    b->refresh();
    EXPECT_CONSISTENT(*b);
}

TEST(StaleViews, NumbersAreCountedAfreshWhenLinesComeOrGoAbove) {
    auto d = doc_of({lines_text(1, 50), lines_text(51, 50)});
    auto a = EditView::create(d, true);
    auto b = EditView::create(d, true);
    ASSERT_TRUE(b->locate_line(70));
    ASSERT_TRUE(a->locate_line(3));
    ASSERT_TRUE(a->join_lines(a->current_line())); // a line goes above b's lines
    ASSERT_NE(a->split_line(a->current_line(), 2), nullptr);
    ASSERT_NE(a->split_line(a->current_line(), 2), nullptr); // and two come
    b->refresh();
    EXPECT_EQ(b->current_line()->line(), "line 70\r\n");
    EXPECT_EQ(b->current_line_number(), 71u);
    EXPECT_EQ(d->line_number_of(b->pos_in(b->current_line(), 0)), b->current_line_number());
    EXPECT_CONSISTENT(*b);
    // Lines taken out of b's own block: the cursor stays on a line that exists, numbered right.
    ASSERT_TRUE(a->locate_line(60));
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(a->join_lines(a->current_line()));
    b->refresh();
    EXPECT_EQ(d->line_number_of(b->pos_in(b->current_line(), 0)), b->current_line_number());
    EXPECT_EQ(d->line_number_of(b->pos_in(b->top_line(), 0)), b->top_line_number());
    EXPECT_CONSISTENT(*b);
}

// The view making the change is up to date already, so with no other view there is nothing to mark
// and no refresh to ask for.
TEST(StaleViews, OneViewOnlyNeverMarksStale) {
    auto d = doc_of({"a\r\n"});
    auto a = EditView::create(d, true);
    clear_views_refresh_request();
    ASSERT_TRUE(a->insert_text(a->current_line(), 0, "x"));
    EXPECT_FALSE(d->views_stale());
    EXPECT_FALSE(views_refresh_requested());
}

} // namespace
