// The undo history's storage: appending, shedding the oldest records, clearing.
#include "editor/core/undo_history.h"

#include <new>

namespace vx::core {

namespace {
std::uint64_t mix(std::uint64_t h, std::uint64_t w) {
    h ^= w;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}
} // namespace

void TextHash::add(std::string_view bytes) {
    size_ += bytes.size();
    std::size_t i = 0;
    while (have_ != 0 && i < bytes.size()) {
        word_ |= std::uint64_t{static_cast<unsigned char>(bytes[i++])} << (8 * have_);
        if (++have_ == 8) {
            hash_ = mix(hash_, word_);
            word_ = 0;
            have_ = 0;
        }
    }
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t w = 0;
        for (unsigned k = 0; k < 8; ++k)
            w |= std::uint64_t{static_cast<unsigned char>(bytes[i + k])} << (8 * k);
        hash_ = mix(hash_, w);
    }
    for (; i < bytes.size(); ++i)
        word_ |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * have_++);
}

std::uint64_t TextHash::value() const {
    return mix(mix(hash_, word_ | std::uint64_t{have_} << 60), size_);
}

bool UndoHistory::append(UndoRecord r) {
    auto k = static_cast<std::uint16_t>(r.kind);
    if (k < 1 || k > 13 || r.kind == UndoKind::Unused) return false;
    try {
        // The redoable records go first: the new record replaces them.
        drop_from(position_);
        if (count_ >= kCapacity) shed();
        if (count_ == 0) r.joined = false;
        r.serial = ++serials_;
        if (count_ < ring_.size())
            at(count_) = std::move(r);
        else
            ring_.push_back(std::move(r)); // not full: the ring has not wrapped
        position_ = ++count_;
        return true;
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
}

void UndoHistory::drop_from(std::size_t n) {
    for (std::size_t i = n; i < count_; ++i)
        at(i) = UndoRecord{};
    if (n < count_) count_ = n;
}

void UndoHistory::shed() {
    std::size_t n = kShed;
    // A step is never cut in two: its joined records go with its head.
    while (n < count_ && at(n).joined)
        ++n;
    base_ = at(n - 1).serial;
    for (std::size_t i = 0; i < n; ++i)
        at(i) = UndoRecord{};
    first_ = (first_ + n) % ring_.size();
    count_ -= n;
    position_ = position_ > n ? position_ - n : 0;
}

void UndoHistory::clear() {
    ring_.clear();
    ring_.shrink_to_fit();
    first_ = count_ = position_ = 0;
    base_ = ++serials_; // a new start that no saved text is known to match
}

std::uint64_t UndoHistory::held_bytes() const {
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < position_; ++i) {
        const UndoRecord& r = at(i);
        n += r.text.size() + r.before.size();
        for (const UndoRecord& part : r.parts)
            n += part.text.size() + part.before.size();
    }
    return n;
}

bool UndoHistory::check() const {
    if (count_ > kCapacity || position_ > count_ || count_ > ring_.size()) return false;
    return count_ == 0 || !at(0).joined;
}

} // namespace vx::core
