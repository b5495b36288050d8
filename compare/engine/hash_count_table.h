// HashCountTable: per line hash, how many unlinked lines of each of two sections have it and
// the first of them (open addressing, sized once for the lines it will hold).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::compare {

class HashCountTable {
  public:
    struct Entry {
        std::uint32_t hash;
        std::uint32_t count[2]; // per side; both 0: the slot is empty
        std::int32_t first[2];  // per side, the first line inserted under `hash`
    };

    // Makes room for `lines` insertions in all (drops earlier contents).
    void reserve(std::size_t lines) {
        std::size_t capacity = 16;
        while (capacity < lines * 2)
            capacity *= 2;
        slots_.assign(capacity, Entry{0, {0, 0}, {0, 0}});
        shift_ = 32;
        for (std::size_t c = capacity; c > 1; c >>= 1)
            --shift_;
    }

    // Counts `line` of `side` (0 or 1) under `hash`. At most the reserved number of lines.
    void insert(int side, std::uint32_t hash, int line) {
        Entry& e = slot(hash);
        if (e.count[0] == 0 && e.count[1] == 0) e.hash = hash;
        if (e.count[side]++ == 0) e.first[side] = line;
    }

    // The entry for `hash`, or none (a missing key counts 0 on both sides).
    const Entry* find(std::uint32_t hash) const {
        if (slots_.empty()) return nullptr;
        const Entry& e = const_cast<HashCountTable*>(this)->slot(hash);
        return e.count[0] || e.count[1] ? &e : nullptr;
    }

    // Hints the memory system that `hash` will be looked up soon.
    void prefetch(std::uint32_t hash) const {
        if (!slots_.empty()) __builtin_prefetch(&slots_[index(hash)]);
    }

  private:
    std::size_t index(std::uint32_t hash) const { return (hash * 0x9E3779B1u) >> shift_; }

    // The slot holding `hash`, or the empty slot where it would go. The table is never more
    // than half full, so the probe ends.
    Entry& slot(std::uint32_t hash) {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = index(hash);
        for (;;) {
            Entry& e = slots_[i];
            if ((e.count[0] == 0 && e.count[1] == 0) || e.hash == hash) return e;
            i = (i + 1) & mask;
        }
    }

    std::vector<Entry> slots_;
    int shift_ = 32;
};

} // namespace vx::compare
