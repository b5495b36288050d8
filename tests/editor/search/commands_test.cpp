// Find, Repeat Last Find, Replace, the histories and the requests, against a fake window.
#include "editor/app/settings.h"
#include "editor/search/find_commands.h"
#include "editor/search/requests.h"
#include "fake_window.h"
#include "platform/host/fake_host.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using namespace vx::search;
using vx::BoxResult;
using vx::FakeHost;
using vx::search::testing::FakeWindow;

// Slots after the given items stay empty. There must be no more items than the 12 slots of a
// history.
History list_of(std::initializer_list<const char*> items) {
    History h;
    std::size_t k = 0;
    for (const char* s : items)
        h[k++] = s;
    return h;
}

// An entry is looked up without regard to letter case. One found further down moves to the front
// in its new spelling, and those before it shift back by one, so no text appears twice.
TEST(SearchHistory, MovesFoundEntriesToTheFrontAndDropsTheOldest) {
    History h = list_of({"one", "two", "three", "four"});
    add_to_history(h, "three");
    EXPECT_EQ(h, list_of({"three", "one", "two", "four"}));
    add_to_history(h, "THREE"); // already first, in other letter case: unchanged
    EXPECT_EQ(h, list_of({"three", "one", "two", "four"}));
    add_to_history(h, "Two"); // found further down: the new spelling goes in front
    EXPECT_EQ(h, list_of({"Two", "three", "one", "four"}));
    History full;
    for (int i = 1; i <= 12; ++i)
        add_to_history(full, "t" + std::to_string(i));
    // The twelve additions leave t12 in front and t1 in the last slot, so one more pushes out t1.
    add_to_history(full, "t13");
    EXPECT_EQ(full.front(), "t13");
    EXPECT_EQ(full.back(), "t2"); // t1 went
    // An empty first slot is filled in place: "x" stays second instead of moving to third.
    History empty_front = list_of({"", "x"});
    add_to_history(empty_front, "y");
    EXPECT_EQ(empty_front, list_of({"y", "x"}));
}

TEST(SearchHistory, ComboEntriesSkipEmptySlots) {
    History h = list_of({"old", "", "b", "", "c"});
    // The current text overwrites the first slot, so "old" is lost rather than moved down. To keep
    // an entry, add_to_history has to be used.
    EXPECT_EQ(combo_entries("cur", h), (std::vector<std::string>{"cur", "b", "c"}));
    EXPECT_EQ(h[0], "cur");
    EXPECT_EQ(combo_entries("", h), (std::vector<std::string>{"b", "c"}));
}

TEST(SearchHistory, TravelsWithTheSettings) {
    vx::Settings in;
    in.match_case = false;
    in.backwards = true;
    in.find = std::string(200, 'f'); // longer than a find text can be
    in.search_history[0] = "f";
    in.search_history[11] = "oldest";
    in.replace_history[3] = "r4";
    SearchState s;
    take_from_settings(s, in);
    EXPECT_FALSE(s.match_case);
    EXPECT_TRUE(s.backwards);
    // A stored text may be longer than the search accepts, so it is cut on the way in and not
    // refused.
    EXPECT_EQ(s.find.size(), kMaxFindText);
    EXPECT_EQ(s.search_history[11], "oldest");
    add_to_history(s.search_history, "new");
    vx::Settings out;
    give_to_settings(s, out);
    EXPECT_EQ(out.search_history[0], "new");
    EXPECT_EQ(out.search_history[1], "f");
    EXPECT_EQ(out.replace_history[3], "r4");
    EXPECT_FALSE(out.match_case);
}

// A selection that cannot serve as find text makes the call return false and leaves the previous
// find text alone, so the caller can go on with that one.
TEST(FindCommands, SelectionBecomesTheFindTextOnlyWithinALine) {
    FakeWindow w("a foo b\nsecond line\n");
    SearchState s;
    s.find = "keep";
    w.selected = {{2, 5}};
    EXPECT_TRUE(take_selection_as_find_text(w, s));
    EXPECT_EQ(s.find, "foo");
    EXPECT_EQ(s.search_history[0], "foo");
    s.find = "keep";
    w.selected = {{2, 10}}; // spans the line end
    EXPECT_FALSE(take_selection_as_find_text(w, s));
    EXPECT_EQ(s.find, "keep");
    // The block limit of 1000 keeps the long line in one block, so length alone decides: 158 bytes
    // are accepted and 159 are not.
    FakeWindow wide(std::string(200, 'x') + "\n", vx::core::LineEndKind::Lf, 1000);
    wide.selected = {{0, 159}}; // too long for the find text
    EXPECT_FALSE(take_selection_as_find_text(wide, s));
    wide.selected = {{0, 158}};
    EXPECT_TRUE(take_selection_as_find_text(wide, s));
}

