// ColourScheme: one syntax's colours, comment markers, quote rules and keywords, read from its
// syntax file.
#pragma once

#include "editor/colour/colour_text.h"
#include "editor/colour/keyword_table.h"
#include "editor/colour/marker.h"

#include <array>
#include <map>
#include <string>
#include <string_view>

namespace vx::colour {

// Comment kinds are 1 and 2; arrays below are indexed by kind - 1.
class ColourScheme {
  public:
    // The scheme a syntax file's text gives for the syntax `name`: configuration section
    // "<name>CONFIG", keyword section "<name>". Never fails; a scheme that must not colour
    // (CHROMA 0 or missing, no keywords) has enabled() false.
    static ColourScheme from_text(std::string_view name, std::string_view body);

    const std::string& name() const { return name_; }
    bool enabled() const { return enabled_; }
    bool case_exact() const { return case_exact_; }
    // The byte before a quote that keeps it from ending the quoted text (ESCAPE); 0: none.
    unsigned char escape() const { return escape_; }
    const Marker& start(int kind) const { return start_[kind - 1]; }
    const Marker& end(int kind) const { return end_[kind - 1]; }
    Rgb comment_colour(int kind) const { return comment_[kind - 1]; }
    // A double quote's text takes QUOTE, any other quote character's SQUOTE.
    Rgb quote_colour(char quote) const { return quote == '"' ? quote_ : squote_; }
    Rgb keyword_colour() const { return keyword_; }
    const KeywordTable& keywords() const { return keywords_; }

    // The colour of a keyword: its class's colour, else the keyword colour; cached in the entry.
    Rgb colour_of(const KeywordTable::Entry& e) const;

    // Whether a typed or deleted byte may move where comments or quotes begin or end: a byte
    // of any marker, a quote character or the escape character.
    bool may_move_comments(unsigned char c) const { return trigger_[c]; }

    // Bytes at which the line scan must stop: bit 1 a quote character, bit 2 the first byte
    // of a start marker (both cases when case-blind).
    enum : std::uint8_t { kQuoteByte = 1, kStartByte = 2 };
    std::uint8_t lead(unsigned char c) const { return lead_[c]; }
    // Different for every scheme made in a run: data derived from a scheme keys on it.
    std::uint64_t serial() const { return serial_; }

  private:
    std::string name_;
    bool enabled_ = false;
    bool case_exact_ = false;
    unsigned char escape_ = 0;
    Marker start_[2], end_[2];
    Rgb comment_[2] = {0, 0};
    Rgb keyword_ = 0, quote_ = 0, squote_ = 0;
    std::string keyword_text_;
    std::map<std::string, std::string> classes_; // configuration keys in capitals, first wins
    KeywordTable keywords_;
    std::array<bool, 256> trigger_{};
    std::array<std::uint8_t, 256> lead_{};
    std::uint64_t serial_ = 0;
};

} // namespace vx::colour
