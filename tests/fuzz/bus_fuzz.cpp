// Arbitrary bytes as a bus connection's stream: the frame reader and the body decoders never
// misbehave, never buffer past a refused header, and whatever decodes encodes back the same.
#include "platform/bus/frame.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace vx::bus;
using namespace vx::bus::wire;

namespace {
void check_frame(const Frame& f) {
    if (f.body.size() > kMaxBody) std::abort();
    if (std::optional<Message> m = decode_message(f.body)) {
        std::optional<std::string> again = encode_message(Kind::Send, f.sequence, *m);
        if (!again || again->substr(kHeaderSize) != f.body) std::abort();
    }
    if (std::optional<Reply> r = decode_reply(f.body)) {
        std::optional<std::string> again = encode_reply(f.sequence, *r);
        if (!again || again->substr(kHeaderSize) != f.body) std::abort();
    }
    decode_queued(f.body);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte chooses the chunk size, as reads of a socket would cut the stream.
    std::size_t chunk = size ? (static_cast<unsigned char>(bytes[0]) % 64) + 1 : 1;
    FrameReader reader;
    bool bad = false;
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        reader.feed(bytes.substr(at, chunk));
        Frame f;
        FrameReader::Status s;
        while ((s = reader.next(f)) == FrameReader::Status::Frame)
            check_frame(f);
        if (s == FrameReader::Status::Bad) bad = true;
        if (bad && reader.buffered() != 0) std::abort();
        if (reader.buffered() > kHeaderSize + kMaxBody + chunk) std::abort();
    }
    // The bytes as a bare body, too.
    Frame whole;
    whole.body = std::string(bytes);
    check_frame(whole);
    return 0;
}
