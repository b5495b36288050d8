#include "platform/host/codepage.h"

#include <gtest/gtest.h>

namespace {
using namespace vx::codepage;

TEST(Codepage, EveryByteRoundTripsThroughUtf8) {
    for (Page p : {Page::Windows1252, Page::Cp437}) {
        std::string all;
        for (int b = 0; b < 256; ++b)
            all += static_cast<char>(b);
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
    EXPECT_EQ(from_utf8(Page::Windows1252, "a\xE2\x82"), "a??");
    EXPECT_EQ(from_utf8(Page::Windows1252, "\xE4\xB8\xAD"), "?"); // a CJK character
    EXPECT_EQ(from_utf8(Page::Cp437, "\xE2\x82\xAC"), "?");       // no euro sign in 437
}
} // namespace