// The caret at 5 is past the start of the first "foo", so the forward search finds 12 to 15.
// Searching back from 15 finds the same match again and puts the caret at 12, from where the
// repeat reaches the one at 4.
TEST(FindCommands, ForwardFindEndsAtTheMatchsEndBackwardAtItsStart) {
    FakeHost host;
    FakeWindow w("one foo two foo\n");
    SearchState s;
    w.caret_at = 5;
    EXPECT_TRUE(find_from_dialog(&w, s, "foo", false));
    EXPECT_EQ(w.selected, (std::pair<std::size_t, std::size_t>{12, 15}));
    EXPECT_EQ(w.caret_at, 15u);
    EXPECT_TRUE(find_from_dialog(&w, s, "foo", true));
    EXPECT_EQ(w.selected, (std::pair<std::size_t, std::size_t>{12, 15}));
    EXPECT_EQ(w.caret_at, 12u);
    EXPECT_TRUE(s.backwards);
    EXPECT_TRUE(repeat_last_find(&w, s));
    EXPECT_EQ(w.caret_at, 4u);
    EXPECT_EQ(s.search_history[0], "foo");
    EXPECT_TRUE(host.boxes.empty());
}

// The two commands differ on failure: a search from the dialog keeps the old selection, while
// Repeat Last Find has removed it before it reports.
TEST(FindCommands, NotFoundSaysSoAndLeavesTheCaret) {
    FakeHost host;
    FakeWindow w("abc\n");
    SearchState s;
    w.caret_at = 1;
    w.selected = {{1, 2}};
    EXPECT_FALSE(find_from_dialog(&w, s, "zz", false));
    EXPECT_EQ(w.caret_at, 1u);
    EXPECT_TRUE(w.selected);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "'zz' not found.");
    EXPECT_EQ(host.boxes[0].caption, "Find");
    EXPECT_EQ(host.boxes[0].style, vx::box::IconInformation);
    EXPECT_EQ(s.search_history[0], "zz"); // entered even when not found
    EXPECT_FALSE(repeat_last_find(&w, s));
    EXPECT_FALSE(w.selected); // Repeat Last Find removed it
    EXPECT_EQ(host.boxes.back().caption, "Repeat Last Find");
    // An empty text returns false without a message and does not replace the stored find text, so
    // a later repeat still has "zz".
    EXPECT_FALSE(find_from_dialog(&w, s, "", false)); // closes without searching
    EXPECT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(s.find, "zz");
}

// A pattern that cannot be compiled is reported first, and the search then ends like any other
// that found nothing.
TEST(FindCommands, BadPatternShowsBothMessages) {
    FakeHost host;
    FakeWindow w("abc\n");
    SearchState s;
    EXPECT_FALSE(find_from_dialog(&w, s, "a**", false));
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "Cannot make regular expression template.");
    EXPECT_EQ(host.boxes[1].text, "'a**' not found.");
}

// An empty match leaves the caret where the next search begins, so a repeat must step past it or
// it would find the same place forever. "^" gives 0, 3 and 6; "$" backwards from 9 gives 8, 5 and
// 2. The bound of 10 ends the loop if the search stops advancing.
TEST(FindCommands, RepeatedEmptyMatchesMoveOn) {
    FakeHost host;
    FakeWindow w("ab\ncd\nef\n");
    SearchState s;
    s.find = "^";
    std::vector<std::size_t> seen;
    while (repeat_last_find(&w, s) && seen.size() < 10)
        seen.push_back(w.caret_at);
    EXPECT_EQ(seen, (std::vector<std::size_t>{0, 3, 6})); // the text ends with line 3
    s.find = "$";
    s.backwards = true;
    w.caret_at = 9;
    seen.clear();
    while (repeat_last_find(&w, s) && seen.size() < 10)
        seen.push_back(w.caret_at);
    EXPECT_EQ(seen, (std::vector<std::size_t>{8, 5, 2}));
}

