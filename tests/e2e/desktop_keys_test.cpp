// The desktop keys in a fresh configuration, pressed in a real window: Ctrl+S saves, the
// built-in F2 still saves, Ctrl+N / Ctrl+Tab / Ctrl+W work the windows, Ctrl+plus keeps a
// larger font in SCREENSIZE, Ctrl+Q exits; undo back to the saved text clears the "*".
#include "tests/e2e/frame_editor_process.h"
#include "tests/e2e/xvfb_display.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {
using namespace vx::e2e;

struct Desktop {
    XvfbDisplay x;
    EditorHome home;

    bool press(const std::string& key) const { return x.answer_window("^Vorelix", key); }
    std::string title() const {
        std::string out;
        x.xdotool({"search", "--onlyvisible", "--name", "^Vorelix", "getwindowname"}, &out);
        return out;
    }
    bool title_has(const std::string& part) const {
        return eventually([&] { return title().find(part) != std::string::npos; });
    }
};

TEST(DesktopKeys, EachDesktopKeyRunsItsCommandAndTheBuiltInKeysStillDoTheirs) {
    Desktop d;
    if (!d.x.available()) GTEST_SKIP() << "no Xvfb";
    const std::string file = d.home.work + "/a.txt";
    write_file(file, "hello\n");
    EditorProcess editor(d.home, {file}, {}, d.x.environment());
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    ASSERT_TRUE(d.x.wait_for_window("^Vorelix"));

    ASSERT_TRUE(d.press("ctrl+End"));
    ASSERT_TRUE(d.press("x"));
    ASSERT_TRUE(d.press("ctrl+s"));
    EXPECT_TRUE(eventually([&] { return read_file(file) == "hellox\n"; })) << read_file(file);
    ASSERT_TRUE(d.press("y"));
    ASSERT_TRUE(d.press("F2"));
    EXPECT_TRUE(eventually([&] { return read_file(file) == "helloxy\n"; })) << read_file(file);

    // Undo back to the saved text takes the "*" off the title; redo puts it back.
    ASSERT_TRUE(d.press("z"));
    EXPECT_TRUE(d.title_has("a.txt*]")) << d.title();
    ASSERT_TRUE(d.press("ctrl+z"));
    EXPECT_TRUE(d.title_has("a.txt]")) << d.title();
    ASSERT_TRUE(d.press("ctrl+y"));
    EXPECT_TRUE(d.title_has("a.txt*]")) << d.title();
    ASSERT_TRUE(d.press("ctrl+z"));
    EXPECT_TRUE(d.title_has("a.txt]")) << d.title();

    ASSERT_TRUE(d.press("ctrl+equal"));
    EXPECT_TRUE(eventually([&] {
        return read_file(d.home.ini()).find("SCREENSIZE=11\n") != std::string::npos;
    })) << read_file(d.home.ini());
    ASSERT_TRUE(d.press("ctrl+0"));
    EXPECT_TRUE(eventually(
        [&] { return read_file(d.home.ini()).find("SCREENSIZE=10\n") != std::string::npos; }));

    ASSERT_TRUE(d.press("ctrl+n"));
    EXPECT_TRUE(d.title_has("[UNTITLED]")) << d.title();
    ASSERT_TRUE(d.press("ctrl+Tab"));
    EXPECT_TRUE(d.title_has("a.txt]")) << d.title();
    ASSERT_TRUE(d.press("ctrl+Prior"));
    EXPECT_TRUE(d.title_has("[UNTITLED]")) << d.title();
    ASSERT_TRUE(d.press("ctrl+w")); // an untouched new window closes without a question
    EXPECT_TRUE(d.title_has("a.txt]")) << d.title();

    ASSERT_TRUE(d.press("ctrl+q"));
    EXPECT_EQ(editor.wait_exit(), 0) << editor.output();
}

} // namespace
