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
        records_.resize(position_);
        if (records_.size() >= kCapacity) shed();
        if (records_.empty()) r.joined = false;
        r.serial = ++serials_;
        records_.push_back(std::move(r));
        position_ = records_.size();
        return true;
    } catch (const std::bad_alloc&) {
        clear();
        return false;
    }
}

void UndoHistory::shed() {
    std::size_t n = kShed;
    // A step is never cut in two: its joined records go with its head.
    while (n < records_.size() && records_[n].joined)
        ++n;
    base_ = records_[n - 1].serial;
    records_.erase(records_.begin(), records_.begin() + static_cast<std::ptrdiff_t>(n));
    position_ = position_ > n ? position_ - n : 0;
}

void UndoHistory::clear() {
    records_.clear();
    records_.shrink_to_fit();
    position_ = 0;
    base_ = ++serials_; // a new start that no saved text is known to match
}

std::uint64_t UndoHistory::held_bytes() const {
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < position_; ++i) {
        const UndoRecord& r = records_[i];
        n += r.text.size() + r.before.size();
        for (const UndoRecord& part : r.parts)
            n += part.text.size() + part.before.size();
    }
    return n;
}

bool UndoHistory::check() const {
    if (records_.size() > kCapacity || position_ > records_.size()) return false;
    return records_.empty() || !records_.front().joined;
}

} // namespace vx::core
