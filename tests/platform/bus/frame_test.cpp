// The wire form: round trips, and refusal of every malformed, truncated or oversized frame.
#include "platform/bus/frame.h"

#include <gtest/gtest.h>

#include <string>

namespace {
using namespace vx::bus;
using namespace vx::bus::wire;

// Checks the encoders, the decoders and the incremental FrameReader against each other and against
// bytes built by hand. Valid frames come from the encoders; le32 and raw_header write the fields
// directly, low byte first, to get headers and bodies that an encoder would not produce. The
// reader judges headers and cuts the stream into frames, and the decode functions then judge a
// body, which has to be used up exactly.
std::string le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
}

std::string raw_header(std::uint32_t magic, std::uint16_t version, std::uint16_t kind,
                       std::uint32_t length) {
    std::string h = le32(magic);
    h.push_back(static_cast<char>(version & 0xff));
    h.push_back(static_cast<char>(version >> 8));
    h.push_back(static_cast<char>(kind & 0xff));
    h.push_back(static_cast<char>(kind >> 8));
    // The sequence number is fixed at 9. With it the header comes to 4 + 2 + 2 + 4 + 4 = 16 bytes.
    h += le32(9) + le32(length);
    return h;
}

Message sample() {
    Message m;
    m.number = 1204;
    // Values that a narrower or text-like encoding would spoil: a wparam near the top of 32 bits,
    // a negative lparam that needs more than 32, texts that are empty, hold a NUL or are longer
    // than 65535 bytes.
    m.wparam = 0xfffffffe;
    m.lparam = -1234567890123;
    m.texts = {"", std::string("nul\0inside", 10), std::string(70000, 'x')};
    m.record = std::string("\0\0\x01\x80", 4);
    m.out_size = 260;
    return m;
}

TEST(BusFrame, MessagesAndRepliesSurviveTheRoundTripWhenFedByteByByte) {
    Message m = sample();
    std::string stream = *encode_message(Kind::Send, 41, m);
    Reply r{65535, {std::string("a\0b", 3), ""}};
    stream += *encode_reply(42, r);
    stream += encode_queued(43, true);

    FrameReader reader;
    std::vector<Frame> frames;
    for (char c : stream) {
        // The view covers a loop variable that the next round overwrites, so the reader has to
        // keep its own copy of the bytes.
        reader.feed(std::string_view(&c, 1));
        Frame f;
        FrameReader::Status s;
        // Drains the reader after each byte. Bad would also end this loop, and the assertion below
        // then stops at the very byte that caused it.
        while ((s = reader.next(f)) == FrameReader::Status::Frame)
            frames.push_back(f);
        ASSERT_EQ(s, FrameReader::Status::NeedMore);
    }
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].kind, Kind::Send);
    EXPECT_EQ(frames[0].sequence, 41u);
    EXPECT_EQ(decode_message(frames[0].body), m);
    EXPECT_EQ(decode_reply(frames[1].body), r);
    EXPECT_EQ(frames[2].kind, Kind::Queued);
    EXPECT_EQ(decode_queued(frames[2].body), true);
    EXPECT_EQ(reader.buffered(), 0u);

    Message plain; // no record differs from an empty record
    plain.record = std::string();
    std::string f = *encode_message(Kind::Post, 1, plain);
    EXPECT_EQ(decode_message(std::string_view(f).substr(kHeaderSize))->record, std::string());
}

