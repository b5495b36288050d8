// Lines of megabytes (minified scripts, JSON, logs): loaded, edited and saved exactly.
#include "editor/core/document_save.h"
#include "editor/core/document_window.h"
#include "editor/core/editing.h"
#include "platform/host/fake_host.h"
#include "tests/editor/core/file_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace vx::core;
using namespace vx::test;

// The window list is declared last, so it is destroyed before the host and the directory name that
// were set up ahead of it.
class LongLine : public ::testing::Test {
  protected:
    vx::FakeHost host;
    std::string dir = make_temp_dir("vx_long_line");
    WindowList windows;

    std::string file(const std::string& name, const std::string& bytes) {
        std::string p = dir + "/" + name;
        write_bytes(p, bytes);
        return p;
    }
};

// The longest line a file may have loads, takes every kind of edit, and saves exactly; its
// columns past 65,535 survive undo and redo, and the store stays whole after each step.
TEST_F(LongLine, TheLongestLoadsEditsAndSavesExactly) {
    // The 16 bytes left free hold what the steps below add. Two inserts and two removals cancel
    // out, the replacement adds 5 bytes and joining the last line adds 4, so the line ends up 9
    // bytes longer than it began.
    std::string line(kMaxLineLength - 16, ' ');
    // The letters run a to z, then A to Z, and repeat after 52 bytes: byte 0 is a, byte 26 is A.
    // Text shifted by less than that shows up in the comparisons.
    for (std::size_t i = 0; i < line.size(); ++i)
        line[i] = static_cast<char>('a' + i % 26 + (i / 26 % 2) * ('A' - 'a'));
    const std::string in = "first\n" + line + "\nlast\n";
    DocumentWindow* w = windows.open(file("long.txt", in));
    ASSERT_NE(w, nullptr);
    EditOptions options;
    Editor ed(w->view(), options);
    auto consistent = [&](const char* what) {
        std::string why;
        EXPECT_TRUE(w->view().check(&why)) << what << ": " << why;
    };
    consistent("loaded");
    std::string want = in;
    const std::size_t l2 = 6; // the long line's first byte in the text
    // Each step makes one edit through the editor and the same edit on want. Columns count from 1
    // and string offsets from 0, so column 8,000,001 is offset l2 + 8,000,000.
    struct Step {
        const char* what;
        std::function<bool()> edit;
        std::function<void()> model;
    } steps[] = {
        {"type in the middle",
         [&] {
             ed.go_to(2, 8'000'001);
             return ed.insert_char('M');
         },
         [&] { want.insert(l2 + 8'000'000, "M"); }},
        {"type at the end",
         [&] {
             ed.go_to(2, static_cast<std::uint32_t>(line.size() + 2));
             return ed.insert_char('E');
         },
         [&] { want.insert(l2 + line.size() + 1, "E"); }},
        {"delete",
         [&] {
             ed.go_to(2, 70'001);
             return ed.delete_char();
         },
         [&] { want.erase(l2 + 70'000, 1); }},
        {"backspace",
         [&] {
             // Backspace takes the byte before the cursor: column 100,000 is offset 99,999, so the
             // byte at 99,998 goes.
             ed.go_to(2, 100'000);
             return ed.backspace();
         },
         [&] { want.erase(l2 + 99'998, 1); }},
        {"a replacement past column 65,535",
         [&] {
             Editor::LinePos p = ed.locate(2, 200'001);
             return ed.replace_range({p.block, p.offset}, 3, "REPLACED").has_value();
         },
         [&] { want.replace(l2 + 200'000, 3, "REPLACED"); }},
        {"break the line",
         [&] {
             ed.go_to(2, 5'000'001);
             return ed.new_line();
         },
         [&] { want.insert(l2 + 5'000'000, "\n"); }},
        {"join it again",
         [&] {
             ed.go_to(3, 1);
             return ed.backspace();
         },
         [&] { want.erase(l2 + 5'000'000, 1); }},
        {"join the next line to it",
         [&] {
             ed.go_to(4, 1);
             return ed.backspace();
         },
         [&] { want.erase(want.size() - 6, 1); }},
    };
    // Hashes stand in for full copies of a text of megabytes. Entry 0 is the loaded text and entry
    // k the text after k steps.
    std::vector<std::size_t> states{std::hash<std::string>{}(in)};
    for (auto& st : steps) {
        ASSERT_TRUE(st.edit()) << st.what;
        st.model();
        consistent(st.what);
        // Compared as a bool, since ASSERT_EQ would print both texts when they differ.
        ASSERT_TRUE(w->document().text() == want) << st.what;
        states.push_back(std::hash<std::string>{}(want));
    }
    // Undone step by step: each state comes back; the replacement's columns are whole.
    for (std::size_t k = states.size() - 1; k > 0; --k) {
        ASSERT_TRUE(ed.undo()) << steps[k - 1].what;
        consistent(steps[k - 1].what);
        EXPECT_EQ(std::hash<std::string>{}(w->document().text()), states[k - 1])
            << "undo " << steps[k - 1].what;
        // Step 4 is the replacement; undoing it must put the cursor back at a column that does not
        // fit in 16 bits.
        if (k - 1 == 4) {
            EXPECT_EQ(w->view().current_line_number(), 2u);
            EXPECT_EQ(w->view().column(), 200'001);
        }
    }
    const std::string saved = dir + "/saved.txt";
    ASSERT_EQ(write_document(w->document(), saved, windows.options()).status, WriteStatus::Ok);
    EXPECT_TRUE(read_bytes(saved) == in);
    // redo returns false when nothing is left to redo, which ends the loop at the text held in
    // want.
    while (ed.redo()) {
    }
    consistent("redone");
    ASSERT_EQ(write_document(w->document(), saved, windows.options()).status, WriteStatus::Ok);
    EXPECT_TRUE(read_bytes(saved) == want);
    windows.destroy(*w);
}

} // namespace
