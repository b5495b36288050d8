// The undo history's storage rules: capacity, shedding, redo truncation, joined steps.
#include "editor/core/undo_history.h"

#include <gtest/gtest.h>

namespace {

using vx::core::UndoHistory;
using vx::core::UndoKind;
using vx::core::UndoRecord;

// Builds a record for one typed character. The line number doubles as a tag: a test that numbers
// its records can read first_line later to learn which of them survived.
UndoRecord typed(std::uint32_t line, unsigned char c, bool joined = false) {
    UndoRecord r;
    r.kind = UndoKind::InsertChar;
    r.first_line = line;
    r.first_column = 1;
    r.value = c;
    r.joined = joined;
    return r;
}

TEST(UndoHistory, ShedsTheOldest512WhenFull) {
    UndoHistory h;
    for (std::uint32_t i = 1; i <= 2100; ++i)
        ASSERT_TRUE(h.append(typed(i, 'x')));
    // The 2049th record shed records 1..512; 2049..2100 came after.
    EXPECT_EQ(h.count(), 2100u - 512u);
    EXPECT_EQ(h.position(), h.count());
    std::size_t undos = 0;
    std::uint32_t last = 0;
    // next_undo is read before step_back, because stepping moves on to the record before it. When
    // the loop ends, last holds the oldest survivor: 2100 - 512 = 1588 undos, the final one on
    // record 513.
    while (h.can_undo()) {
        last = h.next_undo()->first_line;
        h.step_back();
        ++undos;
    }
    EXPECT_EQ(undos, 1588u);
    EXPECT_EQ(last, 513u);
    EXPECT_TRUE(h.check());
}

// Many times round the history's storage: sheds, undos, redos and dropped redos keep every
// record in order, each in its own place, and the states apart.
TEST(UndoHistory, RecordsStayInOrderThroughManySheds) {
    UndoHistory h;
    std::uint32_t next = 1;
    for (int round = 0; round < 7; ++round) {
        // The rounds grow by 37 records so that sheds and truncations meet at shifting counts. The
        // first two rounds end with 951 and 1914 records, below the capacity of 2048; the third is
        // the first to shed.
        for (int i = 0; i < 1000 + 37 * round; ++i)
            ASSERT_TRUE(h.append(typed(next++, 'x')));
        // Back some way, forward part of it, and a new record drops the rest.
        const std::size_t back = 100 + 50 * static_cast<std::size_t>(round);
        for (std::size_t i = 0; i < back; ++i)
            h.step_back();
        for (std::size_t i = 0; i < back / 2; ++i)
            h.step_forward();
        // Records undone but not redone are dropped by the next append, so their numbers are
        // handed out again. In round 0 next is 1001; 100 back and 50 forward leave 50 to drop,
        // next becomes 951 and the 'y' record takes it.
        next -= static_cast<std::uint32_t>(back - back / 2);
        ASSERT_TRUE(h.append(typed(next++, 'y')));
        ASSERT_TRUE(h.check()) << round;
        ASSERT_LE(h.count(), UndoHistory::kCapacity);
        ASSERT_FALSE(h.can_redo());
        // Every record from the newest back is the line before the one after it.
        std::uint32_t want = next - 1;
        std::uint64_t state = h.state();
        // Stepping moves the position and leaves count() alone, so count() can bound the walk in
        // both directions.
        for (std::size_t i = 0; i < h.count(); ++i) {
            ASSERT_EQ(h.next_undo()->first_line, want) << round << " " << i;
            h.step_back();
            ASSERT_NE(h.state(), state);
            state = h.state();
            --want;
        }
        EXPECT_FALSE(h.can_undo());
        // Return to the newest record, or the next round's first append would drop the whole
        // history as redoable.
        for (std::size_t i = 0; i < h.count(); ++i)
            h.step_forward();
        EXPECT_EQ(h.next_undo()->first_line, next - 1);
        EXPECT_EQ(h.next_undo()->value, 'y');
    }
}

TEST(UndoHistory, NewRecordDropsTheRedoableOnes) {
    UndoHistory h;
    for (std::uint32_t i = 1; i <= 5; ++i)
        h.append(typed(i, 'a'));
    // Two steps back from 5 put the position at 3, so record 4 is the next redo. The paste then
    // replaces records 4 and 5, which gives 3 + 1 = 4.
    h.step_back();
    h.step_back();
    EXPECT_TRUE(h.can_redo());
    EXPECT_EQ(h.next_redo()->first_line, 4u);
    UndoRecord paste;
    paste.kind = UndoKind::PasteStream;
    paste.text = "text";
    ASSERT_TRUE(h.append(paste));
    EXPECT_EQ(h.count(), 4u);
    EXPECT_EQ(h.position(), 4u);
    EXPECT_FALSE(h.can_redo());
    EXPECT_EQ(h.next_undo()->text, "text");
}

TEST(UndoHistory, FullHistoryWithManyRedoableRecordsDropsThoseFirst) {
    UndoHistory h;
    for (std::uint32_t i = 1; i <= 2048; ++i)
        h.append(typed(i, 'a'));
    // 2048 - 1800 leaves 248 records still applied. Dropping the redoable ones makes room without
    // shedding, hence 248 + 1 = 249; shedding 512 first would have taken those 248 as well.
    for (int i = 0; i < 1800; ++i)
        h.step_back();
    ASSERT_TRUE(h.append(typed(9999, 'b')));
    EXPECT_EQ(h.count(), 249u);
    EXPECT_EQ(h.position(), 249u);
    EXPECT_TRUE(h.check());
}

TEST(UndoHistory, SheddingNeverSplitsAJoinedStep) {
    UndoHistory h;
    for (std::uint32_t i = 1; i <= 510; ++i)
        h.append(typed(i, 'a'));
    // Records 511..515 are one step.
    h.append(typed(511, 'p'));
    // joined ties a record to the one before it, so 511 opens the step and 512..515 continue it. A
    // cut after 512 would leave 513..515 without their beginning, so the shed runs on to 515.
    for (std::uint32_t i = 512; i <= 515; ++i)
        h.append(typed(i, 'q', true));
    while (h.count() < UndoHistory::kCapacity)
        h.append(typed(7, 'z'));
    h.append(typed(8, 'n'));
    EXPECT_TRUE(h.check());
    EXPECT_EQ(h.count(), 2048u - 515u + 1u);
}

TEST(UndoHistory, RefusesKindFiveAndUnknownKinds) {
    UndoHistory h;
    // One accepted record first, so that the final count of 1 shows the refused ones changed
    // nothing.
    h.append(typed(1, 'a'));
    UndoRecord r;
    r.kind = UndoKind::Unused;
    EXPECT_FALSE(h.append(r));
    r.kind = static_cast<UndoKind>(14);
    EXPECT_FALSE(h.append(r));
    EXPECT_EQ(h.count(), 1u);
}

} // namespace

