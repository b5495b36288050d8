// Taking out and putting back a document's whole text.
#include "editor/core/whole_text.h"

#include "editor/core/block_builder.h"

#include <utility>
#include <vector>

namespace vx::core {

// Takes a document's text, line-end kind and final tail out as one value, and puts such a value in
// place of the current text. Putting back builds the new block chain first and touches the
// document only afterwards, so a failed build changes nothing. A reload record carries two of
// these values, and reload_side rebuilds the one that an undo or a redo needs.
WholeText whole_text(const Document& doc) {
    return {doc.text(), doc.line_end_kind(), doc.final_tail};
}

bool put_whole_text(EditView& view, const WholeText& t) {
    Document& doc = view.document();
    TextBlock* chain = nullptr;
    std::uint64_t lines = 1;
    // Empty text builds no blocks: the chain stays null and the line count stays 1.
    if (!t.bytes.empty()) {
        BlockBuilder builder(line_end_of(t.kind));
        if (builder.append(t.bytes) != BlockBuilder::Status::Ok ||
            builder.finish() != BlockBuilder::Status::Ok)
            return false; // the builder frees what it made
        lines = builder.lines();
        chain = builder.release();
    }
    // Line numbers are kept because they still mean something once the old blocks are gone. They
    // are read before the caches are dropped.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> places;
    for (EditView* v : doc.views())
        places.emplace_back(v->top_line_number(), v->current_line_number());
    for (EditView* v : doc.views())
        v->discard_cache();
    if (!doc.replace_chain(chain)) {
        // The document did not take the chain, so its blocks are freed here; next is read before
        // its block goes.
        for (TextBlock* b = chain; b;) {
            TextBlock* n = b->next;
            free_block(b);
            b = n;
        }
        // The views have already dropped their caches, so they need rebuilding over the old text
        // too.
        for (std::size_t i = 0; i < doc.views().size(); ++i)
            doc.views()[i]->rebuild_at(places[i].first, places[i].second);
        return false;
    }
    doc.set_line_end_kind(t.kind);
    doc.set_line_count(lines);
    doc.final_tail = t.final_tail;
    bool ok = true;
    // &= does not short-circuit: a view that fails does not keep the later ones from being
    // rebuilt.
    for (std::size_t i = 0; i < doc.views().size(); ++i)
        ok &= doc.views()[i]->rebuild_at(places[i].first, places[i].second);
    doc.note_change(&view); // the text changed under every view
    return ok;
}

UndoRecord reload_record(WholeText before, WholeText after) {
    UndoRecord r;
    r.kind = UndoKind::Reload;
    r.before = std::move(before.bytes);
    r.text = std::move(after.bytes);
    r.value = static_cast<unsigned char>(before.kind);
    r.replaced = static_cast<unsigned char>(after.kind);
    r.tail_before = std::move(before.final_tail);
    r.tail_after = std::move(after.final_tail);
    return r;
}

WholeText reload_side(const UndoRecord& r, bool before) {
    return before ? WholeText{r.before, line_end_kind_from_int(r.value), r.tail_before}
                  : WholeText{r.text, line_end_kind_from_int(r.replaced), r.tail_after};
}

} // namespace vx::core
