// FindText: walking the blocks forward or backward and searching each on its own.
#include "editor/search/find_text.h"

#include "editor/search/plain_search.h"
#include "editor/search/search_texts.h"
#include "platform/host/host.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace vx::search {

namespace {
// The folded copy starts this big and grows to the copied length + 256 when needed.
constexpr std::size_t kScratchStart = 20001;
constexpr std::size_t kScratchSlack = 256;
} // namespace

FindText::FindText(std::string_view pattern, bool regular_on, bool match_case, bool utf8)
    : utf8_(utf8) {
    fold_ = !match_case;
    regular_ = regular_on && is_regular_pattern(pattern);
    try {
        ok_ = prepare(pattern);
    } catch (const std::bad_alloc&) {
        ok_ = false; // no memory to prepare the pattern: nothing is found
    }
}

bool FindText::prepare(std::string_view pattern) {
    if (regular_) {
        compiled_ = compile(pattern, fold_, utf8_);
        if (!compiled_) return false;
        matcher_ = std::make_unique<Matcher>(*compiled_, utf8_);
        std::string run;
        for (const Token& t : compiled_->tokens) {
            if (t.kind == TokenKind::Literal && t.repeat == Repeat::Once) {
                run += static_cast<char>(t.byte);
                continue;
            }
            if (run.size() > literal_.size()) literal_ = run;
            run.clear();
        }
        if (run.size() > literal_.size()) literal_ = run;
        if (literal_.size() < 2) literal_.clear(); // one byte: the matcher's own memchr
        return true;
    }
    if (pattern.empty()) return false;
    needle_.assign(pattern);
    if (fold_) {
        unsigned char prev = 0;
        for (char& c : needle_) {
            const auto b = static_cast<unsigned char>(c);
            c = static_cast<char>(fold_byte_after(prev, b, utf8_));
            prev = b;
        }
        // The direct comparison folds byte by byte; the Latin-1 fold needs the folded copy,
        // but only for a needle with bytes above ASCII: no such byte folds to an ASCII one.
        direct_blind_ = !utf8_ || std::all_of(needle_.begin(), needle_.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80;
        });
    }
    return true;
}

const unsigned char* FindText::text_of(core::TextBlock* b, std::uint32_t from) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(b->memory);
    if (!fold_) return text + from;
    std::size_t n = b->used - from;
    if (scratch_.size() < n + 1)
        scratch_.resize(
            std::max(scratch_.empty() ? kScratchStart : std::size_t{0}, n + kScratchSlack));
    unsigned char* out = scratch_.data();
    unsigned char prev = from > 0 ? text[from - 1] : 0;
    for (std::size_t i = 0; i < n; ++i) {
        out[i] = fold_byte_after(prev, text[from + i], utf8_);
        prev = text[from + i];
    }
    out[n] = 0;
    return out;
}

std::optional<Found> FindText::forward_in(core::TextBlock* b, std::uint32_t from,
                                          bool starts_line) {
    // The end of a block's text is the start of the next block's first line: only an empty
    // document is searched there (where "^" and "$" match).
    if (from == b->used && (b->used > 0 || b->next || b->prev)) return std::nullopt;
    std::uint32_t n = b->used - from;
    if (direct_blind_) {
        auto at = find_folded_forward(reinterpret_cast<const unsigned char*>(b->memory), b->used,
                                      from, needle_);
        if (!at) return std::nullopt;
        return Found{{b, static_cast<std::uint32_t>(*at)},
                     static_cast<std::uint32_t>(needle_.size())};
    }
    const unsigned char* text = text_of(b, from);
    std::optional<std::size_t> at;
    std::size_t length = needle_.size();
    if (regular_ && break_) {
        matcher_->begin(text, n, eol_, starts_line);
        if (auto m = near_literal(text, n)) {
            at = m->pos;
            length = m->length;
        }
    } else if (regular_) {
        matcher_->begin(text, n, eol_, starts_line);
        if (auto m = matcher_->first_match(0)) {
            at = m->pos;
            length = m->length;
        }
    } else {
        at = find_plain_forward(text, n, 0, needle_);
    }
    if (!at) return std::nullopt;
    return Found{{b, from + static_cast<std::uint32_t>(*at)}, static_cast<std::uint32_t>(length)};
}