namespace {

TEST(TextHash, TheSameBytesHashAlikeHoweverTheyAreCut) {
    using vx::core::TextHash;
    const std::string text = "a paste's text\r\nwith bytes \xE9\x80 and more than eight of them";
    auto whole = [](std::string_view t) {
        TextHash h;
        h.add(t);
        return h.value();
    };
    const std::uint64_t want = whole(text);
    for (std::size_t a = 0; a <= text.size(); ++a) {
        // b starts at a, so the middle piece is sometimes empty, as are the first and last pieces
        // at the ends of the ranges. The cuts also fall inside the \r\n pair and between the bytes
        // above 0x7F.
        for (std::size_t b = a; b <= text.size(); b += 3) {
            TextHash h;
            h.add(std::string_view(text).substr(0, a));
            h.add(std::string_view(text).substr(a, b - a));
            h.add(std::string_view(text).substr(b));
            ASSERT_EQ(h.value(), want) << a << " " << b;
        }
    }
    // A changed byte, a missing one or trailing NULs differ.
    std::string changed = text;
    changed[20] ^= 1;
    EXPECT_NE(whole(changed), want);
    EXPECT_NE(whole(std::string_view(text).substr(1)), want);
    // The length has to count: a hash that merely filled up its last bytes with zeros could not
    // tell these texts apart.
    EXPECT_NE(whole(text + std::string(3, '\0')), want);
    EXPECT_NE(whole(""), whole(std::string(1, '\0')));
}

} // namespace
