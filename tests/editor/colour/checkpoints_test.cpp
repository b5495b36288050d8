// Comment states across lines and blocks: a comment longer than any look-back, a repaint that
// starts in the middle of a comment, edits that move comment boundaries, and the refresh
// request that typing raises.
#include "editor/colour/state_map.h"
#include "editor/colour/window_colours.h"
#include "editor/core/colour_request.h"
#include "tests/editor/colour/colour_test_util.h"
#include "tests/editor/core/edit_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sys/stat.h>

namespace vx::colour {
namespace {

using namespace testing;
using core::testing::EditWindow;

// A data directory holding a map and a C-like syntax, for windows titled "*.c".
class Checkpoints : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/vx-colour-XXXXXX";
        dir_ = ::mkdtemp(tmpl);
        std::ofstream(dir_ + "/VOVIZORA.INI") << "[EXTENSIONS]\nc=T\n";
        std::ofstream(dir_ + "/T.INI") << syntax_text(
            "CMTSTART1=/*\nCMTEND1=*/\nCMTSTART2=//\nCMTEND2=\nESCAPE=\\\n", "int=\n");
        cache_ = std::make_unique<SchemeCache>(std::vector<std::string>{dir_});
    }
    void TearDown() override {
        core::set_colour_trigger(nullptr);
        core::clear_colour_refresh_request();
        std::system(("rm -rf '" + dir_ + "'").c_str());
    }
    // The picture of line n (from 1) as a paint that starts at that line sees it.
    static std::string line_picture(EditWindow& w, WindowColours& c, std::uint32_t n) {
        EXPECT_TRUE(c.begin_paint("/src/a.c", *w.doc));
        w.at(n, 1);
        const core::LineRecord& r = *w.view->current_line();
        std::vector<Span> spans;
        c.spans(r, n, spans);
        return picture(r.visible(w.doc->line_end()), spans);
    }
    std::string dir_;
    std::unique_ptr<SchemeCache> cache_;
};

// A licence header of 1,500 lines in small blocks, then code.
std::string long_comment_text() {
    std::string t = "int a; /* licence\n";
    for (int i = 0; i < 1500; ++i)
        t += "   line of the licence\n";
    t += "   end */ int b;\nint c; // x\n";
    return t;
}

TEST_F(Checkpoints, LongCommentIsRightEverywhere) {
    EditWindow w(long_comment_text(), core::LineEndKind::Lf, 4096);
    ASSERT_GT(w.doc->block_count(), 5u);
    WindowColours c(*cache_);
    // A repaint that starts in the middle of the comment (line 1,200) colours it whole.
    EXPECT_EQ(line_picture(w, c, 1200), std::string(22, 'C'));
    EXPECT_EQ(line_picture(w, c, 1502), "CCCCCCCCC.KKK...");
    EXPECT_EQ(line_picture(w, c, 1503), "KKK....DDDD");
    EXPECT_EQ(line_picture(w, c, 1), "KKK....CCCCCCCCCC");
}

TEST_F(Checkpoints, EditsMoveTheState) {
    EditWindow w(long_comment_text(), core::LineEndKind::Lf, 4096);
    WindowColours c(*cache_);
    EXPECT_EQ(line_picture(w, c, 1200), std::string(22, 'C'));
    // Closing the comment on line 2 (typed, in a block far above) ends it there.
    w.at(2, 1);
    w.ed->insert_char('*', false);
    w.ed->insert_char('/', false);
    EXPECT_EQ(line_picture(w, c, 1200), std::string(22, '.'));
    EXPECT_EQ(line_picture(w, c, 1502), "..........KKK...");
    // Undone: inside again.
    w.ed->undo();
    w.ed->undo();
    EXPECT_EQ(line_picture(w, c, 1200), std::string(22, 'C'));
    // Overtyping the "/" of the opening marker ends the comment before it begins.
    w.view->set_insert_mode(false);
    w.at(1, 8);
    w.ed->insert_char('x', false);
    EXPECT_EQ(line_picture(w, c, 1200), std::string(22, '.'));
}

TEST_F(Checkpoints, RowsOfOnePaintCarryTheirState) {
    EditWindow w("/* a\r\nb\r\nc */ int\r\n", core::LineEndKind::CrLf);
    WindowColours c(*cache_);
    ASSERT_TRUE(c.begin_paint("/src/a.c", *w.doc));
    std::vector<std::string> got;
    std::uint32_t n = 1;
    for (core::LineRecord* r = w.view->top_line(); r; r = r->next, ++n) {
        std::vector<Span> spans;
        c.spans(*r, n, spans);
        got.push_back(picture(r->visible(w.doc->line_end()), spans));
    }
    EXPECT_EQ(got, (std::vector<std::string>{"CCCC", "C", "CCCC.KKK"}));
}

