// A plain model of a document for the editing tests: lines in a vector, the same rules.
#pragma once

#include "editor/core/clipboard_text.h"
#include "editor/core/column_block.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vx::core::testing {

// Applies editing keys, selections and clipboard steps to a document held as a vector of strings,
// so that its text and cursor can be compared with the real editor's. Simple keys change the line
// under the cursor in place. Stream deletes and ordinary pastes go through the flat text instead:
// offsets into text(), a string edit, then load() to split the result again. Since load() moves
// the cursor to 1,1 and drops the selection, those paths put the cursor back afterwards. Lines and
// columns count from 1, the column may lie past the line's text, and `lines` holds at least one
// entry.
struct EditModel {
    static constexpr std::uint32_t kMaxColumn = vx::core::kMaxColumn;

    // Set this before load(), which splits on this exact string and treats other line ends as
    // ordinary characters.
    std::string le = "\r\n";
    std::vector<std::string> lines{""}; // without line ends
    // `lines` is {""} both for the empty document and for one empty line; this flag tells them
    // apart, so text() gives "" for the first and one line end for the second.
    bool empty = true;                  // the empty document: no text at all
    std::uint32_t line = 1, col = 1;
    bool insert = true, auto_indent = true;
    int tab = 8;
    std::optional<std::string> clipboard;

    // Selection: anchor and the cursor; `sel` when one exists.
    bool sel = false, column = false;
    // The anchor may lie before or after the cursor; range() and rect() put the two in order.
    std::uint32_t aline = 1, acol = 1;

