// A change-all: every replacement made in one pass over the blocks, and undone and redone the
// same way, from one record.
#include "editor/core/editing.h"
#include "editor/core/substitution.h"

#include <new>

namespace vx::core {

namespace {

using Length = std::function<std::uint32_t(std::size_t)>;
using Text = std::function<std::string_view(std::size_t)>;

// Where the ranges lie once the first `count` of them were replaced: each one before moved
// the later ones by put(j) - cut(j) bytes.
std::vector<std::uint64_t> moved(const std::vector<std::uint64_t>& at, std::size_t count,
                                 const Length& cut, const Length& put) {
    std::vector<std::uint64_t> out(count);
    std::uint64_t grown = 0, shrunk = 0;
    for (std::size_t k = 0; k < count; ++k) {
        out[k] = at[k] + grown - shrunk;
        grown += put(k);
        shrunk += cut(k);
    }
    return out;
}

// The replaced texts of a Substitute record: where each starts in `before`, and its length.
struct OldTexts {
    explicit OldTexts(const UndoRecord& r)
        : rec(r), same(r.lengths.empty()),
          each(r.offsets.empty() ? 0
                                 : static_cast<std::uint32_t>(r.before.size() / r.offsets.size())) {
        if (same) return;
        starts.resize(r.lengths.size());
        std::uint64_t s = 0;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            starts[k] = s;
            s += r.lengths[k];
        }
    }
    std::uint32_t length(std::size_t k) const { return same ? each : rec.lengths[k]; }
    std::uint64_t start(std::size_t k) const { return same ? k * each : starts[k]; }
    std::string_view text(std::size_t k) const {
        return std::string_view(rec.before).substr(start(k), length(k));
    }
    const UndoRecord& rec;
    bool same;
    std::uint32_t each;
    std::vector<std::uint64_t> starts;
};

// The offset of the last replacement's start once all were made.
std::uint64_t last_start_after(const UndoRecord& r, const OldTexts& old) {
    const std::size_t n = r.offsets.size();
    return r.offsets[n - 1] + (n - 1) * r.text.size() - old.start(n - 1);
}

} // namespace

bool Editor::apply_substitute(const UndoRecord& r, bool undoing) {
    Document& doc = view_.document();
    const std::size_t n = r.offsets.size();
    if (n == 0) return true;
    std::size_t done = 0;
    bool ok = false;
    try {
        const OldTexts old(r);
        const Length old_length = [&old](std::size_t k) { return old.length(k); };
        const Length new_length = [&r](std::size_t) {
            return static_cast<std::uint32_t>(r.text.size());
        };
        const Text old_text = [&old](std::size_t k) { return old.text(k); };
        const Text new_text = [&r](std::size_t) { return std::string_view(r.text); };
        // Forward the old texts make way for the new one; undoing the other way round.
        const Length& cut = undoing ? new_length : old_length;
        const Length& put_length = undoing ? old_length : new_length;
        const Text& put = undoing ? old_text : new_text;
        const Text& put_back = undoing ? new_text : old_text;
        const std::vector<std::uint64_t> at =
            undoing ? moved(r.offsets, n, old_length, new_length) : r.offsets;
        done = substitute(doc, at, cut, put);
        ok = done == n;
        if (!ok && done > 0) {
            // Memory ran out: the ones made are put back.
            if (substitute(doc, moved(at, done, cut, put_length), put_length, put_back) < done)
                broken_ = true;
        }
    } catch (const std::bad_alloc&) {
        broken_ = done > 0;
    }
    // The cache held blocks that are gone.
    if (!view_.rebuild_from(doc.first_block(), 1)) view_.reset_to_start();
    if (done > 0) {
        doc.count_lines();
        doc.note_change(&view_);
    }
    if (broken_) report_broken();
    return ok;
}

void Editor::cursor_to_substitution(const UndoRecord& r, bool undoing) {
    if (r.offsets.empty()) return;
    Document& doc = view_.document();
    // The caret at the first replacement (undone) or the last (redone), as the records of
    // single replacements leave it.
    std::uint64_t offset = r.offsets.front();
    if (!undoing) {
        try {
            offset = last_start_after(r, OldTexts(r));
        } catch (const std::bad_alloc&) {
        }
    }
    TextPos p = pos_of(doc, offset);
    if (!p.block || !view_.walk_to(p)) return;
    view_.set_column(column_of_byte(view_.current_line(), p.offset - view_.current_line()->offset));
}

std::optional<TextPos> Editor::replace_each(const std::vector<TextPos>& at,
                                            const std::vector<std::uint32_t>& lengths,
                                            std::string_view text) {
    if (at.empty() || at.size() != lengths.size() || !start_edit()) return std::nullopt;
    Document& doc = view_.document();
    UndoRecord g;
    g.kind = UndoKind::Group;
    std::uint64_t end = 0;
    try {
        UndoRecord r;
        r.kind = UndoKind::Substitute;
        r.text = in_document_form(text, doc.line_end());
        r.offsets.reserve(at.size());
        bool same = true;
        std::size_t total = 0;
        for (std::uint32_t n : lengths) {
            same = same && n == lengths.front();
            total += n;
        }
        if (!same) r.lengths = lengths;
        r.before.reserve(total);
        std::uint64_t base = 0;
        TextBlock* b = doc.first_block();
        for (std::size_t k = 0; k < at.size(); ++k) {
            const TextPos& p = at[k];
            while (b && b != p.block) {
                base += b->used;
                b = b->next;
            }
            if (!b || p.offset + lengths[k] > b->used) return std::nullopt;
            r.offsets.push_back(base + p.offset);
            r.before.append(b->memory + p.offset, lengths[k]);
        }
        end = last_start_after(r, OldTexts(r)) + r.text.size();
        g.parts.push_back(std::move(r));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    if (!apply_substitute(g.parts.front(), false)) return std::nullopt;
    record(std::move(g));
    return pos_of(doc, end);
}

} // namespace vx::core