TEST_F(Checkpoints, TypingMarkerBytesRequestsARefresh) {
    install_colour_trigger();
    EditWindow w("int a;\n");
    WindowColours c(*cache_);
    ASSERT_TRUE(c.begin_paint("/src/a.c", *w.doc));
    struct Step {
        char typed;
        bool requested;
    };
    for (Step s : {Step{'x', false}, Step{'*', true}, Step{'"', true}, Step{'\\', true},
                   Step{'/', true}, Step{'q', false}}) {
        core::clear_colour_refresh_request();
        w.at(1, 1);
        w.ed->insert_char(static_cast<unsigned char>(s.typed), false);
        EXPECT_EQ(core::colour_refresh_requested(), s.requested) << "typed " << s.typed;
        // Deleting it again asks the same.
        core::clear_colour_refresh_request();
        w.at(1, 1);
        w.ed->delete_char();
        EXPECT_EQ(core::colour_refresh_requested(), s.requested) << "deleted " << s.typed;
    }
    // A window that is not coloured asks nothing.
    WindowColours plain(*cache_);
    EditWindow other("x\n");
    ASSERT_FALSE(plain.begin_paint("/src/a.txt", *other.doc));
    core::clear_colour_refresh_request();
    other.ed->insert_char('*', false);
    EXPECT_FALSE(core::colour_refresh_requested());
}

// Searching for marker bytes gives the effect reading every line gives: random texts made of
// pieces that matter (markers, quotes, escapes, line ends, letters of case-blind markers).
TEST(StateMap, SearchAgreesWithReadingEveryLine) {
    const ColourScheme schemes[] = {
        ColourScheme::from_text("T", syntax_text("CMTSTART1=/*\nCMTEND1=*/\nCMTSTART2=//\n"
                                                 "ESCAPE=\\\n",
                                                 "x=\n")),
        ColourScheme::from_text(
            "T", syntax_text("CMTSTART1=\"\"\"\nCMTEND1=\"\"\"\nCMTSTART2=#\n", "x=\n")),
        ColourScheme::from_text("T", syntax_text("CASE=0\nCMTSTART1=^rem\nCMTEND1=^end\n"
                                                 "CMTSTART2=<!--\nCMTEND2=-->\n",
                                                 "x=\n")),
    };
    const char* pieces[] = {"/*",  "*/",  "//",  "\"",   "'",   "\\", "#",  "\"\"\"",
                            "REM", "rem", "End", "<!--", "-->", "\n", "\n", "\r\n",
                            "\r",  "a",   " ",   "*",    "/",   "-"};
    std::mt19937 rng(2024);
    for (const ColourScheme& s : schemes) {
        // Found by the default bytes, and by others a sample makes rarer.
        for (const char* sample : {"", "//////\"\"\"\"<<<!!!rrrREM"}) {
            const MarkerFinder finder(s, sample);
            for (int round = 0; round < 400; ++round) {
                std::string text;
                const int n = static_cast<int>(rng() % 60);
                for (int i = 0; i < n; ++i)
                    text += pieces[rng() % std::size(pieces)];
                for (core::LineEndKind kind : {core::LineEndKind::Lf, core::LineEndKind::CrLf}) {
                    const core::LineEnd le = core::line_end_of(kind);
                    const StateMap m = finder.map_of(text, le);
                    for (int i = 0; i < 3; ++i) {
                        if (!(finder.reachable() & (1u << i))) continue;
                        const CommentState in = CommentState::from_index(i);
                        ASSERT_EQ(m.apply(in).index(), text_state(s, text, le, in).index())
                            << "from state " << i << " in: " << ::testing::PrintToString(text);
                    }
                }
            }
        }
    }
}

// Below a comment that ends, the state is settled without reading the blocks above it; a
// document without block comments is read once and then only its changed blocks.
TEST(CommentCheckpoints, ReadsOnlyWhatTheStateDependsOn) {
    const ColourScheme s = ColourScheme::from_text(
        "T", syntax_text("CMTSTART1=/*\nCMTEND1=*/\nCMTSTART2=//\n", "int=\n"));
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += i % 50 == 0 ? "/* note */ int x; // more\n" : "int x = a / b; // c\n";
    EditWindow w(text, core::LineEndKind::Lf, 4096);
    ASSERT_GT(w.doc->block_count(), 50u);
    w.at(19999, 1);
    CommentCheckpoints cp;
    const core::LineRecord* r = w.view->current_line();
    EXPECT_FALSE(cp.state_at(s, *w.doc, r->block, r->offset).inside);
    EXPECT_LE(cp.blocks_read(), 1u);

    std::string lines;
    for (int i = 0; i < 20000; ++i)
        lines += "int x = a / b; // c\n";
    EditWindow none(lines, core::LineEndKind::Lf, 4096);
    none.at(19999, 1);
    CommentCheckpoints cq;
    const core::LineRecord* q = none.view->current_line();
    EXPECT_FALSE(cq.state_at(s, *none.doc, q->block, q->offset).inside);
    const std::uint64_t first = cq.blocks_read();
    EXPECT_GE(first + 1, none.doc->block_count());
    // Typing at the end reads nothing above again.
    for (char c : std::string("x = \"/*\"; // */"))
        none.ed->insert_char(static_cast<unsigned char>(c), false);
    q = none.view->current_line();
    EXPECT_FALSE(cq.state_at(s, *none.doc, q->block, q->offset).inside);
    EXPECT_EQ(cq.blocks_read(), first);
    none.at(2, 1);
    none.ed->insert_char('/', false);
    none.ed->insert_char('*', false);
    none.at(19999, 1);
    q = none.view->current_line();
    EXPECT_TRUE(cq.state_at(s, *none.doc, q->block, q->offset).inside);
    EXPECT_LE(cq.blocks_read(), first + 2); // only the edited block again
}

} // namespace
} // namespace vx::colour
