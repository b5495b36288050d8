// KeywordTable: the names of a syntax's keyword section, found by hash with open addressing.
#pragma once

#include "editor/colour/colour_text.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx::colour {

inline constexpr std::size_t kKeywordSlots = 2048; // a table starts with this many slots

// The slot of a name in a table of `slots` (a power of two): h = h * 33 + c over its bytes,
// each taken as signed, modulo the slot count. "IF" is slot 431 of 2048, "if" slot 1519.
std::size_t keyword_slot(std::string_view name, std::size_t slots = kKeywordSlots);

class KeywordTable {
  public:
    struct Entry {
        std::string name;       // capitals when matching ignores case
        std::string word_class; // the keyword's value: a class of the configuration, or empty
        mutable Rgb colour = 0; // cached once known
        mutable bool known = false;
    };

    // `case_exact`: names match byte for byte; otherwise a to z match their capitals.
    explicit KeywordTable(bool case_exact = false);

    // Stores a name of any length (a name given twice is stored twice; the first is found).
    // The table doubles before it is three quarters full, so it never fills up.
    void add(std::string_view name, std::string_view word_class);
    // The first entry equal to the word, or none.
    const Entry* find(std::string_view word) const;

    std::size_t size() const { return entries_.size(); }
    std::size_t slot_count() const { return slots_.size(); }
    bool case_exact() const { return case_exact_; }

  private:
    void place(std::uint32_t index);
    bool case_exact_;
    std::vector<Entry> entries_;       // in the order of the section
    std::vector<std::uint32_t> slots_; // 0: free, else the entry's index + 1
};

} // namespace vx::colour