// Hands out the queued answers in order and then Cancel, so a loop that asks more often than
// expected still ends. asked shows how often it did.
class ScriptedConfirmer final : public ReplaceConfirmer {
  public:
    std::deque<ConfirmAnswer> answers;
    int asked = 0;
    ConfirmAnswer confirm() override {
        ++asked;
        if (answers.empty()) return ConfirmAnswer::Cancel;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
};

// Direction and letter case keep their defaults, so a test that depends on another setting must
// change it afterwards.
SearchState replace_state(const char* find, const char* with, bool confirm, bool all) {
    SearchState s;
    s.find = find;
    s.replace = with;
    s.confirm = confirm;
    s.change_all = all;
    return s;
}

// No skips the match at 0, Yes turns the "x" at 3 into "yy", and Cancel stops at the next match.
// That one has moved from 6 to 7 by the longer text, so the caret ends at 8. The skipped and the
// cancelled match add no undo step.
TEST(ReplaceLoop, ConfirmAnswersSkipReplaceAndStop) {
    FakeHost host;
    FakeWindow w("x1 x2 x3 x4\n");
    ScriptedConfirmer c;
    c.answers = {ConfirmAnswer::No, ConfirmAnswer::Yes, ConfirmAnswer::Cancel};
    SearchState s = replace_state("x", "yy", true, true);
    s.backwards = true;
    replace_loop(&w, s, c);
    EXPECT_EQ(w.text(), "x1 yy2 x3 x4\n");
    EXPECT_EQ(c.asked, 3);
    EXPECT_FALSE(s.backwards); // change all clears it, and it stays cleared
    EXPECT_FALSE(w.selected);
    EXPECT_EQ(w.caret_at, 8u); // the end of the last match shown, which was not replaced
    EXPECT_EQ(w.undo_steps.size(), 1u);
}

// The replacement contains the find text, so the search must go on after the inserted text;
// otherwise the loop would never end. Four matches grow by one byte each, which puts the last end
// at 12.
TEST(ReplaceLoop, ChangeAllPassesOnceThroughTheDocument) {
    FakeHost host;
    FakeWindow w("a b a\naa\n");
    SearchState s = replace_state("a", "aa", false, true);
    replace_loop(&w, s);
    EXPECT_EQ(w.text(), "aa b aa\naaaa\n");
    EXPECT_EQ(w.undo_steps.size(), 4u); // one undoable step per replacement
    EXPECT_EQ(w.caret_at, 12u);         // after the last replacement
    EXPECT_TRUE(host.boxes.empty());
}

// From caret 1 the first "foo" is already passed, so the one at 4 is replaced and the caret lands
// at 5. The backward run from there reaches the "foo" at 0.
TEST(ReplaceLoop, SingleReplacementFromTheCaret) {
    FakeHost host;
    FakeWindow w("foo foo foo\n");
    w.caret_at = 1;
    SearchState s = replace_state("foo", "X", false, false);
    replace_loop(&w, s);
    EXPECT_EQ(w.text(), "foo X foo\n");
    EXPECT_EQ(w.caret_at, 5u);
    s.backwards = true;
    replace_loop(&w, s);
    EXPECT_EQ(w.text(), "X X foo\n");
    EXPECT_EQ(w.caret_at, 0u); // at the start of a backward replacement
}

// Small blocks put line and match positions at block ends, where the loop has to carry on in the
// next block. Cases that need a match to reach over a line end, or depend on the CR, use a limit
// of 64 to keep the text together.
TEST(ReplaceLoop, RegularExpressionsAcrossLineEndsAndEmptyMatches) {
    struct Case {
        const char* text;
        const char* find;
        const char* with;
        const char* want;
        std::size_t block_limit = 4; // small blocks: matches meet block ends
        vx::core::LineEndKind kind = vx::core::LineEndKind::Lf;
    };
    // After "^a" replaces the first letter, the search goes on in mid-line, and the next "a" must
    // not count as a line start. "[^q]*" also matches line ends: "x\ny\n" fits a block of 4 and
    // gives one Z, while "ab\ncd\n" needs two blocks and gives two.
    const Case cases[] = {
        {"ab\ncd\n", "$", ";", "ab;\ncd;\n"},
        {"ab\ncd\n", "^", "> ", "> ab\n> cd\n"},
        {"aaa\naa\n", "^a", "b", "baa\nba\n"}, // only at real line starts after the first
        {"ab\ncd\nef\n", "b\\012c", "B C", "aB Cd\nef\n", 64}, // a match over a line end
        {"one\ntwo\n", "o$", "o\nx", "one\ntwo\nx\n"},         // a replacement with a line end
        {"x\ny\n", "[^q]*", "Z", "Z\n"},    // the document keeps its last line end
        {"ab\ncd\n", "[^q]*", "Z", "ZZ\n"}, // a match ends with its block
        {"ab\r\ncd\r\n", "b.", "#", "a#\r\ncd\r\n", 64, vx::core::LineEndKind::CrLf},
        {"ab\r\ncd\r\n", "b.", "#", "a#\ncd\r\n", 64}, // in LF text a CR is a plain byte
        {"a.b a-b\n", "a.b", "#", "# #\n"},
    };
    for (const auto& c : cases) {
        FakeHost host;
        FakeWindow w(c.text, c.kind, c.block_limit);
        SearchState s = replace_state(c.find, c.with, false, true);
        replace_loop(&w, s);
        EXPECT_EQ(w.text(), c.want) << c.find;
        std::string why;
        // The text can read correctly while the document's own records no longer agree with it, so
        // these are checked after each case as well.
        EXPECT_TRUE(w.document().check(&why)) << c.find << ": " << why;
    }
}

// Cancel must leave the state untouched, so the fields are taken over after the question and not
// before. Ok then stores the find text and enters it in the history.
TEST(ReplaceLoop, EmptyReplacementIsConfirmedFirst) {
    FakeHost host;
    SearchState s;
    ReplaceFields f;
    f.find = "abc";
    host.box_answers = {BoxResult::Cancel};
    EXPECT_FALSE(accept_replace_dialog(s, f));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Please confirm empty replace string.");
    EXPECT_EQ(host.boxes[0].caption, "Confirm Replace");
    EXPECT_EQ(host.boxes[0].style, vx::box::OkCancel | vx::box::IconQuestion);
    EXPECT_TRUE(s.find.empty());
    host.box_answers = {BoxResult::Ok};
    EXPECT_TRUE(accept_replace_dialog(s, f));
    EXPECT_EQ(s.find, "abc");
    EXPECT_EQ(s.search_history[0], "abc");
    f.find.clear();
    EXPECT_FALSE(accept_replace_dialog(s, f)); // an empty find text cancels
}

// The first replacement succeeds and the second fails. What was already changed stays, and the
// loop stops with one message instead of trying the third match.
TEST(ReplaceLoop, FailedReplacementStopsWithOutOfMemory) {
    FakeHost host;
    FakeWindow w("a a a\n");
    w.fail_replacements_after = 1;
    SearchState s = replace_state("a", "b", false, true);
    replace_loop(&w, s);
    EXPECT_EQ(w.text(), "b a a\n");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Out of memory.  Close a document and retry.");
}

// A read-only document is refused with a status line and a beep, not a box. That is why the single
// box counted at the end can only come from the search for "zz".
TEST(ReplaceLoop, ReadOnlyAndNotFound) {
    FakeHost host;
    FakeWindow w("abc\n");
    w.document().set_read_only(true);
    SearchState s = replace_state("a", "b", false, true);
    replace_loop(&w, s);
    EXPECT_EQ(w.text(), "abc\n");
    EXPECT_EQ(host.statuses, (std::vector<std::string>{"Cannot edit a readonly file"}));
    EXPECT_EQ(host.beeps, 1);
    w.document().set_read_only(false);
    s.find = "zz";
    replace_loop(&w, s);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, "Replace");
}

