// EditorWindow: the search commands on a real Editor, with one undo step per replacement.
#include "editor/search/editor_window.h"

#include "platform/host/host.h"

#include <algorithm>
#include <cstring>

namespace vx::search {

using core::LineRecord;
using core::TextPos;

namespace {

bool holds(const LineRecord* r, TextPos p) {
    if (r->block != p.block || p.offset < r->offset) return false;
    std::uint32_t end = r->offset + r->length;
    // The end of a block's text belongs to its last line.
    return p.offset < end || (p.offset == end && (!r->next || r->next->block != r->block));
}

// p lies before the line r in text order. The chain is walked both ways from r's block at
// once, so the cost is the distance between the two.
bool before(const LineRecord* r, TextPos p) {
    if (r->block == p.block) return p.offset < r->offset;
    const core::TextBlock* ahead = r->block->next;
    const core::TextBlock* back = r->block->prev;
    while (ahead || back) {
        if (ahead == p.block) return false;
        if (back == p.block) return true;
        if (ahead) ahead = ahead->next;
        if (back) back = back->prev;
    }
    return false;
}

// The replacement's bytes cut at its line ends, as typing takes them: CR LF, CR and LF (LF CR
// in an LF CR document) each end a line and become the document's own line end. NUL bytes
// are dropped.
std::vector<std::string> pieces_of(std::string_view text, const core::LineEnd& le) {
    bool lf_cr = le.length == 2 && le.bytes[0] == '\n';
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == 0) continue;
        if (c == '\r' || c == '\n') {
            char pair = c == '\r' ? '\n' : '\r';
            if (i + 1 < text.size() && text[i + 1] == pair && (c == '\r' || lf_cr)) ++i;
            out.emplace_back();
            continue;
        }
        out.back() += c;
    }
    return out;
}

} // namespace

TextPos EditorWindow::caret() {
    return ed_.view().cursor_pos();
}

std::string_view EditorWindow::caret_line() {
    core::EditView& v = ed_.view();
    return v.current_line ? v.current_line->visible(v.line_end()) : std::string_view();
}

bool EditorWindow::walk_to(TextPos pos) {
    core::EditView& v = ed_.view();
    v.ensure_fresh();
    LineRecord* r = v.current_line;
    std::uint32_t n = v.current_line_number;
    if (!r || !pos.block) return false;
    if (before(r, pos)) {
        while (r && !holds(r, pos)) {
            r = v.prev_line(r);
            --n;
        }
    } else {
        while (r && !holds(r, pos)) {
            r = v.next_line(r);
            ++n;
        }
    }
    if (!r) return false;
    v.current_line = r;
    v.current_line_number = n;
    if (n < v.top_line_number || n >= v.top_line_number + rows_shown_) {
        // Not among the lines shown: up to 6 lines above it come into view. (This also lets
        // the cache drop the lines a long replace loop has left behind.)
        LineRecord* t = r;
        std::uint32_t tn = n;
        for (int k = 0; k < 6 && t->prev; ++k, --tn)
            t = t->prev;
        v.top_line = t;
        v.top_line_number = tn;
    }
    return true;
}

std::pair<std::uint32_t, std::uint32_t> EditorWindow::line_column(TextPos pos) {
    core::EditView& v = ed_.view();
    if (!walk_to(pos)) return {v.current_line_number, v.column};
    return {v.current_line_number, pos.offset - v.current_line->offset + 1};
}

std::optional<Selection> EditorWindow::selection() {
    const core::Selection& s = ed_.selection();
    if (!s.exists || s.column || !ed_.has_selected_text()) return std::nullopt;
    bool forward = s.anchor_line < s.end_line ||
                   (s.anchor_line == s.end_line && s.anchor_column <= s.end_column);
    std::uint32_t l1 = forward ? s.anchor_line : s.end_line,
                  c1 = forward ? s.anchor_column : s.end_column;
    std::uint32_t l2 = forward ? s.end_line : s.anchor_line,
                  c2 = forward ? s.end_column : s.anchor_column;
    auto a = ed_.locate(l1, c1), b = ed_.locate(l2, c2);
    return Selection{{a.block, a.offset}, {b.block, b.offset}};
}

void EditorWindow::select_match(TextPos pos, std::uint32_t length, bool caret_at_start) {
    ed_.clear_selection();
    ed_.view().first_column = 0;
    TextPos end{pos.block, pos.offset + length};
    auto [l2, c2] = line_column(end);
    auto [l1, c1] = line_column(pos);
    ed_.go_to(l1, c1);
    ed_.begin_selection();
    ed_.go_to(l2, c2);
    ed_.update_selection();
    if (caret_at_start) ed_.go_to(l1, c1);
    host().repaint(&ed_.view());
}

void EditorWindow::place_caret(TextPos pos) {
    auto [l, c] = line_column(pos);
    ed_.go_to(l, c);
    host().repaint(&ed_.view());
}

void EditorWindow::repaint_line() {
    host().repaint(&ed_.view());
}

