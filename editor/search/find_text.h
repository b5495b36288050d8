// FindText: a plain or regular-expression search through a document's chain of blocks.
#pragma once

#include "editor/core/document.h"
#include "editor/core/line_end.h"
#include "editor/core/text_block.h"
#include "editor/core/text_pos.h"
#include "editor/search/matcher.h"
#include "editor/search/pattern.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::search {

// The two search options passed together: case (exact) and direction.
struct SearchOptions {
    bool match_case = true; // the CASE setting
    bool backward = false;  // the BACKWARDS setting
};

struct Found {
    core::TextPos pos;        // the match's first byte
    std::uint32_t length = 0; // bytes; 0 for an empty match ("^", "$", "a*")
};

// One pattern made ready for searching; it can be used for many searches (a replace loop
// compiles once). The pattern is a regular expression when regular expressions are on and
// it holds one of the characters of kRegularChars, else plain text. For a case-blind search
// the pattern and the text are both folded ("A"-"Z" only); callers pass the pattern as the
// user typed it.
//
// A forward search looks from the caret to the end of the document, a backward one from the
// start of the document to the caret. Each block is searched on its own, so a match never
// spans two blocks; there is no wrap-around. In the caret's block the text examined runs from
// the start of the stretch to the end of the block's text, so "$" and the comparisons see the
// bytes after the stretch, but a match counts only when it ends within the stretch.
class FindText {
  public:
    // With utf8 (a UTF-8 document), "." and negated classes take whole characters, no match
    // begins inside a character, and a case-blind search folds the Latin-1 letters too.
    FindText(std::string_view pattern, bool regular_on, bool match_case, bool utf8 = false);
    FindText(const FindText&) = delete;
    FindText& operator=(const FindText&) = delete;

    // False when the pattern is a regular expression that cannot be compiled (or is empty).
    bool ok() const { return ok_; }
    // Whether the pattern is searched as a regular expression.
    bool regular() const { return regular_; }
    // Whether what a forward search finds depends only on the bytes from where it starts and on
    // whether a line starts there (search_from): not so for a case-blind search of UTF-8 text
    // folded in a copy, where the byte before decides how the first byte folds.
    bool sees_only_what_follows() const { return ok_ && !(fold_ && utf8_ && !direct_blind_); }

    // The first match at or after `caret` (forward) or the last one ending at or before it
    // (backward), in the chain that holds caret.block. None when nothing is found, the
    // pattern is not ok, or the caret has no block. A forward search's "^" holds at the caret
    // itself, even mid-line, unless caret_starts_line is false (a replace loop going on
    // after its own replacement): then only at real line starts.
    std::optional<Found> search(core::TextPos caret, bool backward, const core::LineEnd& eol,
                                bool caret_starts_line = true);
    // A forward search from `from` where "^" holds at `from` exactly when `starts_line` (the
    // caller knows the text before it: a replace-all that has not yet written its changes).
    std::optional<Found> search_from(core::TextPos from, const core::LineEnd& eol,
                                     bool starts_line);

  private:
    bool prepare(std::string_view pattern);
    std::optional<Found> walk(core::TextPos caret, bool backward, const core::LineEnd& eol,
                              bool caret_starts_line, bool exactly = false);
    std::optional<Found> forward_in(core::TextBlock* b, std::uint32_t from, bool starts_line);
    std::optional<Found> backward_in(core::TextBlock* b, std::uint32_t end);
    // A regular expression with a required literal: its matches found near the literal's
    // hits in the stretch of n bytes.
    std::optional<Match> near_literal(const unsigned char* text, std::size_t n);
    // The text to examine in b from `from` on: the block itself, or its folded copy.
    const unsigned char* text_of(core::TextBlock* b, std::uint32_t from);

    bool utf8_ = false;
    bool ok_ = false;
    bool regular_ = false;
    bool fold_ = false;
    bool direct_blind_ = false; // a case-blind plain needle searched without a folded copy
    std::string needle_;        // plain text, folded for a case-blind search
    std::optional<CompiledPattern> compiled_;
    // The longest run of plain literals every match of the regular expression holds, and the
    // line-end byte that no token takes (0: none, the literal cannot narrow the search).
    std::string literal_;
    unsigned char break_ = 0;
    std::unique_ptr<Matcher> matcher_;
    LineEndBytes eol_;
    std::vector<unsigned char> scratch_; // the folded copy
};

// FindText on a document with the caret as the range's one end, reporting a pattern that
// cannot be compiled with text 2055 (information box). The one call the commands use.
std::optional<Found> find_text(const core::Document& doc, std::string_view pattern, bool regular_on,
                               SearchOptions options, core::TextPos caret,
                               bool* was_regular = nullptr, bool caret_starts_line = true);

} // namespace vx::search
