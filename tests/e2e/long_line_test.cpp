// A file of one line of megabytes (minified JSON) in the real editor: columns past 65,535
// through vormacro and a script, typing at the line's end and in its middle, the bytes on
// disk after each save.
#include "tests/e2e/macro_client.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {
using namespace vx::e2e;

// One line of JSON records as a minifier writes them, about `bytes` long, with its LF.
std::string minified(std::size_t bytes) {
    std::string s = "[";
    for (int i = 0; s.size() < bytes; ++i)
        s += "{\"id\":" + std::to_string(i) + ",\"ok\":true},";
    s.back() = ']';
    return s + "\n";
}

TEST(LongLineEditor, AFiveMegabyteLineIsEditedAtItsEndAndMiddleAndSavedExactly) {
    EditorHome home;
    EditorProcess editor(home, {});
    ASSERT_TRUE(editor.wait_ready()) << editor.output();
    const std::string text = minified(5u << 20);
    const std::string path = home.work + "/data.json";
    ASSERT_TRUE(write_file(path, text));
    auto q = [&](const std::vector<std::string>& args) { return ask(home, args); };
    ASSERT_NE(q({"EDFILEOPEN", path}), 0);
    q({"EDEDITENDOFLINE"});
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), static_cast<long>(text.size())); // whole, not 16 bits
    q({"EDEDITINSERTSTRING", ",{}"});
    std::string want = text.substr(0, text.size() - 1) + ",{}\n";
    q({"EDFILESAVE"});
    EXPECT_TRUE(read_file(path) == want);
    // A column far past 65,535, sent whole by vormacro.
    q({"EDEDITGOTOCOLUMN", "3000001"});
    EXPECT_EQ(q({"EDGETCOLUMNNUMBER"}), 3000001);
    EXPECT_EQ(q({"EDGETCHAR"}), static_cast<unsigned char>(want[3000000]));
    q({"EDEDITINSERTSTRING", "X"});
    want.insert(3000000, "X");
    q({"EDFILESAVE"});
    EXPECT_TRUE(read_file(path) == want);
    EXPECT_EQ(q({"EDGETLINENUMBER"}), 1);
    editor.signal(SIGKILL);
}

TEST(LongLineEditor, AScriptGoesToAColumnPast65535) {
    EditorHome home;
    const std::string text = minified(300000);
    const std::string path = home.work + "/data.json";
    ASSERT_TRUE(write_file(path, text));
    ASSERT_TRUE(write_file(home.work + "/edit.mac", "wFileOpen(\"" + path +
                                                        "\")\r\n"
                                                        "vOrGoToCol(200001)\r\n"
                                                        "vOrInsString('@')\r\n"
                                                        "wFileSave()\r\n"
                                                        "wFileExit()\r\n"));
    EditorProcess editor(home, {"-M", "edit.mac"});
    EXPECT_EQ(editor.wait_exit(), 0) << editor.output();
    std::string want = text;
    want.insert(200000, "@");
    EXPECT_TRUE(read_file(path) == want);
}

} // namespace
