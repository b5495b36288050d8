// Replacing a range of text by other text in one undo step (the search's replacements).
#include "editor/core/editing.h"

#include "editor/core/core_texts.h"
#include "platform/host/host.h"

#include <algorithm>
#include <vector>

namespace vx::core {

namespace {

// Text of the document cut at its own line ends (which it holds whole).
std::vector<std::string> lines_of(std::string_view text, const LineEnd& le) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(le.view(), from)) != std::string_view::npos;
         from = at + le.length)
        out.emplace_back(text.substr(from, at - from));
    out.emplace_back(text.substr(from));
    return out;
}

} // namespace

// Puts `parts` (the pieces of one text) in at byte `at` of r: the first in place, each further
// one after a new line. Returns the last line's record and the byte after the text in it,
// or none when a block could not grow (what went in is then taken out again).
std::optional<std::pair<LineRecord*, std::uint32_t>>
Editor::put_pieces(LineRecord* r, std::uint32_t at, const std::vector<std::string>& parts) {
    if (!view_.insert_text(r, at, parts[0])) return std::nullopt;
    LineRecord* last = r;
    std::uint32_t end_at = at + static_cast<std::uint32_t>(parts[0].size());
    for (std::size_t k = 1; k < parts.size(); ++k) {
        LineRecord* nr = view_.split_line(last, end_at);
        if (nr && view_.insert_text(nr, 0, parts[k])) {
            last = nr;
            end_at = static_cast<std::uint32_t>(parts[k].size());
            continue;
        }
        if (nr) {
            last = nr;
            end_at = 0;
        }
        // Back out line by line: each join only undoes a split made above.
        bool undone = true;
        while (last != r) {
            LineRecord* up = last->prev;
            undone = undone && view_.remove_text(last, 0, end_at) && view_.join_lines(up);
            last = up;
            end_at = up == r ? at + static_cast<std::uint32_t>(parts[0].size())
                             : up->visible_length(view_.line_end());
        }
        undone = undone && view_.remove_text(r, at, end_at - at);
        if (!undone) broken_ = true;
        return std::nullopt;
    }
    return std::make_pair(last, end_at);
}

std::optional<std::pair<TextPos, TextPos>> Editor::replace_range(TextPos pos, std::uint32_t length,
                                                                 std::string_view text) {
    Document& doc = view_.document();
    const LineEnd& le = doc.line_end();
    if (doc.read_only() || !view_.walk_to(pos)) return std::nullopt;
    LineRecord* r = view_.current_line();
    const std::uint32_t line = view_.current_line_number();
    const std::uint32_t at = pos.offset - r->offset;

    // The removed bytes: whole line ends only (the caller never cuts one in two), and never
    // the document's last one.
    std::string removed;
    removed.reserve(length);
    for (TextPos p = pos; removed.size() < length && p.block; p = {p.block->next, 0}) {
        std::uint32_t n = std::min<std::uint32_t>(
            p.block->used - p.offset, length - static_cast<std::uint32_t>(removed.size()));
        removed.append(p.block->memory + p.offset, n);
    }
    if (removed.size() < length) return std::nullopt; // past the end of the document
    std::uint32_t joins = 0;
    for (std::size_t i = 0; i < removed.size(); ++i)
        if (removed[i] == le.first()) {
            ++joins;
            i += le.length - 1;
        }
    const std::uint32_t plain = length - joins * le.length;
    const std::vector<std::string> parts = split_at_line_ends(text, le);
    std::string inserted;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k) inserted += le.view();
        inserted += parts[k];
    }
    const bool was_empty = doc.empty();

    LineRecord* last = r;
    std::uint32_t end_at = at;
    if (joins == 0 && parts.size() == 1 && r->text) {
        // Within one line: one primitive, which writes text of the same length over in place.
        if (!view_.replace_text(r, at, plain, parts[0])) return std::nullopt;
        end_at = at + static_cast<std::uint32_t>(parts[0].size());
    } else {
        // Remove: join the covered line ends, then take out the bytes left in the line. A
        // join or removal that fails leaves the text as it was up to there: the removed part
        // is put back.
        std::uint32_t joined = 0;
        while (joined < joins && view_.join_lines(r))
            ++joined;
        bool removed_ok = joined == joins && (!plain || view_.remove_text(r, at, plain));
        std::optional<std::pair<LineRecord*, std::uint32_t>> put;
        if (removed_ok) put = put_pieces(r, at, parts);
        if (!put) {
            // Put back what went: the joined line ends split again, or the removed bytes.
            const std::vector<std::string> old = lines_of(removed, le);
            if (!removed_ok) {
                std::uint32_t off = at;
                LineRecord* x = r;
                for (std::uint32_t k = 0; k < joined && x; ++k) {
                    x = view_.split_line(x, off + static_cast<std::uint32_t>(old[k].size()));
                    off = 0;
                }
                if (!x) broken_ = true;
            } else if (!put_pieces(r, at, old)) {
                broken_ = true;
            }
            view_.walk_to(pos);
            if (broken_) report_broken();
            return std::nullopt;
        }
        last = put->first;
        end_at = put->second;
    }

    // One undo step: the removal, and the insertion joined to it.
    Step step(*this);
    if (!removed.empty()) {
        UndoRecord d;
        d.kind = UndoKind::DeleteStream;
        d.first_line = line;
        d.first_column = at + 1;
        d.second_line = line + joins;
        std::size_t tail =
            joins ? removed.size() - (removed.rfind(le.first()) + le.length) : at + removed.size();
        d.second_column = static_cast<std::uint32_t>(tail + 1);
        d.text = removed;
        record(std::move(d));
    }
    if (!inserted.empty()) {
        UndoRecord p;
        p.kind = UndoKind::PasteStream;
        p.first_line = line;
        p.first_column = at + 1;
        p.second_line = line + static_cast<std::uint32_t>(parts.size() - 1);
        p.second_column = end_at + 1;
        p.text = inserted;
        p.from_empty = was_empty; // undone, the document is empty again
        record(std::move(p));
    }
    view_.walk_to({last->block, last->offset + end_at});
    view_.set_column(column_of_byte(last, end_at));
    return std::make_pair(TextPos{r->block, r->offset + at},
                          TextPos{last->block, last->offset + end_at});
}

void Editor::report_broken() {
    // The text no longer matches the history: the history goes, and the user is told.
    broken_ = false;
    undo_->history.clear();
    host().message_box(texts::kDebugAlertText, texts::kDebugAlertCaption, box::Ok | box::IconError);
}

} // namespace vx::core
