// The wire form of bus messages: length-prefixed frames with a magic and a version.
#pragma once

#include "platform/bus/message.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx::bus::wire {

// Every frame: a 16-byte header (all numbers little-endian), then `length` body bytes.
//   u32 magic  u16 version  u16 kind  u32 sequence  u32 length
inline constexpr std::uint32_t kMagic = 0x31425856; // "VXB1" as bytes on the wire
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 16;
// The longest body either side accepts. A header claiming more closes the connection
// before a byte of the body is read or allocated.
inline constexpr std::uint32_t kMaxBody = 16u << 20;
// The most texts one message or reply may carry. Without it, a body of empty texts would
// cost some eight times its size in memory once decoded.
inline constexpr std::uint32_t kMaxTexts = 4096;

enum class Kind : std::uint16_t {
    Send = 1,   // client to server: a Message, answered by Reply
    Post = 2,   // client to server: a Message, answered by Queued
    Reply = 3,  // server to client: a Reply
    Queued = 4, // server to client: u32, non-zero when the post was queued
};

struct Frame {
    Kind kind = Kind::Send;
    std::uint32_t sequence = 0; // the answer carries its request's sequence number
    std::string body;
};

// Message body: u32 number, u32 wparam, i64 lparam, u32 out_size, u32 text count, each text
// as u32 length and bytes, u8 record flag (0 or 1), and with flag 1 the record as u32 length
// and bytes. Nothing may follow.
// Reply body: u32 value, u32 text count, each text as u32 length and bytes, u8 status
// (Reply::Status).

// The whole frame for a message (kind Send or Post); nullopt when the body would exceed
// kMaxBody or there are more than kMaxTexts texts.
std::optional<std::string> encode_message(Kind kind, std::uint32_t sequence, const Message& m);

// The whole frame for a reply; nullopt when the body would exceed kMaxBody or there are
// more than kMaxTexts texts.
std::optional<std::string> encode_reply(std::uint32_t sequence, const Reply& r);

// The whole frame answering a post.
std::string encode_queued(std::uint32_t sequence, bool queued);

// Body decoders: nullopt for any body that is not exactly one well-formed record (a length
// past the end, more than kMaxTexts texts, a bad flag, trailing bytes).
std::optional<Message> decode_message(std::string_view body);
std::optional<Reply> decode_reply(std::string_view body);
std::optional<bool> decode_queued(std::string_view body);

// Cuts a byte stream into frames. Bytes are buffered only as they arrive; a header is
// checked (magic, version, kind, length at most kMaxBody) as soon as its 16 bytes are in,
// so a false length is refused before the body is waited for. Once Bad, always Bad.
class FrameReader {
  public:
    enum class Status { Frame, NeedMore, Bad };

    void feed(std::string_view bytes);
    // The next complete frame into `out`, or NeedMore, or Bad.
    Status next(Frame& out);
    // Bytes received and not yet returned as a frame.
    std::size_t buffered() const { return buf_.size() - start_; }

  private:
    std::string buf_;
    std::size_t start_ = 0; // invariant: start_ <= buf_.size(); bytes before it are consumed
    bool bad_ = false;
};

} // namespace vx::bus::wire