// A match holds the literal and no break byte, so it starts after the last break before some
// hit of the literal and at or before that hit. The hits are taken in order, and for each the
// starts from there to the hit are tried: the first match found is the leftmost.
std::optional<Match> FindText::near_literal(const unsigned char* text, std::size_t n) {
    std::size_t tried = 0; // every start before this one was tried
    for (std::size_t from = 0;;) {
        auto hit = find_plain_forward(text, n, from, literal_);
        if (!hit) return std::nullopt;
        std::size_t lo = tried;
        if (*hit > lo)
            if (const void* br = ::memrchr(text + lo, break_, *hit - lo))
                lo = static_cast<std::size_t>(static_cast<const unsigned char*>(br) - text) + 1;
        if (auto m = matcher_->first_match(lo, *hit + 1)) return m;
        tried = from = *hit + 1;
    }
}

std::optional<Found> FindText::backward_in(core::TextBlock* b, std::uint32_t end) {
    if (end == 0) return std::nullopt; // an empty stretch
    if (direct_blind_) {
        auto at =
            find_folded_backward(reinterpret_cast<const unsigned char*>(b->memory), end, needle_);
        if (!at) return std::nullopt;
        return Found{{b, static_cast<std::uint32_t>(*at)},
                     static_cast<std::uint32_t>(needle_.size())};
    }
    const unsigned char* text = text_of(b, 0);
    if (!regular_) {
        auto at = find_plain_backward(text, end, needle_);
        if (!at) return std::nullopt;
        return Found{{b, static_cast<std::uint32_t>(*at)},
                     static_cast<std::uint32_t>(needle_.size())};
    }
    // The last of the matches found one start after another that still ends in the stretch.
    matcher_->begin(text, b->used, eol_);
    auto m = matcher_->first_match(0);
    if (!m || m->end() > end) return std::nullopt;
    Match best = *m;
    while (auto next = matcher_->first_match(best.pos + 1)) {
        if (next->end() > end) break;
        best = *next;
    }
    return Found{{b, static_cast<std::uint32_t>(best.pos)},
                 static_cast<std::uint32_t>(best.length)};
}

std::optional<Found> FindText::search(core::TextPos caret, bool backward, const core::LineEnd& eol,
                                      bool caret_starts_line) {
    // Running out of memory for the folded copy or the matcher's memory ends the search
    // with failure, without a message.
    try {
        return walk(caret, backward, eol, caret_starts_line);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<Found> FindText::search_from(core::TextPos from, const core::LineEnd& eol,
                                           bool starts_line) {
    try {
        return walk(from, false, eol, starts_line, true);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<Found> FindText::walk(core::TextPos caret, bool backward, const core::LineEnd& eol,
                                    bool caret_starts_line, bool exactly) {
    if (!ok_ || !caret.block) return std::nullopt;
    eol_ = {static_cast<unsigned char>(eol.first()), eol.length};
    // The break byte: LF, or CR in a document of CR line ends; a pattern that could take it
    // is matched everywhere.
    break_ = 0;
    if (regular_ && !literal_.empty()) {
        const unsigned char br = eol.length == 1 && eol.first() == '\r' ? '\r' : '\n';
        bool taken = false;
        for (const Token& t : compiled_->tokens)
            taken = taken || (t.kind == TokenKind::Literal && t.byte == br) ||
                    (t.kind == TokenKind::Any && br != '\n') ||
                    (t.kind == TokenKind::Class && compiled_->classes[t.class_index].has(br));
        if (!taken) break_ = br;
    }
    core::TextBlock* b = caret.block;
    std::uint32_t at = std::min(caret.offset, b->used);
    if (!backward) {
        bool starts_line =
            exactly ? caret_starts_line
                    : caret_starts_line || at == 0 ||
                          (at >= eol.length && b->memory[at - eol.length] == eol.first());
        for (std::uint32_t from = at; b; b = b->next, from = 0, starts_line = true)
            if (auto f = forward_in(b, from, starts_line)) return f;
    } else {
        for (std::uint32_t end = at; b; b = b->prev, end = b ? b->used : 0) {
            if (auto f = backward_in(b, end)) return f;
        }
    }
    return std::nullopt;
}

std::optional<Found> find_text(const core::Document& doc, std::string_view pattern, bool regular_on,
                               SearchOptions options, core::TextPos caret, bool* was_regular,
                               bool caret_starts_line) {
    FindText finder(pattern, regular_on, options.match_case, doc.utf8());
    if (was_regular) *was_regular = finder.regular();
    if (!finder.ok()) {
        if (finder.regular())
            host().message_box(search_text(txt::CannotCompile), "", box::IconInformation);
        return std::nullopt;
    }
    return finder.search(caret, options.backward, doc.line_end(), caret_starts_line);
}

} // namespace vx::search
