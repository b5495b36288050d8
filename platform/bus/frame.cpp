/*
 * Turns messages and replies into byte frames and back, with fixed little-endian fields so that
 * the layout does not depend on the host. Each encoder works out the exact body size, refuses one
 * above kMaxBody where texts can make it grow, then writes the header and the fields. On the
 * receiving side FrameReader collects stream bytes in pieces of any size and hands out whole
 * frames, whose bodies the decoders read through a Cursor in the order they were written. Encoder
 * and decoder of a kind must therefore change together.
 */
#include "platform/bus/frame.h"

namespace vx::bus::wire {

namespace {

// Lowest byte first: 0x01020304 is written as 04 03 02 01.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put64(std::string& out, std::uint64_t v) {
    put32(out, static_cast<std::uint32_t>(v));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}

std::uint32_t get32(const char* p) {
    std::uint32_t v = 0;
    // The cast to unsigned char matters: where char is signed, a byte such as 0xff would be
    // widened to all ones and overwrite the higher bytes.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

std::uint16_t get16(const char* p) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                      (static_cast<unsigned char>(p[1]) << 8));
}

// Reads fields from a body, failing (and staying failed) at the first overrun.
class Cursor {
  public:
    explicit Cursor(std::string_view body) : rest_(body) {}
    bool u32(std::uint32_t& v) {
        if (!take(4)) return false;
        v = get32(last_);
        return true;
    }
    bool u64(std::uint64_t& v) {
        std::uint32_t lo = 0, hi = 0;
        // Low half first, as put64 writes it.
        if (!u32(lo) || !u32(hi)) return false;
        v = (static_cast<std::uint64_t>(hi) << 32) | lo;
        return true;
    }
    bool u8(std::uint8_t& v) {
        if (!take(1)) return false;
        v = static_cast<std::uint8_t>(*last_);
        return true;
    }
    bool bytes(std::string& out) {
        std::uint32_t n = 0;
        if (!u32(n) || !take(n)) return false; // the length is checked before any copy
        out.assign(last_, n);
        return true;
    }
    std::size_t left() const { return rest_.size(); }

  private:
    // Moves past n bytes and leaves last_ at their start, or changes nothing when fewer remain.
    // last_ points into the caller's body, so values must be copied out while that body lives.
    bool take(std::size_t n) {
        if (n > rest_.size()) return false;
        last_ = rest_.data();
        rest_.remove_prefix(n);
        return true;
    }
    std::string_view rest_;
    const char* last_ = nullptr;
};

// Field offsets are 0 magic, 4 version, 6 kind, 8 sequence and 12 length; FrameReader::next reads
// them at these same places. The length counts the body only.
std::string header(Kind kind, std::uint32_t sequence, std::uint32_t length) {
    std::string out;
    out.reserve(kHeaderSize + length);
    put32(out, kMagic);
    put16(out, kVersion);
    put16(out, static_cast<std::uint16_t>(kind));
    put32(out, sequence);
    put32(out, length);
    return out;
}

void put_texts(std::string& out, const std::vector<std::string>& texts) {
    put32(out, static_cast<std::uint32_t>(texts.size()));
    for (const std::string& t : texts) {
        put32(out, static_cast<std::uint32_t>(t.size()));
        out += t;
    }
}

bool get_texts(Cursor& c, std::vector<std::string>& texts) {
    std::uint32_t count = 0;
    if (!c.u32(count)) return false;
    // Each text needs at least its 4-byte length: a count the body cannot hold is refused
    // before anything is reserved for it.
    if (count > kMaxTexts || count > c.left() / 4) return false;
    texts.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string t;
        if (!c.bytes(t)) return false;
        texts.push_back(std::move(t));
    }
    return true;
}

// The encoded size of a text list; more than any body may hold when the list is too long.
std::uint64_t texts_size(const std::vector<std::string>& texts) {
    // One more than the limit makes the callers' size check fail, so a list that is too long needs
    // no error path of its own.
    if (texts.size() > kMaxTexts) return std::uint64_t(kMaxBody) + 1;
    // 4 bytes for the count, then 4 plus the length for each text: "ab" and "" give 4 + 6 + 4 =
    // 14.
    std::uint64_t n = 4;
    for (const std::string& t : texts)
        n += 4 + static_cast<std::uint64_t>(t.size());
    return n;
}

// A new Kind needs this range widened, or the reader rejects the whole stream at its first frame.
bool known_kind(std::uint16_t k) {
    return k >= 1 && k <= 4;
}

} // namespace

