// Long seeded runs of edits, cuts, pastes, undos and redos in every line-end kind, checked
// after each step against the plain model and the store's own consistency checks.
#include "edit_fixture.h"
#include "edit_model.h"

#include <random>

namespace {

using namespace vx::core;
using vx::core::testing::EditModel;
using vx::core::testing::EditWindow;

// Drives an Editor and an EditModel through the same random steps and compares text and cursor
// after each one. A second Editor on the same document takes some of the undos and redos, and its
// view is checked too. One step can move the history position by more than one, so each step that
// moves it is kept as a checkpoint of position and text. Undo and redo steps run the history until
// it reaches a checkpoint, and the model takes its text from there. At the end everything is
// undone, which must bring back the original text.
struct Checkpoint {
    std::size_t position;
    std::string text;
};

std::string random_text(std::mt19937& rng, const std::string& le, int lines) {
    std::string t;
    // The upper bound of `ch` goes with the six characters below. Two of them are spaces, so lines
    // often start with an indent for Enter and outdent to work on.
    std::uniform_int_distribution<int> len(0, 24), ch(0, 5);
    const char* alphabet = "ab  cd";
    for (int i = 0; i < lines; ++i) {
        int n = len(rng);
        for (int k = 0; k < n; ++k)
            t += alphabet[ch(rng)];
        t += le;
    }
    return t;
}

// Outside text for the clipboard: any mix of line ends, now and then a column block. No tabs:
// the model counts a column as a byte, which a tab is not (the cell tests cover tabs).
std::string outside_text(std::mt19937& rng) {
    const char* pieces[] = {"x", "yz", " ", "ab", "\r\n", "\n", "\r", "\n\r", "long piece "};
    // At least one piece is added, so the result has a first character to look at; the bound of
    // `p` goes with the nine pieces.
    std::uniform_int_distribution<int> n(1, 12), p(0, 8);
    std::string t;
    if (rng() % 5 == 0) t = "*Vorelix Column Block*\r\nab\r\ncd\r\n";
    for (int i = n(rng); i > 0; --i)
        t += pieces[p(rng)];
    return t;
}

// One run of 300 steps. The seed fixes each choice, but a pick added or removed changes all that
// follow it, and the standard distributions may give other values in another standard library.
void run(LineEndKind kind, unsigned seed, bool from_empty) {
    std::mt19937 rng(seed);
    std::string le(line_end_of(kind).view());
    std::string original = from_empty ? std::string() : random_text(rng, le, 60);
    // Small blocks: the run crosses block ends all the time.
    EditWindow w(original, kind, 120);
    // Has to equal m.tab below, or Tab and the block indents would part from the model.
    w.options.tab_size = 4;
    // A second window on the document shares the history: undo and redo run in either.
    auto second_view = EditView::create(w.doc, true);
    Editor second(*second_view, w.options);
    EditModel m;
    m.le = le;
    m.tab = 4;
    m.load(original);
    // The first checkpoint is the untouched document at position 0. Undo leaves it on the stack,
    // so done.back() is there to compare with.
    std::vector<Checkpoint> done{{0, original}}, undone;
    // Gives 0 to n - 1, so n must be at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };

    for (int step = 0; step < 300; ++step) {
        std::size_t before = w.ed->history().position();
        bool history_move = false;
        // Several case labels on one body make that step more frequent: typing takes 4 of the 23
        // values.
        int op = pick(23);
        std::string what;
        switch (op) {
        case 0:
        case 1:
        case 2:
        case 3: {
            char c = "abc XYZ"[pick(7)];
            what = std::string("type ") + c;
            bool has = m.sel;
            w.ed->insert_char(static_cast<unsigned char>(c));
            if (has) m.delete_selection();
            m.type(c);
            break;
        }
        case 4:
            what = "enter";
            w.ed->new_line();
            m.new_line();
            break;
        case 5:
            what = "delete";
            w.ed->delete_char();
            m.del();
            break;
        case 6:
            what = "backspace";
            w.ed->backspace();
            m.backspace();
            break;
        case 7:
            what = "tab";
            if (!m.sel) {
                w.ed->tab();
                m.tab_key();
            }
            break;
        case 8:
            what = "back tab";
            if (!m.sel) {
                w.ed->back_tab();
                m.back_tab();
            }
            break;
        case 9:
        case 10: {
            auto l = static_cast<std::uint32_t>(1 + pick(static_cast<int>(m.lines.size())));
            // From column 1 to five columns past the line's end, so that later keys meet the
            // padding rules.
            auto c = static_cast<std::uint32_t>(1 + pick(static_cast<int>(m.len(l)) + 6));
            what = "move " + std::to_string(l) + "," + std::to_string(c);
            w.ed->clear_selection();
            m.clear_selection();
            w.at(l, c);
            m.line = l;
            m.col = c;
            break;
        }
        case 11: {
            what = "toggle insert";
            w.view->set_insert_mode(!w.view->insert_mode());
            m.insert = !m.insert;
            break;
        }
        case 12:
        case 13: {
            // Select from the cursor to a nearby place, stream or column.
            bool column = pick(3) == 0;
            // A line at most four above or below the cursor, held inside the document. The sum is
            // made in int because it can fall below zero near the top.
            auto l = static_cast<std::uint32_t>(
                std::max<int>(1, std::min<int>(static_cast<int>(m.lines.size()),
                                               static_cast<int>(m.line) + pick(9) - 4)));
            auto c = static_cast<std::uint32_t>(1 + pick(static_cast<int>(m.len(l)) + 3));
            what = std::string(column ? "column " : "stream ") + "select to " + std::to_string(l) +
                   "," + std::to_string(c);
            w.ed->begin_selection();
            w.ed->selection().column = column;
            w.at(l, c);
            w.ed->update_selection();
            m.sel = true;
            m.column = column;
            // The anchor takes the old cursor place, so it has to be set before line and col move.
            m.aline = m.line;
            m.acol = m.col;
            m.line = l;
            m.col = c;
            int act = pick(3);
            if (act == 0) {
                what += ", cut";
                bool ok = w.ed->cut();
                EXPECT_EQ(ok, m.cut()) << what;
            } else if (act == 1) {
                what += ", copy";
                bool ok = w.ed->copy();
                EXPECT_EQ(ok, m.copy()) << what;
            } else {
                what += ", delete";
                w.ed->delete_char();
                // A selection without width deletes nothing. The model only clears it then, as
                // delete_selection() on a column block without width would still move the cursor
                // to its top left corner.
                if (m.selected())
                    m.delete_selection();
                else
                    m.clear_selection();
            }
            w.ed->clear_selection();
            m.clear_selection();
            break;
        }
        case 14:
        case 15: {
            std::string clip = pick(2) && m.clipboard ? *m.clipboard : outside_text(rng);
            what = "paste";
            // Set for each paste, so both sides paste the same text even if an earlier copy left
            // something else in the host.
            w.host.clipboard = clip;
            w.ed->paste();
            m.paste(clip);
            break;
        }
        case 16: {
            std::string s = outside_text(rng);
            // Only a column block starts with a star; it is swapped for a short text with a lone
            // CR.
            if (s[0] == '*') s = "q\rr";
            what = "insert string";
            w.ed->insert_string(s);
            m.clear_selection();
            for (std::size_t i = 0; i < s.size(); ++i) {
                // A line end may take two bytes. It counts as one new line, and i moves by n - 1
                // because the loop adds the last one.
                std::size_t n = outside_line_end_at(s, i, starts_lf_cr(s));
                if (n) {
                    m.new_line();
                    i += n - 1;
                } else if (s[i] == '\t') {
                    m.tab_key();
                } else {
                    m.type(s[i]);
                }
            }
            break;
        }
        case 17:
        case 18:
            what = "undo";
            history_move = true;
            if (done.size() > 1) {
                // Copied before the pop, since done.back() must then name the checkpoint to go
                // back to.
                Checkpoint top = done.back();
                done.pop_back();
                Editor& by = pick(2) ? *w.ed : second;
                // Repeats because the step may have left several records. With checkpoints at 7
                // and 10, it undoes until the position is 7.
                while (by.history().position() > done.back().position)
                    ASSERT_TRUE(by.undo());
                undone.push_back(top);
                m.set_text_keep_cursor(done.back().text);
            }
            break;
        case 19:
            what = "redo";
            history_move = true;
            if (!undone.empty()) {
                Checkpoint c = undone.back();
                undone.pop_back();
                Editor& by = pick(2) ? *w.ed : second;
                // Runs forward the same way, to the position the undone step had reached.
                while (by.history().position() < c.position)
                    ASSERT_TRUE(by.redo());
                done.push_back(c);
                m.set_text_keep_cursor(c.text);
            }
            break;
        case 20:
        case 21: {
            // Block indent or outdent of a stream selection.
            bool outdent = pick(2);
            auto l = static_cast<std::uint32_t>(
                std::max<int>(1, std::min<int>(static_cast<int>(m.lines.size()),
                                               static_cast<int>(m.line) + pick(7) - 3)));
            auto c = static_cast<std::uint32_t>(1 + pick(static_cast<int>(m.len(l)) + 3));
            what = std::string(outdent ? "outdent" : "indent") + " to " + std::to_string(l) + "," +
                   std::to_string(c);
            w.ed->clear_selection();
            w.ed->begin_selection();
            w.at(l, c);
            w.ed->update_selection();
            // m.sel stays false, as block_indent() reads the anchor and cursor directly.
            m.aline = m.line;
            m.acol = m.col;
            m.line = l;
            m.col = c;
            if (outdent)
                w.ed->back_tab();
            else
                w.ed->tab();
            m.block_indent(outdent);
            w.ed->clear_selection();
            m.clear_selection();
            break;
        }
        case 22: {
            w.ed->clear_selection();
            m.clear_selection();
            if (pick(2)) {
                what = "cut line";
                // The results are compared too: both sides must refuse on the empty document.
                EXPECT_EQ(w.ed->cut_line(), m.cut_line()) << what;
            } else {
                what = "copy line";
                EXPECT_EQ(w.ed->copy_line(), m.copy_line()) << what;
            }
            break;
        }
        }
        // Set after the switch, when `what` is complete, so that a failure in the checks below
        // names the step.
        SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step) + ": " +
                     what);
        ASSERT_EQ(w.text(), m.text());
        // The view is brought up to date before its line and number are read, since the step may
        // have been done by the other window.
        w.ed->sync_view();
        ASSERT_TRUE(w.consistent());
        // The line number the view holds must equal the one the document finds for the view's
        // current line.
        ASSERT_EQ(w.doc->line_number_of(w.view->pos_in(w.view->current_line(), 0)),
                  w.view->current_line_number());
        second.sync_view();
        ASSERT_EQ(w.doc->line_number_of(second_view->pos_in(second_view->current_line(), 0)),
                  second_view->current_line_number());
        std::string why;
        ASSERT_TRUE(second_view->check(&why)) << why;
        if (history_move) {
            // The model does not know where undo or redo puts the cursor, so it takes the view's
            // place and the next step starts level.
            m.line = w.view->current_line_number();
            m.col = w.view->column();
        } else {
            ASSERT_EQ(w.view->current_line_number(), m.line);
            ASSERT_EQ(w.view->column(), m.col);
        }
        // The final undo back to the original needs the record of each change, so the run must
        // stay below the history's limit.
        ASSERT_LT(w.ed->history().count(), UndoHistory::kCapacity);
        std::size_t after = w.ed->history().position();
        // Moves, copies and edits that change nothing leave the position alone and make no
        // checkpoint. A new edit ends the chance to redo, so the undone steps are dropped.
        if (!history_move && after != before) {
            done.push_back({after, w.text()});
            undone.clear();
        }
    }
    // Undoes record by record, without the checkpoints.
    while (w.ed->can_undo())
        ASSERT_TRUE(w.ed->undo());
    EXPECT_EQ(w.text(), original) << "seed " << seed;
    EXPECT_TRUE(w.consistent());
}

TEST(EditingRandom, AgreesWithThePlainModelInEveryLineEndKind) {
    // Four kinds with ten seeds each make 40 runs. The first seed of each kind starts from the
    // empty document.
    for (auto kind : {LineEndKind::CrLf, LineEndKind::LfCr, LineEndKind::Lf, LineEndKind::Cr})
        for (unsigned seed = 1; seed <= 10; ++seed) {
            run(kind, seed * 7919u + static_cast<unsigned>(kind), seed == 1);
            // A failed ASSERT in run() leaves only run(), so without this the remaining runs would
            // go on.
            if (HasFatalFailure()) return;
        }
}

} // namespace