void EditorWindow::record_replacement(std::uint32_t line, std::uint32_t at,
                                      const std::string& removed, std::uint32_t joins,
                                      const std::string& inserted, std::uint32_t end_line,
                                      std::uint32_t end_at, bool from_empty) {
    // One undo step: the removal, and the insertion joined to it.
    const core::LineEnd& le = ed_.view().line_end();
    core::UndoHistory& h = ed_.history();
    bool joined = false;
    if (!removed.empty()) {
        core::UndoRecord d;
        d.kind = core::UndoKind::DeleteStream;
        d.first_line = line;
        d.first_column = static_cast<std::uint16_t>(at + 1);
        d.second_line = line + joins;
        std::size_t tail =
            joins ? removed.size() - (removed.rfind(le.first()) + le.length) : at + removed.size();
        d.second_column = static_cast<std::uint16_t>(tail + 1);
        d.text = removed;
        h.append(std::move(d));
        joined = true;
    }
    if (!inserted.empty()) {
        core::UndoRecord p;
        p.kind = core::UndoKind::PasteStream;
        p.first_line = line;
        p.first_column = static_cast<std::uint16_t>(at + 1);
        p.second_line = end_line;
        p.second_column = static_cast<std::uint16_t>(end_at + 1);
        p.text = inserted;
        p.joined = joined;
        p.from_empty = from_empty; // undone, the document is empty again
        h.append(std::move(p));
    }
}

std::optional<Selection> EditorWindow::replace(TextPos pos, std::uint32_t length,
                                               std::string_view text) {
    core::EditView& v = ed_.view();
    core::Document& doc = v.document();
    const core::LineEnd& le = doc.line_end();
    if (doc.read_only() || !walk_to(pos)) return std::nullopt;
    LineRecord* r = v.current_line;
    const std::uint32_t line = v.current_line_number;
    const std::uint32_t at = pos.offset - r->offset;

    // The removed bytes: whole line ends only (the caller never cuts one in two), and never
    // the document's last one.
    std::string removed(pos.block->memory + pos.offset, length);
    std::uint32_t joins = 0;
    for (std::size_t i = 0; i < removed.size(); ++i)
        if (removed[i] == le.first()) {
            ++joins;
            i += le.length - 1;
        }
    std::uint32_t plain = length - joins * le.length;
    std::vector<std::string> parts = pieces_of(text, le);
    std::string inserted;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k) inserted += le.view();
        inserted += parts[k];
    }

    if (joins == 0 && parts.size() == 1 && parts[0].size() == length && length > 0 && r->text) {
        // As long as what it replaces: written over in the block and in the line's copy.
        std::memcpy(pos.block->memory + pos.offset, parts[0].data(), length);
        std::memcpy(r->text + at, parts[0].data(), length);
        doc.note_change(&v);
        record_replacement(line, at, removed, joins, inserted, line, at + length, false);
        v.column =
            static_cast<std::uint16_t>(std::min<std::uint32_t>(at + length + 1, core::kMaxColumn));
        return Selection{pos, {pos.block, pos.offset + length}};
    }

    const bool was_empty = doc.empty();

    // Remove: join the covered line ends, then take out the bytes left in the line.
    for (std::uint32_t k = 0; k < joins; ++k)
        if (!v.join_lines(r)) return std::nullopt; // memory: the loop stops with text 211
    if (plain && !v.remove_text(r, at, plain)) return std::nullopt;

    // Insert: the first piece in place, each further one after a new line.
    bool ok = v.insert_text(r, at, parts[0]);
    LineRecord* last = r;
    std::uint32_t last_line = line, end_at = at + static_cast<std::uint32_t>(parts[0].size());
    for (std::size_t k = 1; ok && k < parts.size(); ++k) {
        LineRecord* nr = v.split_line(last, end_at);
        ok = nr != nullptr && v.insert_text(nr, 0, parts[k]);
        if (nr) {
            last = nr;
            ++last_line;
            end_at = static_cast<std::uint32_t>(parts[k].size());
        }
    }
    if (!ok) {
        // A block could not grow: take back what was inserted and put the removed text back.
        while (last != r) {
            LineRecord* up = last->prev;
            v.remove_text(last, 0, end_at);
            v.join_lines(up);
            last = up;
            end_at =
                up == r ? at + static_cast<std::uint32_t>(parts[0].size()) : up->visible_length(le);
        }
        v.remove_text(r, at, end_at - at);
        std::vector<std::string> old = pieces_of(removed, le);
        v.insert_text(r, at, old[0]);
        LineRecord* x = r;
        std::uint32_t xa = at + static_cast<std::uint32_t>(old[0].size());
        for (std::size_t k = 1; k < old.size(); ++k) {
            x = v.split_line(x, xa);
            if (!x) break;
            v.insert_text(x, 0, old[k]);
            xa = static_cast<std::uint32_t>(old[k].size());
        }
        v.current_line = r;
        v.current_line_number = line;
        return std::nullopt;
    }

    record_replacement(line, at, removed, joins, inserted, last_line, end_at, was_empty);
    v.current_line = last;
    v.current_line_number = last_line;
    v.column = static_cast<std::uint16_t>(std::min<std::uint32_t>(end_at + 1, core::kMaxColumn));
    return Selection{{r->block, r->offset + at}, {last->block, last->offset + end_at}};
}

} // namespace vx::search
