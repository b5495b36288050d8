/*
 * Stores keywords in section order in entries_ and finds them through slots_, which holds indexes
 * and is probed one slot at a time. Case is folded once when a name is added and again on each
 * word looked up, so both sides hash and compare alike.
 */
#include "editor/colour/keyword_table.h"

#include "editor/colour/marker.h"

namespace vx::colour {
namespace {

std::uint32_t hash_of(std::string_view name, bool case_exact) {
    std::uint32_t h = 0;
    for (unsigned char c : name)
        h = h * 33u + static_cast<std::uint32_t>(static_cast<signed char>(fold(c, case_exact)));
    return h;
}

bool same(std::string_view stored, std::string_view word, bool case_exact) {
    if (stored.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (static_cast<unsigned char>(stored[i]) !=
            fold(static_cast<unsigned char>(word[i]), case_exact))
            return false;
    return true;
}

} // namespace

std::size_t keyword_slot(std::string_view name, std::size_t slots) {
    // The mask equals a modulo only for a power of two. "IF" hashes to 73 * 33 + 70 = 2479, and
    // 2479 - 2048 is slot 431.
    return hash_of(name, true) & (slots - 1);
}

KeywordTable::KeywordTable(bool case_exact) : case_exact_(case_exact), slots_(kKeywordSlots, 0) {}

void KeywordTable::place(std::uint32_t index) {
    const std::size_t mask = slots_.size() - 1;
    // The stored name is already folded, so hashing it as it stands gives the slot where find
    // begins.
    std::size_t s = hash_of(entries_[index].name, true) & mask;
    while (slots_[s] != 0)
        s = (s + 1) & mask;
    slots_[s] = index + 1;
}

void KeywordTable::add(std::string_view name, std::string_view word_class) {
    if (name.empty()) return;
    Entry e;
    e.name.reserve(name.size());
    for (unsigned char c : name)
        e.name += static_cast<char>(fold(c, case_exact_));
    e.word_class = word_class;
    entries_.push_back(std::move(e));
    // With 2048 slots the 1536th name doubles the table. Every entry is then placed again in
    // order, which keeps the first of two equal names ahead of the second.
    if ((entries_.size() + 1) * 4 > slots_.size() * 3) {
        slots_.assign(slots_.size() * 2, 0);
        for (std::uint32_t i = 0; i < entries_.size(); ++i)
            place(i);
    } else {
        place(static_cast<std::uint32_t>(entries_.size() - 1));
    }
}

const KeywordTable::Entry* KeywordTable::find(std::string_view word) const {
    const std::size_t mask = slots_.size() - 1;
    // Ends at the first free slot, which the limit in add guarantees. The entry returned lies in
    // entries_, so a later add may leave the pointer dangling.
    for (std::size_t s = hash_of(word, case_exact_) & mask; slots_[s] != 0; s = (s + 1) & mask) {
        const Entry& e = entries_[slots_[s] - 1];
        if (same(e.name, word, case_exact_)) return &e;
    }
    return nullptr;
}

} // namespace vx::colour
