// The search commands on a real Editor: replacements through the view's edits, one undo step
// each, and the store kept whole across block ends and line ends.
#include "editor/search/brace_match.h"
#include "editor/search/editor_search_window.h"
#include "editor/search/find_commands.h"
#include "editor/search/pattern.h"
#include "tests/editor/core/edit_fixture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

namespace {

using namespace vx::core;
using vx::search::EditorSearchWindow;
using vx::search::SearchState;

// The editing fixture's window with the search commands' view of it.
struct Window : vx::core::testing::EditWindow {
    std::unique_ptr<EditorSearchWindow> win;

    explicit Window(const std::string& text, LineEndKind kind = LineEndKind::Lf,
                    std::uint32_t block_text = 24)
        : EditWindow(text, kind, block_text), win(std::make_unique<EditorSearchWindow>(*ed)) {}
    ::testing::AssertionResult whole() const {
        std::string why;
        if (!doc->check(&why) || !view->check(&why))
            return ::testing::AssertionFailure() << why << "\n" << view->debug_dump();
        return ::testing::AssertionSuccess();
    }
};

SearchState change_all(const char* find, const char* with) {
    SearchState s;
    s.find = find;
    s.replace = with;
    s.confirm = false;
    s.change_all = true;
    return s;
}

// Find and Go to line far from the caret go straight to the target: the line number comes
// from the blocks' counts and the cache holds only the lines round the target, in every
// line-end kind, with the target first or last in its block, inside one, or the last line.
TEST(EditorSearchWindow, FarFindAndGoToLineLandOnTheLineWithItsNumber) {
    const LineEndKind kinds[] = {LineEndKind::Lf, LineEndKind::CrLf, LineEndKind::Cr,
                                 LineEndKind::LfCr};
    const char* eols[] = {"\n", "\r\n", "\r", "\n\r"};
    constexpr std::uint32_t kLines = 900;
    for (int k = 0; k < 4; ++k) {
        // Line i holds the token "L<i>;" (no token holds another), some lines padded, some
        // blank after it.
        std::vector<std::string> lines(kLines + 1);
        std::string text;
        for (std::uint32_t i = 1; i <= kLines; ++i) {
            lines[i] = "L" + std::to_string(i) + ";" + std::string(i % 5 * 3, 'x');
            text += lines[i] + eols[k];
        }
        Window w(text, kinds[k], 48);
        // The targets: the first and last lines of some blocks, as the chain holds them.
        std::vector<std::uint32_t> targets{kLines, kLines / 2 + 1};
        std::uint32_t first = 1, index = 0;
        for (TextBlock* b = w.doc->first_block(); b; b = b->next, ++index) {
            std::uint32_t count = 0;
            for (std::size_t at = 0; at < b->used; ++count)
                at += line_length_at(b->memory, b->used, at, w.doc->line_end());
            if (index % 37 == 5) {
                targets.push_back(first);
                targets.push_back(first + count - 1);
            }
            first += count;
        }
        ASSERT_EQ(first, kLines + 1);
        ASSERT_GT(targets.size(), 6u);
        for (std::uint32_t t : targets) {
            SCOPED_TRACE("kind " + std::to_string(k) + " line " + std::to_string(t));
            const std::string token = "L" + std::to_string(t) + ";";
            SearchState s;
            w.ed->go_to(1, 1);
            ASSERT_TRUE(vx::search::find_from_dialog(w.win.get(), s, token, false));
            EXPECT_EQ(w.view->current_line_number(), t);
            EXPECT_EQ(w.view->current_line()->visible(w.doc->line_end()), lines[t]);
            EXPECT_EQ(w.view->column(), static_cast<int>(token.size()) + 1); // after the match
            EXPECT_LT(w.view->cached_lines(), 60u);
            EXPECT_TRUE(w.whole());
            // Backward from the end of the last line: the caret at the match's start.
            w.ed->go_to(kLines, 1000);
            ASSERT_TRUE(vx::search::find_from_dialog(w.win.get(), s, token, true));
            EXPECT_EQ(w.view->current_line_number(), t);
            EXPECT_EQ(w.view->column(), 1);
            EXPECT_TRUE(w.whole());
            // Go to line, as the editor and the view's own jump do it.
            w.ed->go_to(1, 1);
            w.ed->go_to(t, 1);
            EXPECT_EQ(w.view->current_line_number(), t);
            EXPECT_EQ(w.view->current_line()->visible(w.doc->line_end()), lines[t]);
            ASSERT_TRUE(w.view->locate_line(t));
            EXPECT_EQ(w.view->current_line()->visible(w.doc->line_end()), lines[t]);
            EXPECT_LT(w.view->cached_lines(), 60u);
            EXPECT_EQ(w.doc->line_number_of(w.win->caret()), t);
            EXPECT_TRUE(w.whole());
        }
    }
}

TEST(EditorSearchWindow, ChangeAllKeepsTheStoreWholeAndIsOneUndoStep) {
    struct Case {
        std::string text;
        const char* find;
        const char* with;
        std::string want;
        LineEndKind kind;
        std::uint32_t block_text = 3; // a block per line: every match meets a block end
    };
    const Case cases[] = {
        {"foo bar foo\nfoofoo\nx foo\n", "foo", "quux", "quux bar quux\nquuxquux\nx quux\n",
         LineEndKind::Lf},
        {"alpha beta\ngamma\n", "a", "", "lph bet\ngmm\n", LineEndKind::Lf},
        {"ab\ncd\nef\n", "$", ";", "ab;\ncd;\nef;\n", LineEndKind::Lf},
        {"ab\ncd\nef\n", "^", "> ", "> ab\n> cd\n> ef\n", LineEndKind::Lf},
        {"one two\nthree\n", "e t", "e\nt", "one\ntwo\nthree\n", LineEndKind::Lf},
        {"one two\nthree\n", "e t", "e\r\nt", "one\ntwo\nthree\n", LineEndKind::Lf},
        {"abcdefgh\nijkl\n", "h\\012i", "-", "abcdefg-jkl\n", LineEndKind::Lf, 64},
        {"ab\ncd\n", "b\\012c", "-", "ab\ncd\n", LineEndKind::Lf}, // never across blocks
        {"ab\r\ncd\r\n", "b.", "#", "a#\r\ncd\r\n", LineEndKind::CrLf},
        // "." takes the CR: the replacement keeps the line end and goes on after all of it.
        {"ab\r\ncd\r\n", ".*", "L", "L\r\nL\r\n", LineEndKind::CrLf},
        {"ab\r\ncd\r\n", ".*", "L", "L\r\nL\r\n", LineEndKind::CrLf, 64},
        {"ab\r\n\r\ncd\r\n", "b.", "#", "a#\r\n\r\ncd\r\n", LineEndKind::CrLf, 64},
        {"ab\r\ncd\r\n", "x*", "-", "-a-b-\r\n-c-d-\r\n", LineEndKind::CrLf, 64},
        // The LF of a CR LF alone: an insertion after the line end, or before the last one.
        {"aab\r\n", "\\012", "", "aab\r\n", LineEndKind::CrLf, 64},
        {"ab\r\ncd\r\n", "\\012", "q", "ab\r\nqcdq\r\n", LineEndKind::CrLf, 64},
        {"ab\r\ncd\r\n", "\\012", "q", "ab\r\nqcdq\r\n", LineEndKind::CrLf},
        {"ab\n\rcd\n\r", ".*", "L", "LL\n\rLL\n\r", LineEndKind::LfCr, 64}, // "." stops at LF
        {"k=1;\r\nk=2;\r\n", "k", "key", "key=1;\r\nkey=2;\r\n", LineEndKind::CrLf},
        {"x\ny\n", "[^q]*", "Z", "ZZ\n", LineEndKind::Lf},   // a match ends with its block
        {"", "^", "x", "x\n", LineEndKind::Lf},              // the empty document's one line
        {"", "^$", "a\nb", "a\r\nb\r\n", LineEndKind::CrLf}, // line ends in the document's form
    };
    for (const auto& c : cases) {
        Window w(c.text, c.kind, c.block_text);
        SearchState s = change_all(c.find, c.with);
        vx::search::replace_loop(w.win.get(), s);
        EXPECT_EQ(w.doc->text(), c.want) << c.find;
        EXPECT_TRUE(w.whole()) << c.find;
        EXPECT_EQ(w.doc->modified(), c.want != c.text) << c.find;
        // One Undo gives the text back byte for byte, one Redo the result.
        EXPECT_EQ(w.ed->history().count(), c.want != c.text ? 1u : 0u) << c.find;
        if (w.ed->can_undo()) {
            ASSERT_TRUE(w.ed->undo()) << c.find;
        }
        EXPECT_FALSE(w.ed->can_undo()) << c.find;
        EXPECT_EQ(w.doc->text(), c.text) << c.find;
        EXPECT_TRUE(w.whole()) << c.find;
        if (w.ed->can_redo()) {
            ASSERT_TRUE(w.ed->redo()) << c.find;
        }
        EXPECT_EQ(w.doc->text(), c.want) << c.find << " redone";
        EXPECT_TRUE(w.whole()) << c.find;
    }
}

// Seeded runs: random texts in small blocks, random patterns and replacements (line ends and
// empty ones too). The store stays whole, undoing everything gives the text back exactly, and
// redoing everything gives the result again.
TEST(EditorSearchWindow, SeededReplaceAllUndoesAndRedoesExactly) {
    std::uint32_t seed = 20261222;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const char* patterns[] = {"a", "ab",    "b\\012", "^a", "a$", "[ab]+", "a*",
                              "x", "\\012", "b.a",    ".*", "b.", "\\015", "[^a]*"};
    const char* replacements[] = {"", "q", "qq", "a", "q\nq", "\n", "aa"};
    constexpr std::uint32_t kPatterns = sizeof patterns / sizeof patterns[0];
    for (int round = 0; round < 1200; ++round) {
        // Every line-end kind: in CR LF "." takes a line end's first byte, in CR all of it.
        const LineEndKind kinds[] = {LineEndKind::Lf, LineEndKind::CrLf, LineEndKind::Cr,
                                     LineEndKind::LfCr};
        const char* eols[] = {"\n", "\r\n", "\r", "\n\r"};
        const std::uint32_t k = next(4);
        LineEndKind kind = kinds[k];
        const std::string eol = eols[k];
        std::string text;
        for (std::uint32_t i = 0, n = next(40); i < n; ++i) {
            std::uint32_t pick = next(4);
            text += pick == 3 ? eol : std::string(1, "aab"[pick]);
        }
        if (!text.empty() && !text.ends_with(eol)) text += eol;
        Window w(text, kind, 2 + next(12));
        SearchState s = change_all(patterns[next(kPatterns)], replacements[next(7)]);
        vx::search::replace_loop(w.win.get(), s);
        std::string result = w.doc->text();
        ASSERT_TRUE(w.whole()) << round << " " << s.find << " -> " << s.replace << " in " << text;
        while (w.ed->can_undo())
            ASSERT_TRUE(w.ed->undo()) << round;
        ASSERT_EQ(w.doc->text(), text) << round << " " << s.find << " -> " << s.replace;
        while (w.ed->can_redo())
            ASSERT_TRUE(w.ed->redo()) << round;
        ASSERT_EQ(w.doc->text(), result) << round << " " << s.find << " -> " << s.replace;
        ASSERT_TRUE(w.whole()) << round;
    }
}

// A change-all of plain text is made in one pass; seeded texts in small blocks, in every
// line-end kind, give the same bytes and caret as replacing one match at a time (the confirmed
// loop answered Yes each time), lone CRs and LFs and case-blind needles included, and, where
// the text holds only whole line ends, the same bytes as a plain left-to-right replacement.
// One Undo gives the text back, one Redo the result.
TEST(EditorSearchWindow, OnePassChangeAllMatchesReplacingOneAtATime) {
    struct Yes final : vx::search::ReplaceConfirmer {
        vx::search::ConfirmAnswer confirm() override { return vx::search::ConfirmAnswer::Yes; }
    } yes;
    std::uint32_t seed = 3900;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const LineEndKind kinds[] = {LineEndKind::Lf, LineEndKind::CrLf, LineEndKind::Cr,
                                 LineEndKind::LfCr};
    const char* eols[] = {"\n", "\r\n", "\r", "\n\r"};
    const char* needles[] = {"a",  "ab",    "ba", "aa",     "Ab",  "b",   "a+",
                             "^a", "[ab]b", "a$", "^[aA]+", "b.a", "a*b", "^b$"};
    constexpr std::uint32_t kNeedles = sizeof needles / sizeof needles[0];
    const char* replacements[] = {"", "q", "qq", "a", "q\nq", "\n", "ab", "x\r\n", "\r"};
    for (int round = 0; round < 600; ++round) {
        const std::uint32_t k = next(4);
        const bool lone = next(3) == 0; // lone CR and LF bytes in the text too
        std::string text;
        for (std::uint32_t i = 0, n = next(60); i < n; ++i) {
            const std::uint32_t pick = next(lone ? 7 : 5);
            text += pick == 4   ? std::string(eols[k])
                    : pick == 5 ? "\r"
                    : pick == 6 ? "\n"
                                : std::string(1, "aAbB"[pick]);
        }
        if (!text.ends_with(eols[k])) text += eols[k];
        const std::uint32_t block = 3 + next(20);
        SearchState s = change_all(needles[next(kNeedles)], replacements[next(9)]);
        const bool plain = !vx::search::is_regular_pattern(s.find);
        s.match_case = next(2) == 0;
        const std::string what = std::to_string(round) + ": " + s.find + " -> " + s.replace +
                                 (s.match_case ? "" : " (case-blind)");
        Window once(text, kinds[k], block), each(text, kinds[k], block);
        vx::search::replace_loop(once.win.get(), s);
        SearchState confirmed = s;
        confirmed.confirm = true;
        vx::search::replace_loop(each.win.get(), confirmed, yes);
        const std::string result = once.doc->text();
        ASSERT_EQ(result, each.doc->text()) << what << " in " << ::testing::PrintToString(text);
        ASSERT_TRUE(once.whole()) << what;
        if (!lone) {
            EXPECT_EQ(once.view->current_line_number(), each.view->current_line_number()) << what;
            EXPECT_EQ(once.view->column(), each.view->column()) << what;
        }
        if (!lone && plain) {
            // The reference: matches left to right in the text as it was, none overlapping.
            const std::string with = in_document_form(s.replace, once.doc->line_end());
            auto fold = [&](std::string t) {
                if (!s.match_case)
                    for (char& c : t)
                        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return t;
            };
            const std::string hay = fold(text), needle = fold(s.find);
            std::string want;
            std::size_t at = 0;
            for (std::size_t hit; (hit = hay.find(needle, at)) != std::string::npos;
                 at = hit + needle.size())
                want += text.substr(at, hit - at) + with;
            want += text.substr(at);
            ASSERT_EQ(result, want) << what;
        }
        // A lone line end may stop the loop of single replacements, where it stopped before.
        if (lone || result == text) continue;
        ASSERT_EQ(once.ed->history().count(), 1u) << what;
        if (plain) { // always made in one pass
            ASSERT_EQ(once.ed->history().next_undo()->parts.size(), 1u) << what;
            EXPECT_EQ(once.ed->history().next_undo()->parts[0].kind, UndoKind::Substitute) << what;
        }
        const std::uint32_t counted = once.doc->line_count();
        EXPECT_EQ(counted, once.doc->count_lines()) << what;
        ASSERT_TRUE(once.ed->undo()) << what;
        ASSERT_EQ(once.doc->text(), text) << what;
        ASSERT_TRUE(once.whole()) << what;
        ASSERT_TRUE(once.ed->redo()) << what;
        ASSERT_EQ(once.doc->text(), result) << what;
        ASSERT_TRUE(once.whole()) << what;
    }
}

// More replacements than the history has records: still one record, one Undo, after the
// edits made before it, which stay undoable.
TEST(EditorSearchWindow, ALargeChangeAllIsOneRecordOfTheHistory) {
    std::string text;
    for (int i = 0; i < 2100; ++i)
        text += "k=" + std::to_string(i) + ";\r\n";
    Window w(text, LineEndKind::CrLf, 4000);
    w.ed->go_to(1, 1);
    ASSERT_TRUE(w.ed->insert_char('#'));
    const std::string typed = w.doc->text();
    SearchState s = change_all("k", "key\n");
    vx::search::replace_loop(w.win.get(), s);
    const std::string changed = w.doc->text();
    ASSERT_NE(changed.find("key\r\n=2099;\r\n"), std::string::npos);
    EXPECT_EQ(w.ed->history().count(), 2u);
    ASSERT_TRUE(w.ed->undo());
    EXPECT_EQ(w.doc->text(), typed);
    EXPECT_EQ(w.doc->line_count(), 2100u);
    EXPECT_TRUE(w.whole());
    ASSERT_TRUE(w.ed->redo());
    EXPECT_EQ(w.doc->text(), changed);
    EXPECT_EQ(w.doc->line_count(), 4200u);
    ASSERT_TRUE(w.ed->undo());
    ASSERT_TRUE(w.ed->undo());
    EXPECT_EQ(w.doc->text(), text);
}

// Confirmed replacements stay one undo step each.
TEST(EditorSearchWindow, EachConfirmedReplacementIsOneUndoStep) {
    struct Yes final : vx::search::ReplaceConfirmer {
        vx::search::ConfirmAnswer confirm() override { return vx::search::ConfirmAnswer::Yes; }
    } yes;
    Window w("a1 a2 a3\n", LineEndKind::Lf, 100);
    SearchState s = change_all("a", "bb");
    s.confirm = true;
    vx::search::replace_loop(w.win.get(), s, yes);
    EXPECT_EQ(w.doc->text(), "bb1 bb2 bb3\n");
    ASSERT_TRUE(w.ed->undo());
    EXPECT_EQ(w.doc->text(), "bb1 bb2 a3\n");
    ASSERT_TRUE(w.ed->undo());
    EXPECT_EQ(w.doc->text(), "bb1 a2 a3\n");
}

TEST(EditorSearchWindow, FindSelectsTheMatchAndTheCaretFollows) {
    Window w("zero\nthe one\ntwo one\n", LineEndKind::Lf, 10);
    SearchState s;
    ASSERT_TRUE(vx::search::find_from_dialog(w.win.get(), s, "one", false));
    EXPECT_EQ(w.view->current_line_number(), 2u);
    EXPECT_EQ(w.view->column(), 8);
    auto sel = w.win->selection();
    ASSERT_TRUE(sel);
    EXPECT_EQ(std::string(sel->start.block->memory + sel->start.offset, 3), "one");
    ASSERT_TRUE(vx::search::repeat_last_find(w.win.get(), s));
    EXPECT_EQ(w.view->current_line_number(), 3u);
    EXPECT_EQ(w.view->column(), 8);
    s.backwards = true;
    ASSERT_TRUE(vx::search::repeat_last_find(w.win.get(), s));
    EXPECT_EQ(w.view->current_line_number(), 3u);
    EXPECT_EQ(w.view->column(), 5); // at the start of the match
    ASSERT_TRUE(vx::search::repeat_last_find(w.win.get(), s));
    EXPECT_EQ(w.view->current_line_number(), 2u);
    EXPECT_EQ(w.view->column(), 5);
    EXPECT_TRUE(w.whole());
}

// Repeating a find of an empty match steps one byte on, but never into a CR LF.
TEST(EditorSearchWindow, RepeatedEmptyMatchesStepOverAWholeLineEnd) {
    Window w("ab\r\ncd\r\n", LineEndKind::CrLf, 64);
    SearchState s;
    s.regular = true;
    ASSERT_TRUE(vx::search::find_from_dialog(w.win.get(), s, "x*", false));
    const std::pair<std::uint32_t, int> want[] = {{1, 2}, {1, 3}, {2, 1}, {2, 2}};
    for (auto [line, column] : want) {
        ASSERT_TRUE(vx::search::repeat_last_find(w.win.get(), s));
        EXPECT_EQ(w.view->current_line_number(), line);
        EXPECT_EQ(w.view->column(), column) << "line " << line;
    }
    // Backward the same (the document's very start is an empty stretch: nothing more there).
    s.backwards = true;
    const std::pair<std::uint32_t, int> back[] = {{2, 1}, {1, 3}, {1, 2}};
    for (auto [line, column] : back) {
        ASSERT_TRUE(vx::search::repeat_last_find(w.win.get(), s));
        EXPECT_EQ(w.view->current_line_number(), line);
        EXPECT_EQ(w.view->column(), column) << "back, line " << line;
    }
    EXPECT_FALSE(vx::search::repeat_last_find(w.win.get(), s));
    EXPECT_TRUE(w.whole());
}

TEST(EditorSearchWindow, BraceMatchingAcrossBlocks) {
    Window w("int f() {\n  if (x) {\n    y();\n  }\n}\n", LineEndKind::Lf, 12);
    w.ed->go_to(1, 9); // on "{"
    ASSERT_TRUE(vx::search::match_brace(w.win.get()));
    EXPECT_EQ(w.view->current_line_number(), 5u);
    EXPECT_EQ(w.view->column(), 2);                    // right after the partner
    ASSERT_TRUE(vx::search::match_brace(w.win.get())); // just after "}": back to the opener
    EXPECT_EQ(w.view->current_line_number(), 1u);
    EXPECT_EQ(w.view->column(), 9);
}

TEST(EditorSearchWindow, ReadOnlyDocumentIsNotChanged) {
    Window w("abc\n");
    w.doc->set_read_only(true);
    SearchState s = change_all("b", "x");
    vx::search::replace_loop(w.win.get(), s);
    EXPECT_EQ(w.doc->text(), "abc\n");
    EXPECT_EQ(w.host.beeps, 1);
}

} // namespace
