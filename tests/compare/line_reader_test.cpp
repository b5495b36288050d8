// The reader's cutting into lines, the hash's golden values, equality and blank lines.
#include "compare/engine/file_text.h"
#include "compare/engine/line_hash.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <unistd.h>

namespace {
using namespace vx::compare;

// Gives the length of each line the reader cuts out of the bytes. The path is empty because
// set_content hands the content over directly.
std::vector<std::size_t> lengths(const std::string& bytes) {
    FileText f("");
    f.set_content(bytes);
    std::vector<std::size_t> out;
    for (int i = 0; i < f.line_count(); ++i)
        out.push_back(f.text(i).size());
    return out;
}

// A length counts the line feed, and a line longer than 512 bytes goes on in further pieces: 1199
// x and the feed are 1200 bytes, cut into 512 + 512 + 176. With 511 x the feed is the 512th byte
// and no empty piece follows; with 512 x the feed is left over and makes a piece of length 1.
TEST(CompareReader, CutsAtLineFeedsAndIntoPiecesOf512) {
    struct Case {
        const char* name;
        // A std::string, so that a case can hold NUL bytes. Such a case passes its length, since
        // the literal would otherwise end at the first NUL.
        std::string bytes;
        std::vector<std::size_t> lengths;
    } cases[] = {
        {"empty file", "", {}},
        {"one line", "abc\n", {4}},
        {"last line without a feed", "a\nbc", {2, 2}},
        {"carriage returns are ordinary bytes", "a\r\nb\rc\n", {3, 4}},
        {"1200-byte line", std::string(1199, 'x') + "\n", {512, 512, 176}},
        {"exactly 512 with its feed", std::string(511, 'x') + "\n" + "y\n", {512, 2}},
        {"512 without a feed, then one", std::string(512, 'x') + "\n", {512, 1}},
        {"long unterminated tail", std::string(1030, 'x'), {512, 512, 6}},
        {"NUL bytes stay in the line", std::string("a\0b\n\0\n", 6), {4, 2}},
        {"feeds on 16-byte boundaries",
         std::string(15, 'a') + "\n" + std::string(15, 'b') + "\n",
         {16, 16}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lengths(c.bytes), c.lengths) << c.name;
}

// No byte may be lost or changed at a cut: the 700 z and their feed are 701 bytes, which come back
// as pieces of 512 and 189.
TEST(CompareReader, KeepsTheBytesOfEveryLine) {
    std::string bytes = "one\ntwo\r\n" + std::string(700, 'z') + "\nlast";
    FileText f("");
    f.set_content(bytes);
    std::string joined;
    for (int i = 0; i < f.line_count(); ++i)
        joined += f.text(i);
    EXPECT_EQ(joined, bytes);
}

// A failed load is remembered together with its errno, and later loads repeat the failure until
// drop_lines forgets it.
TEST(CompareReader, AnUnreadableFileIsRememberedUntilItsLinesAreDropped) {
    std::string path = ::testing::TempDir() + "vx_reader_missing_" + std::to_string(::getpid());
    ::unlink(path.c_str());
    FileText f(path);
    EXPECT_FALSE(f.load());
    EXPECT_EQ(f.read_error(), ENOENT);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next load.
    std::ofstream(path) << "now here\n";
    EXPECT_FALSE(f.load()) << "not read again on the next request";
    f.drop_lines();
    EXPECT_TRUE(f.load());
    EXPECT_EQ(f.line_count(), 1);
    ::unlink(path.c_str());

    FileText dir(::testing::TempDir());
    EXPECT_FALSE(dir.load());
    EXPECT_EQ(dir.read_error(), EISDIR);
}

// The plain hash takes in every byte, the other one skips spaces and tabs. A text with neither,
// such as "a\n", must give the same value both ways.
TEST(CompareHash, GoldenValues) {
    struct Case {
        std::string text;
        std::uint32_t plain, blanks;
    } cases[] = {
        {"a\n", 0x6405c22bu, 0x6405c22bu},
        {"hello world\n", 0x93b5369cu, 0x6bba4ee2u},
        {" \t a b\r\n", 0x838684afu, 0x10cbaa34u},
        {"\xff\x80z", 0xffff080bu, 0xffff080bu},
        {"", 0u, 0u},
        {std::string("a\0b\n", 4), 0xb7c6f849u, 0xb7c6f849u},
        {"\x01\x02\x03\x04\x05\x06\x07\x08\t\n\x0b\x0c\r\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17"
         "\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f !\"#$%&'",
         0x5f011f4u, 0xe5b504e8u},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line_hash(c.text.data(), c.text.size(), false), c.plain) << c.text;
        EXPECT_EQ(line_hash(c.text.data(), c.text.size(), true), c.blanks) << c.text;
    }
    // Every byte value occurs twice, 512 bytes in all, so bytes from 0x80 up, where the sign of
    // char matters, are covered too.
    std::string all_bytes;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b)
            all_bytes += static_cast<char>(b);
    EXPECT_EQ(line_hash(all_bytes.data(), all_bytes.size(), false), 0x1c03800u);
    EXPECT_EQ(line_hash(all_bytes.data(), all_bytes.size(), true), 0xc511ccb8u);
    std::string code = "    return value;  // a comment with\ttabs and spaces\n";
    EXPECT_EQ(line_hash(code.data(), code.size(), false), 0x78661bb4u);
    EXPECT_EQ(line_hash(code.data(), code.size(), true), 0x2a52ae71u);
    // Longer than one gathering piece, all blanks but one byte at the end.
    std::string spaced(1500, ' ');
    spaced += "a\n";
    // This is the value of "a\n" in the table above: the 1500 spaces add nothing to the hash.
    EXPECT_EQ(line_hash(spaced.data(), spaced.size(), true), 0x6405c22bu);
}

// Ignoring blanks drops spaces and tabs, but a carriage return, a NUL or a line feed at the end
// still makes two texts differ. The NUL case differs after its NUL, so a comparison that stopped
// there would fail.
TEST(CompareHash, EqualityAndBlankLines) {
    struct Case {
        std::string a, b;
        bool plain, blanks;
    } cases[] = {
        {"a b\n", "ab\n", false, true},
        {"a\r\n", "a\n", false, false},
        {std::string("a\0x\n", 4), std::string("a\0y\n", 4), false, false},
        {"ab", "ab\n", false, false},
        {"\t\n", "\n", false, true},
        {"same\n", "same\n", true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texts_equal(c.a.data(), c.a.size(), c.b.data(), c.b.size(), false), c.plain)
            << c.a;
        EXPECT_EQ(texts_equal(c.a.data(), c.a.size(), c.b.data(), c.b.size(), true), c.blanks)
            << c.a;
    }
    // Here a carriage return does count as blank, unlike in texts_equal, and the line feed may be
    // absent. A NUL is content.
    struct Blank {
        std::string text;
        bool blank;
    } blanks[] = {
        {"\n", true},
        {"  \t\r\n", true},
        {"   ", true},
        {" x\n", false},
        {std::string("\0\n", 2), false},
    };
    for (const Blank& b : blanks)
        EXPECT_EQ(is_blank(b.text.data(), b.text.size()), b.blank) << b.text;
}

} // namespace
