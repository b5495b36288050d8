/*
 * Checks conversion between single-byte code pages, Unicode and UTF-8 by comparing exact bytes in
 * both directions. The tests go from all 256 byte values, through known characters, to input that
 * cannot convert and to long ASCII runs mixed with other bytes. The size functions are held to the
 * length of the real output.
 */
#include "platform/host/codepage.h"

#include <gtest/gtest.h>

namespace {
using namespace vx::codepage;

TEST(Codepage, EveryByteRoundTripsThroughUtf8) {
    for (Page p : {Page::Windows1252, Page::Cp437}) {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>(b);
        // This holds only if each byte has a character of its own, even 0x81, which Windows-1252
        // leaves unassigned. Two bytes sharing a character would come back as one.
        EXPECT_EQ(from_utf8(p, to_utf8(p, all)), all);
    }
}

TEST(Codepage, KnownCharacters) {
    struct Case {
        Page page;
        unsigned char byte;
        char32_t cp;
    } cases[] = {
        {Page::Windows1252, 0x80, 0x20AC}, {Page::Windows1252, 0xE9, 0x00E9},
        {Page::Windows1252, 0x9F, 0x0178}, {Page::Cp437, 0x82, 0x00E9},
        {Page::Cp437, 0xC4, 0x2500},       {Page::Cp437, 0xFF, 0x00A0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_unicode(c.page, c.byte), c.cp);
        EXPECT_EQ(from_unicode(c.page, c.cp), c.byte);
    }
    EXPECT_EQ(page_for_charset(255), Page::Cp437);
    EXPECT_EQ(page_for_charset(0), Page::Windows1252);
}

TEST(Codepage, UnmappableAndBrokenUtf8BecomeTheFallback) {
    // A character cut short gives one '?' for each of its bytes, here two, while a whole character
    // the page lacks gives a single '?'.
    EXPECT_EQ(from_utf8(Page::Windows1252, "a\xE2\x82"), "a??");
    EXPECT_EQ(from_utf8(Page::Windows1252, "\xE4\xB8\xAD"), "?"); // a CJK character
    EXPECT_EQ(from_utf8(Page::Cp437, "\xE2\x82\xAC"), "?");       // no euro sign in 437
    // Overlong forms are no characters: no NUL or line end comes out of them.
    EXPECT_EQ(from_utf8(Page::Windows1252, "a\xC0\x80"
                                           "b\xC0\x8A"
                                           "c\xE0\x80\x8D"),
              "a??b??c???");
    // Two bytes of an overlong NUL and three of a surrogate make five '?', so the UTF-8 page is
    // checked and not just copied.
    EXPECT_EQ(from_utf8(Page::Utf8, "\xC0\x80\xED\xA0\x80"), "?????");
}
TEST(Codepage, LongAsciiRunsBesideOtherBytesConvertExactly) {
    // Runs of 8 and more ASCII bytes pass whole; the bytes round them still convert.
    struct Case {
        Page page;
        std::string bytes, utf8;
    } cases[] = {
        {Page::Windows1252, "abcdefghijk\xE9lmnopqrstuvwxyz\x80",
         "abcdefghijk\xC3\xA9lmnopqrstuvwxyz\xE2\x82\xAC"},
        {Page::Windows1252, "\xE9\xE9" + std::string(16, 'x') + "\xE9",
         "\xC3\xA9\xC3\xA9" + std::string(16, 'x') + "\xC3\xA9"},
        // Under UTF-8 a well-formed character stays, a stray byte reads as Windows-1252.
        {Page::Utf8,
         "12345678\xC3\xA9"
         "12345678\xFF"
         "12345678\xE2\x82\xAC",
         "12345678\xC3\xA9"
         "12345678\xC3\xBF"
         "12345678\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(to_utf8(c.page, c.bytes), c.utf8);
        EXPECT_EQ(utf8_size(c.page, c.bytes), c.utf8.size());
        if (c.page != Page::Utf8) {
            // UTF-8 is left out because a stray 0xFF has become C3 BF, which is well formed and
            // would not turn back into 0xFF.
            EXPECT_EQ(from_utf8(c.page, c.utf8), c.bytes);
        }
    }
    EXPECT_EQ(from_utf8(Page::Utf8, "12345678\xFF"
                                    "12345678\xE2\x82"),
              "12345678?12345678??");
    // 8 + 1 + 8 + 2 = 19: each broken byte counts as one '?'.
    EXPECT_EQ(from_utf8_size(Page::Utf8, "12345678\xFF"
                                         "12345678\xE2\x82"),
              19u);
}

} // namespace