// The selection goes in front of the old entries, and the empty slot between them is not listed.
// Without a window the dialog data is still built, but searching is disabled.
TEST(FindDialog, OpensWithTheSelectionAndTheHistory) {
    FakeWindow w("say hello\n");
    SearchState s;
    s.search_history = list_of({"older", "", "oldest"});
    s.match_case = false;
    w.selected = {{4, 9}};
    FindDialogStart d = start_find_dialog(&w, s);
    EXPECT_EQ(d.text, "hello");
    EXPECT_EQ(d.entries, (std::vector<std::string>{"hello", "older", "oldest"}));
    EXPECT_FALSE(d.match_case);
    EXPECT_TRUE(d.search_enabled);
    SearchState empty;
    EXPECT_FALSE(start_find_dialog(nullptr, empty).search_enabled);
}

// With the caret left at 7, a forward search would pass over the selected "two". Moved to 4, it
// finds that word first.
TEST(ReplaceDialog, OpeningMovesTheCaretToTheSelectionsStart) {
    FakeWindow w("one two\n");
    SearchState s;
    w.selected = {{4, 7}};
    w.caret_at = 7;
    s.replace = "2";
    ReplaceDialogStart d = start_replace_dialog(&w, s);
    EXPECT_EQ(s.find, "two");
    EXPECT_FALSE(w.selected);
    EXPECT_EQ(w.caret_at, 4u);
    EXPECT_EQ(d.find_entries, (std::vector<std::string>{"two"}));
    EXPECT_EQ(d.replace_entries, (std::vector<std::string>{"2"}));
    EXPECT_EQ(s.replace_history[0], "2");
    EXPECT_TRUE(d.ok_enabled);
}