TEST(BusFrame, HeadersAreCheckedBeforeTheBodyArrives) {
    // Each header is wrong in one field only; kind 1 with the right magic and version is accepted
    // further down.
    struct Case {
        const char* what;
        std::string header;
    } cases[] = {
        {"bad magic", raw_header(0x31425857, kVersion, 1, 4)},
        {"other version", raw_header(kMagic, 2, 1, 4)},
        {"kind 0", raw_header(kMagic, kVersion, 0, 4)},
        {"kind 5", raw_header(kMagic, kVersion, 5, 4)},
        {"length over the limit", raw_header(kMagic, kVersion, 1, kMaxBody + 1)},
        {"length 4 GiB", raw_header(kMagic, kVersion, 1, 0xffffffff)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameReader reader;
        reader.feed(c.header); // no body follows: the refusal must not wait for one
        Frame f;
        EXPECT_EQ(reader.next(f), FrameReader::Status::Bad);
        reader.feed(*encode_message(Kind::Send, 1, Message{}));
        EXPECT_EQ(reader.next(f), FrameReader::Status::Bad); // stays refused
        EXPECT_EQ(reader.buffered(), 0u);
    }
    // The limit itself is allowed: a header announcing kMaxBody waits for its body, while one byte
    // more was refused above.
    FrameReader at_limit;
    at_limit.feed(raw_header(kMagic, kVersion, 1, kMaxBody));
    Frame f;
    EXPECT_EQ(at_limit.next(f), FrameReader::Status::NeedMore);
}

TEST(BusFrame, BodiesThatDoNotDecodeExactlyAreRefused) {
    std::string good = encode_message(Kind::Send, 1, sample())->substr(kHeaderSize);
    // The uncut body has to decode, or the refusals below would prove nothing. Cuts are tried at
    // each length up to 63, which covers the fixed fields, and then in steps of 997 through the
    // long text.
    ASSERT_TRUE(decode_message(good));
    // Every cut of a good body is refused, and so is one extra byte.
    for (std::size_t n = 0; n < good.size(); n += (n < 64 ? 1 : 997))
        EXPECT_FALSE(decode_message(good.substr(0, n))) << n;
    EXPECT_FALSE(decode_message(good + '\0'));

    // Five words make 20 bytes, the offset at which the text count starts.
    std::string fixed = le32(1) + le32(0) + le32(0) + le32(0) + le32(0); // to the text count
    // Sizes are chosen to catch careless arithmetic. The text with length 0xfffffff0 starts at
    // offset 28; added in 32 bits the end would wrap to 12 and seem to lie inside the 31-byte
    // body.
    struct Case {
        const char* what;
        std::string body;
    } cases[] = {
        {"text count beyond the body", fixed + le32(0x40000000) + std::string(1, '\0')},
        {"text length beyond the body", fixed + le32(1) + le32(0xfffffff0) + "abc"},
        {"record flag 2", fixed + le32(0) + "\x02"},
        {"record length beyond the body", fixed + le32(0) + "\x01" + le32(5) + "ab"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(decode_message(c.body)) << c.what;

    // Announces three texts but carries the length of only one; the next line lacks the count
    // altogether.
    EXPECT_FALSE(decode_reply(le32(0) + le32(3) + le32(0)));
    EXPECT_FALSE(decode_reply(le32(0)));
    EXPECT_FALSE(decode_queued(le32(1) + "x"));
}

TEST(BusFrame, EncodingRefusesABodyOverTheLimit) {
    Message m;
    m.texts = {std::string(kMaxBody, 'x')};
    EXPECT_FALSE(encode_message(Kind::Send, 1, m));
    Reply r{1, {std::string(kMaxBody, 'y')}};
    EXPECT_FALSE(encode_reply(1, r));
    // Around the text the body needs 20 fixed bytes, 4 for the count, 4 for the length and 1 for
    // the record flag, 29 in all, so 64 spare bytes are enough.
    m.texts = {std::string(kMaxBody - 64, 'x')};
    EXPECT_TRUE(encode_message(Kind::Send, 1, m));

    // Many empty texts are small on the wire but not in memory: their number is capped.
    m.texts.assign(kMaxTexts, "");
    std::optional<std::string> most = encode_message(Kind::Send, 1, m);
    ASSERT_TRUE(most);
    EXPECT_TRUE(decode_message(std::string_view(*most).substr(kHeaderSize)));
    m.texts.push_back("");
    EXPECT_FALSE(encode_message(Kind::Send, 1, m));
    std::string body = most->substr(kHeaderSize);
    // Raises the count at offset 20 and inserts one more empty text, a zero length of 4 bytes. The
    // body is consistent again, so only the cap can be the reason for the refusal.
    body.replace(20, 4, le32(kMaxTexts + 1));
    body.insert(24, 4, '\0');
    EXPECT_FALSE(decode_message(body));
    r.out.assign(kMaxTexts + 1, "");
    EXPECT_FALSE(encode_reply(1, r));
}

} // namespace
