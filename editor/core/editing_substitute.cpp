// A change-all of plain text: every replacement made in one pass over the blocks, and undone
// and redone the same way, from one record.
#include "editor/core/editing.h"
#include "editor/core/substitution.h"

#include <new>

namespace vx::core {

namespace {

// Where the ranges lie after the first `count` of them were replaced: each earlier one moved
// the later ones by (put - cut) bytes.
std::vector<std::uint64_t> moved(const std::vector<std::uint64_t>& at, std::size_t count,
                                 std::uint64_t cut, std::uint64_t put) {
    std::vector<std::uint64_t> out(count);
    for (std::size_t k = 0; k < count; ++k)
        out[k] = at[k] + k * put - k * cut;
    return out;
}

} // namespace

bool Editor::apply_substitute(const UndoRecord& r, bool undoing) {
    Document& doc = view_.document();
    const std::size_t n = r.offsets.size();
    if (n == 0) return true;
    const std::uint32_t old_length = static_cast<std::uint32_t>(r.before.size() / n);
    const auto new_length = static_cast<std::uint32_t>(r.text.size());
    auto old_text = [&](std::size_t k) {
        return std::string_view(r.before).substr(k * old_length, old_length);
    };
    auto new_text = [&](std::size_t) { return std::string_view(r.text); };
    // Forward the old texts make way for the new one, undoing the other way round.
    const std::uint32_t cut = undoing ? new_length : old_length;
    const std::uint32_t put = undoing ? old_length : new_length;
    std::size_t done = 0;
    bool ok = false;
    try {
        const std::vector<std::uint64_t> at =
            undoing ? moved(r.offsets, n, old_length, new_length) : r.offsets;
        done = undoing ? substitute(doc, at, cut, old_text) : substitute(doc, at, cut, new_text);
        ok = done == n;
        if (!ok && done > 0) {
            // Memory ran out: the ones made are put back.
            const std::vector<std::uint64_t> back = moved(at, done, cut, put);
            if ((undoing ? substitute(doc, back, put, new_text)
                         : substitute(doc, back, put, old_text)) < done)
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

void Editor::cursor_to_offset(std::uint64_t offset) {
    Document& doc = view_.document();
    TextPos p = pos_of(doc, offset);
    if (!p.block || !view_.walk_to(p)) return;
    view_.set_column(column_of_byte(view_.current_line(), p.offset - view_.current_line()->offset));
}

std::optional<TextPos> Editor::replace_each(const std::vector<TextPos>& at, std::uint32_t length,
                                            std::string_view text) {
    if (at.empty() || !start_edit()) return std::nullopt;
    Document& doc = view_.document();
    UndoRecord g;
    g.kind = UndoKind::Group;
    try {
        UndoRecord r;
        r.kind = UndoKind::Substitute;
        r.text = in_document_form(text, doc.line_end());
        r.offsets.reserve(at.size());
        r.before.reserve(at.size() * length);
        std::uint64_t base = 0;
        TextBlock* b = doc.first_block();
        for (const TextPos& p : at) {
            while (b && b != p.block) {
                base += b->used;
                b = b->next;
            }
            if (!b || p.offset + length > b->used) return std::nullopt;
            r.offsets.push_back(base + p.offset);
            r.before.append(b->memory + p.offset, length);
        }
        g.parts.push_back(std::move(r));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    const UndoRecord& r = g.parts.front();
    if (!apply_substitute(r, false)) return std::nullopt;
    const std::size_t n = r.offsets.size();
    const std::uint64_t end =
        r.offsets[n - 1] + (n - 1) * r.text.size() - (n - 1) * length + r.text.size();
    record(std::move(g));
    return pos_of(doc, end);
}

} // namespace vx::core