std::optional<std::string> encode_message(Kind kind, std::uint32_t sequence, const Message& m) {
    // Number, wparam, lparam, out_size, the texts and the record flag: 25 bytes for a message
    // without texts or record. The sum must match the bytes appended below, since the reader finds
    // the next frame by it; 64 bits keep it from wrapping before the check.
    std::uint64_t size = 4 + 4 + 8 + 4 + texts_size(m.texts) + 1;
    if (m.record) size += 4 + static_cast<std::uint64_t>(m.record->size());
    if (size > kMaxBody) return std::nullopt;
    std::string out = header(kind, sequence, static_cast<std::uint32_t>(size));
    put32(out, m.number);
    put32(out, m.wparam);
    put64(out, static_cast<std::uint64_t>(m.lparam));
    put32(out, m.out_size);
    put_texts(out, m.texts);
    out.push_back(m.record ? 1 : 0);
    if (m.record) {
        put32(out, static_cast<std::uint32_t>(m.record->size()));
        out += *m.record;
    }
    return out;
}

std::optional<std::string> encode_reply(std::uint32_t sequence, const Reply& r) {
    std::uint64_t size = 4 + texts_size(r.out) + 1;
    if (size > kMaxBody) return std::nullopt;
    std::string out = header(Kind::Reply, sequence, static_cast<std::uint32_t>(size));
    put32(out, r.value);
    put_texts(out, r.out);
    out.push_back(static_cast<char>(r.status));
    return out;
}

std::string encode_queued(std::uint32_t sequence, bool queued) {
    std::string out = header(Kind::Queued, sequence, 4);
    put32(out, queued ? 1 : 0);
    return out;
}

std::optional<Message> decode_message(std::string_view body) {
    Cursor c(body);
    Message m;
    std::uint64_t lparam = 0;
    std::uint8_t has_record = 0;
    if (!c.u32(m.number) || !c.u32(m.wparam) || !c.u64(lparam) || !c.u32(m.out_size) ||
        !get_texts(c, m.texts) || !c.u8(has_record) || has_record > 1)
        return std::nullopt;
    m.lparam = static_cast<std::int64_t>(lparam);
    if (has_record) {
        std::string record;
        if (!c.bytes(record)) return std::nullopt;
        m.record = std::move(record);
    }
    // Bytes after the last field mean that the sender used another layout, so the body is refused
    // as a whole.
    if (c.left() != 0) return std::nullopt;
    return m;
}

std::optional<Reply> decode_reply(std::string_view body) {
    Cursor c(body);
    Reply r;
    std::uint8_t status = 0;
    // The status is checked against its range before it is cast to the enum below.
    if (!c.u32(r.value) || !get_texts(c, r.out) || !c.u8(status) || status > 2 || c.left() != 0)
        return std::nullopt;
    r.status = static_cast<Reply::Status>(status);
    return r;
}

std::optional<bool> decode_queued(std::string_view body) {
    Cursor c(body);
    std::uint32_t v = 0;
    if (!c.u32(v) || c.left() != 0) return std::nullopt;
    return v != 0;
}

void FrameReader::feed(std::string_view bytes) {
    if (bad_) return;
    // Drop consumed bytes once they outweigh the rest, so the buffer holds about one frame.
    if (start_ > 0 && start_ >= buf_.size() - start_) {
        // At most as many bytes are moved as are dropped, which keeps the cost of erasing in
        // proportion to the bytes received.
        buf_.erase(0, start_);
        start_ = 0;
    }
    buf_.append(bytes.data(), bytes.size());
}

FrameReader::Status FrameReader::next(Frame& out) {
    if (bad_) return Status::Bad;
    if (buffered() < kHeaderSize) return Status::NeedMore;
    const char* h = buf_.data() + start_;
    std::uint16_t kind = get16(h + 6);
    std::uint32_t length = get32(h + 12);
    // A bad header leaves no way to find where the next frame starts, so the reader stays bad for
    // good. Checking the length here also means that an oversized body is never waited for.
    if (get32(h) != kMagic || get16(h + 4) != kVersion || !known_kind(kind) || length > kMaxBody) {
        bad_ = true;
        buf_.clear();
        start_ = 0;
        return Status::Bad;
    }
    // Cannot wrap, as a full header is known to be there. Nothing is consumed, so the next call
    // reads the same header again once more bytes have been fed.
    if (buffered() - kHeaderSize < length) return Status::NeedMore;
    out.kind = static_cast<Kind>(kind);
    out.sequence = get32(h + 8);
    out.body.assign(h + kHeaderSize, length);
    // Moves on only after the body is copied out. Bytes of a following frame stay in the buffer
    // for the next call.
    start_ += kHeaderSize + length;
    if (start_ == buf_.size()) {
        buf_.clear();
        start_ = 0;
    }
    return Status::Frame;
}

} // namespace vx::bus::wire