    // Splits on `le`. A line end closes a line and does not open another, so with "\n" the text
    // "a\n\n" gives "a" and "". A last piece without a line end becomes a line too, and text()
    // then gives it one. The anchor, `column` and the clipboard stay as they were.
    void load(const std::string& text) {
        lines.clear();
        empty = text.empty();
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t e = text.find(le, at);
            if (e == std::string::npos) {
                lines.push_back(text.substr(at));
                break;
            }
            lines.push_back(text.substr(at, e - at));
            at = e + le.size();
        }
        // cur() and len() index without a check, so there must be a line even when there is no
        // text.
        if (lines.empty()) lines.push_back("");
        line = col = 1;
        sel = false;
    }
    std::string text() const {
        if (empty) return {};
        std::string t;
        for (const auto& l : lines)
            t += l + le;
        return t;
    }
    std::string& cur() { return lines[line - 1]; }
    std::size_t len(std::uint32_t l) const { return lines[l - 1].size(); }
    void right() { col = std::min(col + 1, kMaxColumn); }
    // Turns the empty document into one empty line, so text() goes from "" to a single line end.
    // Callers do this before they put anything into `lines`.
    void make_text() {
        if (empty) empty = false;
    }
    // Byte offset in text() of a line and a column clamped to the line's text.
    std::size_t offset(std::uint32_t l, std::uint32_t c) const {
        std::size_t o = 0;
        for (std::uint32_t i = 1; i < l; ++i)
            o += lines[i - 1].size() + le.size();
        return o + std::min<std::size_t>(c - 1, len(l));
    }
    // For undo and redo: the line is held within the new text, while the column is kept even if it
    // now lies past the line's end.
    void set_text_keep_cursor(const std::string& t) {
        auto l = line, c = col;
        bool e = t.empty();
        load(t);
        empty = e;
        line = std::min<std::uint32_t>(l, static_cast<std::uint32_t>(lines.size()));
        col = c;
    }
    // Places the cursor at a byte offset of text().
    void cursor_to(std::size_t off) {
        line = 1;
        while (off > len(line) && line < lines.size()) {
            off -= len(line) + le.size();
            ++line;
        }
        col = static_cast<std::uint32_t>(off + 1);
    }

    // Fills the gap up to the cursor with spaces, which makes col - 1 a valid index for an insert.
    // At column 6 of "ab" it adds 6 - 1 - 2 = 3 spaces.
    void pad_to_cursor() {
        make_text();
        if (col - 1 > len(line)) cur().append(col - 1 - len(line), ' ');
    }
    void type(char c) {
        if (sel) delete_selection();
        make_text();
        // Overtype replaces only where a character lies under the cursor; at or past the line's
        // end it inserts like insert mode.
        if (!insert && col - 1 < len(line)) {
            cur()[col - 1] = c;
        } else {
            pad_to_cursor();
            cur().insert(cur().begin() + (col - 1), c);
        }
        right();
    }
    // Splits the line at the cursor. The column is first brought back to the line's end, so Enter
    // past the end adds no padding.
    void new_line() {
        make_text();
        col = std::min<std::uint32_t>(col, static_cast<std::uint32_t>(len(line) + 1));
        std::size_t indent = 0;
        if (auto_indent) {
            while (indent < cur().size() && cur()[indent] == ' ')
                ++indent;
            // The indent may not exceed what stands before the cursor. With six spaces and "ab"
            // split at column 3, the new line gets two spaces plus the remaining four and "ab",
            // and the cursor lands at column 3.
            indent = std::min<std::size_t>(indent, col - 1);
        }
        // Copies the tail before resize() cuts it off.
        std::string rest = std::string(indent, ' ') + cur().substr(col - 1);
        cur().resize(col - 1);
        lines.insert(lines.begin() + line, rest);
        ++line;
        col = static_cast<std::uint32_t>(indent + 1);
    }
    void del() {
        if (sel) return delete_selection();
        if (empty) return;
        // Past the end, Delete only pads. The cursor is then exactly at the line's end, so the
        // next Delete joins the lines.
        if (col - 1 > len(line)) return pad_to_cursor();
        if (col - 1 == len(line)) {
            if (line < lines.size()) {
                cur() += lines[line];
                lines.erase(lines.begin() + line);
            }
            return;
        }
        cur().erase(col - 1, 1);
    }
    void backspace() {
        if (sel) return delete_selection();
        if (col == 1) {
            if (empty || line == 1) return;
            // The join point is the old length of the line above, so it has to be read before the
            // text is appended.
            col = static_cast<std::uint32_t>(len(line - 1) + 1);
            lines[line - 2] += cur();
            lines.erase(lines.begin() + (line - 1));
            --line;
            return;
        }
        if (empty) return;
        --col;
        // Past the end, Backspace removes nothing: at column 8 of "abc" it steps to column 7 and
        // pads to six characters. From column 4 it steps to 3 and erases the "c".
        if (col - 1 >= len(line)) return pad_to_cursor();
        cur().erase(col - 1, 1);
    }
    void tab_key() {
        if (sel) return;
        // Spaces up to the next tab stop, a full tab when already on one: with tab 8, column 3
        // gives 8 - 2 = 6. Insert mode is forced for the loop, since overtype would replace text
        // with spaces.
        int n = tab - static_cast<int>((col - 1) % static_cast<std::uint32_t>(tab));
        bool was = insert;
        insert = true;
        for (int i = 0; i < n; ++i)
            type(' ');
        insert = was;
    }
    // Moves the cursor to the previous tab stop and leaves the text alone. With tab 8, column 10
    // goes to 9, column 9 to 1, and column 1 stays.
    void back_tab() {
        if (sel) return;
        int b = static_cast<int>(col) - 1;
        b = (b % tab) ? b / tab * tab : b - tab;
        col = b <= 0 ? 1 : static_cast<std::uint32_t>(b + 1);
    }

    // Stream range of the selection as offsets into text().
    std::pair<std::size_t, std::size_t> range() const {
        std::size_t a = offset(aline, acol), b = offset(line, col);
        return {std::min(a, b), std::max(a, b)};
    }
    // Rows top to bottom are both included; columns run from left up to but not including right.
    struct Rect {
        std::uint32_t top, bottom, left, right;
    };
    Rect rect() const {
        return {std::min(aline, line), std::max(aline, line), std::min(acol, col),
                std::max(acol, col)};
    }
    // Gives nothing when the selection has no width, which includes a stream selection with both
    // ends past the end of the same line, as both clamp to one offset. Column rows are filled with
    // spaces: columns 2 to 4 over "abcd" and "x" give "bc" and two spaces.
    std::optional<std::string> selected() const {
        if (!sel) return std::nullopt;
        if (column) {
            Rect r = rect();
            if (r.left == r.right) return std::nullopt;
            std::vector<std::string> rows;
            for (auto l = r.top; l <= r.bottom; ++l) {
                std::string row;
                for (auto c = r.left; c < r.right; ++c)
                    row += c - 1 < len(l) ? lines[l - 1][c - 1] : ' ';
                rows.push_back(row);
            }
            return make_column_block(rows, le);
        }
        auto [s, e] = range();
        if (s == e) return std::nullopt;
        return text().substr(s, e - s);
    }
    void clear_selection() {
        sel = false;
        column = false;
    }
    void delete_selection() {
        if (!sel) return;
        if (column) {
            Rect r = rect();
            for (auto l = r.top; l <= r.bottom; ++l) {
                auto& s = lines[l - 1];
                // A row that ends before the left edge is left alone, and a row that ends inside
                // the block loses only what it has.
                if (r.left - 1 < s.size())
                    s.erase(r.left - 1,
                            std::min<std::size_t>(r.right - 1, s.size()) - (r.left - 1));
            }
            line = r.top;
            col = r.left;
        } else {
            auto [s, e] = range();
            std::string t = text();
            t.erase(s, e - s);
            load(t);
            empty = false;
            // Has to follow load(), which puts the cursor at 1,1.
            cursor_to(s);
        }
        clear_selection();
    }
    bool copy() {
        auto s = selected();
        if (!s) return false;
        clipboard = *s;
        return true;
    }
    bool cut() {
        if (!copy()) return false;
        delete_selection();
        return true;
    }
    bool copy_line() {
        if (empty) return false;
        clipboard = cur() + le;
        return true;
    }
    // Cutting the last line moves the cursor up. The only line is emptied but kept, so the text
    // becomes one line end and not the empty document.
    bool cut_line() {
        if (!copy_line()) return false;
        if (line < lines.size()) {
            lines.erase(lines.begin() + (line - 1));
        } else if (line > 1) {
            lines.pop_back();
            --line;
        } else {
            lines[0].clear();
        }
        col = 1;
        return true;
    }
    // Tab or Back tab with a stream selection: every selected line, but not a last line
    // the selection only touches at column 1.
    void block_indent(bool outdent) {
        // Works from the anchor and cursor without looking at `sel`, and leaves both where they
        // are. Columns are clamped first, so places past a line's end compare as the end.
        auto l1 = aline,
             c1 = std::min<std::uint32_t>(acol, static_cast<std::uint32_t>(len(aline) + 1));
        auto l2 = line,
             c2 = std::min<std::uint32_t>(col, static_cast<std::uint32_t>(len(line) + 1));
        if (l2 < l1 || (l2 == l1 && c2 < c1)) {
            std::swap(l1, l2);
            std::swap(c1, c2);
        }
        auto last = (c2 == 1 && l2 > l1) ? l2 - 1 : l2;
        for (auto l = l1; l <= last; ++l) {
            if (!outdent) make_text();
            std::string& s = lines[l - 1];
            if (!outdent) {
                s.insert(0, static_cast<std::size_t>(tab), ' ');
            } else {
                std::size_t k = 0;
                while (k < static_cast<std::size_t>(tab) && k < s.size() && s[k] == ' ')
                    ++k;
                s.erase(0, k);
            }
        }
    }
    void paste(const std::string& clip) {
        std::string t = paste_form(clip, le);
        // The selection goes before the text is looked at, so pasting an empty text still deletes
        // it.
        if (sel) delete_selection();
        if (is_column_block(t)) return column_paste(parse_column_block(t, le));
        if (t.empty()) return;
        pad_to_cursor();
        std::string all = text();
        std::size_t p = offset(line, col);
        all.insert(p, t);
        // The cursor stays at the start of the pasted text.
        auto l = line, c = col;
        load(all);
        empty = false;
        line = l;
        col = c;
    }
    // Puts each row at the starting column on successive lines, adding lines at the end as needed,
    // then returns the cursor to where it began.
    void column_paste(const ColumnBlock& b) {
        auto l0 = line, c0 = col;
        for (std::size_t i = 0; i < b.rows.size(); ++i) {
            if (i > 0) {
                if (line == lines.size()) lines.push_back("");
                ++line;
            }
            const std::string& row = b.rows[i];
            // An empty row neither pads nor changes its line, though the line itself may just have
            // been added.
            if (row.empty()) continue;
            make_text();
            std::string& s = cur();
            // Overtype removes as many characters as the row brings, up to the line's end: "xy" at
            // column 2 of "abcd" gives "axyd".
            if (!insert && c0 - 1 < s.size())
                s.erase(c0 - 1, std::min(row.size(), s.size() - (c0 - 1)));
            if (c0 - 1 > s.size()) s.append(c0 - 1 - s.size(), ' ');
            s.insert(c0 - 1, row);
        }
        line = l0;
        col = c0;
    }
};

} // namespace vx::core::testing