// Counts the requests for a dialog instead of opening one, so a test can tell a request that asks
// the user from one that searches at once.
class NoDialogs final : public SearchDialogs {
  public:
    int find = 0, replace = 0;
    void open_find_dialog() override { ++find; }
    void open_replace_dialog() override { ++replace; }
};

// With letter case respected, "Foo" at 0 is passed over and the match is 4 to 7. A request changes
// the find text and the options but leaves the history empty.
TEST(SearchRequests, FindRequestSetsTextAndOptionsWithoutHistory) {
    FakeHost host;
    FakeWindow w("Foo foo\n");
    SearchState s;
    NoDialogs d;
    FindRequest r{12, "foo"}; // case, forward, silent
    EXPECT_EQ(find_request(&w, s, &r, d), 1);
    EXPECT_EQ(w.selected, (std::pair<std::size_t, std::size_t>{4, 7}));
    EXPECT_TRUE(s.match_case);
    EXPECT_FALSE(s.backwards);
    EXPECT_TRUE(s.search_history[0].empty());
    EXPECT_EQ(find_request(&w, s, &r, d), 0); // nothing further on, silently
    EXPECT_TRUE(host.boxes.empty());
    // Silence holds for one request: the flag must be back on afterwards, or the user's next
    // repeat would fail without a word.
    EXPECT_TRUE(s.report_not_found);
    EXPECT_FALSE(repeat_last_find(&w, s)); // an interactive repeat speaks again
    EXPECT_EQ(host.boxes.size(), 1u);
    FindRequest empty{12, ""};
    EXPECT_EQ(find_request(&w, s, &empty, d), 0);
    EXPECT_EQ(find_request(nullptr, s, &r, d), 0);
    EXPECT_EQ(find_request(&w, s, nullptr, d), 0);
    FindRequest dialog{2, "x"};
    find_request(&w, s, &dialog, d);
    EXPECT_EQ(d.find, 2);
}

// The request's own text is not searched for; "ab" comes from the state. The caret goes to 2 and
// then 5, and the third request finds nothing and stays silent.
TEST(SearchRequests, RepeatRequestUsesTheLastFindText) {
    FakeHost host;
    FakeWindow w("ab ab\n");
    SearchState s;
    s.find = "ab";
    s.backwards = false;
    FindRequest r{0, "ignored"};
    EXPECT_EQ(repeat_request(&w, s, &r), 1);
    EXPECT_EQ(w.caret_at, 2u);
    EXPECT_EQ(repeat_request(&w, s, &r), 1);
    EXPECT_EQ(w.caret_at, 5u);
    EXPECT_EQ(repeat_request(&w, s, &r), 0);
    EXPECT_TRUE(host.boxes.empty());
    FindRequest empty{1, ""};
    EXPECT_EQ(repeat_request(&w, s, &empty), 0);
    EXPECT_EQ(repeat_request(&w, s, nullptr), 0);
    EXPECT_EQ(host.boxes.size(), 1u);
}

// The options go into the state and the replace loop then runs, so change_all is still set
// afterwards. Matching ignores case, which is why "CAT" is replaced too, and the replace history
// stays empty.
TEST(SearchRequests, ChangeRequestRunsTheLoopWithoutADialog) {
    FakeHost host;
    FakeWindow w("cat cat CAT\n");
    SearchState s;
    NoDialogs d;
    ChangeRequest r{8 | 16, "cat", "dog"}; // forward, change all, no confirm, case-blind
    EXPECT_EQ(change_request(&w, s, &r, d), 1);
    EXPECT_EQ(w.text(), "dog dog dog\n");
    EXPECT_FALSE(s.confirm);
    EXPECT_TRUE(s.change_all);
    EXPECT_TRUE(s.replace_history[0].empty());
    // With no replacement text the request returns 0 and leaves the document as it was, while a
    // null request returns 1.
    ChangeRequest half{8, "dog", ""};
    EXPECT_EQ(change_request(&w, s, &half, d), 0);
    EXPECT_EQ(w.text(), "dog dog dog\n");
    EXPECT_EQ(change_request(&w, s, nullptr, d), 1);
    ChangeRequest dialog{2, "a", "b"};
    EXPECT_EQ(change_request(&w, s, &dialog, d), 0);
    EXPECT_EQ(d.replace, 2);
    EXPECT_EQ(change_request(nullptr, s, &r, d), 0);
}

} // namespace
