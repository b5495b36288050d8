// HashCountTable: per line hash, how many unlinked lines of each of two sections have it
// (0, 1 or more) and the first such line of the second section; open addressing in 8-byte
// slots, sized once for the lines it will hold (the table of a whole-file pass is the
// largest thing the comparison makes besides the files themselves).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::compare {

class HashCountTable {
  public:
    // Line numbers stored must stay below this.
    static constexpr std::uint32_t kMaxLine = (1u << 28) - 1;

    struct Entry {
        std::uint32_t hash;
        std::uint32_t packed; // bits 0-1 count of side 0, 2-3 of side 1 (2 = more), 4-31 line

        // 0, 1, or 2 for two or more.
        int count(int side) const { return static_cast<int>((packed >> (2 * side)) & 3u); }
        // The first line inserted for side 1.
        int first_right() const { return static_cast<int>(packed >> 4); }
    };

    // Makes room for `lines` insertions in all (drops earlier contents).
    void reserve(std::size_t lines) {
        capacity_ = lines + lines / 2 + 16;
        slots_.assign(capacity_, Entry{0, 0});
    }

    // Counts `line` of `side` (0 or 1) under `hash`. At most the reserved number of lines.
    void insert(int side, std::uint32_t hash, int line) {
        Entry& e = slot(hash);
        if ((e.packed & 15u) == 0) e.hash = hash;
        const std::uint32_t shift = 2u * static_cast<std::uint32_t>(side);
        const std::uint32_t c = (e.packed >> shift) & 3u;
        if (c == 0 && side == 1) e.packed |= static_cast<std::uint32_t>(line) << 4;
        if (c < 2) e.packed += 1u << shift;
    }

    // The entry for `hash`, or none (a missing key counts 0 on both sides).
    const Entry* find(std::uint32_t hash) const {
        if (slots_.empty()) return nullptr;
        const Entry& e = const_cast<HashCountTable*>(this)->slot(hash);
        return (e.packed & 15u) ? &e : nullptr;
    }

    // Hints the memory system that `hash` will be looked up soon.
    void prefetch(std::uint32_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[index(hash)]);
    }

  private:
    std::size_t index(std::uint32_t hash) const {
        return static_cast<std::size_t>(
            (static_cast<std::uint64_t>(hash * 0x9E3779B1u) * capacity_) >> 32);
    }

    // The slot holding `hash`, or the empty slot where it would go. The table holds at most
    // two thirds of its slots, so the probe ends.
    Entry& slot(std::uint32_t hash) {
        std::size_t i = index(hash);
        for (;;) {
            Entry& e = slots_[i];
            if ((e.packed & 15u) == 0 || e.hash == hash) return e;
            if (++i == capacity_) i = 0;
        }
    }

    std::vector<Entry> slots_;
    std::size_t capacity_ = 0;
};

} // namespace vx::compare
