// Replacing many ranges in one pass: each block that holds one gets its new text once.
#include "editor/core/substitution.h"

#include <new>
#include <string>

namespace vx::core {

std::uint64_t offset_of(const Document& doc, TextPos pos) {
    std::uint64_t n = 0;
    for (TextBlock* b = doc.first_block(); b && b != pos.block; b = b->next)
        n += b->used;
    return n + pos.offset;
}

TextPos pos_of(const Document& doc, std::uint64_t offset) {
    for (TextBlock* b = doc.first_block(); b; b = b->next) {
        // The end of a block's text is the next block's start, but for the last block.
        if (offset < b->used || (offset == b->used && !b->next))
            return {b, static_cast<std::uint32_t>(offset)};
        offset -= b->used;
    }
    return {};
}

namespace {

void free_chain(TextBlock* b) {
    while (b) {
        TextBlock* n = b->next;
        free_block(b);
        b = n;
    }
}

// The blocks from `first` to `last` give way to blocks holding `text` (whole lines, each block
// at most kLoadBlockText unless it is a single longer line; a text a little longer than that
// stays one block, as an edit leaves it). False, nothing changed, when memory runs out or a
// line does not fit in a block.
bool replace_run(Document& doc, TextBlock* first, TextBlock* last, std::string_view text) {
    const LineEnd& le = doc.line_end();
    TextBlock* head = nullptr;
    TextBlock* tail = nullptr;
    auto add = [&](TextBlock* nb) {
        if (!nb) return false;
        if (tail)
            link_after(tail, nb);
        else
            head = nb;
        tail = nb;
        return true;
    };
    while (!text.empty()) {
        std::size_t take = text.size();
        if (take >= kSplitAfterPaste) {
            take = last_boundary_within(text.data(), text.size(), kLoadBlockText, le);
            if (take == 0) take = line_length_at(text.data(), text.size(), 0, le);
        }
        if (take >= kMaxBlockText || !add(new_block_with(text.substr(0, take)))) {
            free_chain(head);
            return false;
        }
        text.remove_prefix(take);
    }
    // All the text went: the document keeps one empty block.
    if (!head && first == doc.first_block() && !last->next && !add(new_block(0))) return false;
    for (TextBlock* nb = head; nb;) {
        TextBlock* n = nb->next;
        nb->next = nb->prev = nullptr;
        doc.link_before(first, nb);
        nb = n;
    }
    for (TextBlock* b = first;;) {
        TextBlock* n = b->next;
        const bool end = b == last;
        doc.remove_block(b);
        if (end) break;
        b = n;
    }
    return true;
}

} // namespace

std::size_t substitute(Document& doc, const std::vector<std::uint64_t>& at,
                       const std::function<std::uint32_t(std::size_t)>& length,
                       const std::function<std::string_view(std::size_t)>& put) {
    const LineEnd& le = doc.line_end();
    const std::size_t n = at.size();
    std::size_t k = 0;      // the next range
    std::size_t done = 0;   // the ranges in text already put in place
    std::uint64_t base = 0; // the offset of b's first byte in the text before
    std::uint64_t skip = 0; // bytes of a range that go on past the block before
    std::string pending;    // the new text of the blocks from run_first on
    TextBlock* run_first = nullptr;
    TextBlock* run_last = nullptr;
    for (TextBlock* b = doc.first_block(); b;) {
        TextBlock* next = b->next;
        const std::uint64_t end = base + b->used;
        if (!run_first && skip == 0 && (k == n || at[k] >= end)) {
            base = end; // untouched
            b = next;
            continue;
        }
        if (!run_first) run_first = b;
        run_last = b;
        try {
            auto from = static_cast<std::uint32_t>(std::min<std::uint64_t>(skip, b->used));
            skip -= from;
            for (; k < n && at[k] < end; ++k) {
                const auto local = static_cast<std::uint32_t>(at[k] - base);
                pending.append(b->memory + from, local - from);
                pending.append(put(k));
                const std::uint64_t stop = at[k] + length(k);
                if (stop > end) {
                    skip = stop - end;
                    from = b->used;
                } else {
                    from = static_cast<std::uint32_t>(stop - base);
                }
            }
            pending.append(b->memory + from, b->used - from);
        } catch (const std::bad_alloc&) {
            return done;
        }
        base = end;
        // A run ends where its new text ends with a whole line, as every block must.
        if (skip == 0 && ends_at_line_boundary(pending, le)) {
            if (!replace_run(doc, run_first, run_last, pending)) return done;
            done = k;
            pending.clear();
            run_first = run_last = nullptr;
        }
        b = next;
    }
    if (run_first) {
        if (!replace_run(doc, run_first, run_last, pending)) return done;
        done = k;
    }
    return done;
}

} // namespace vx::core
