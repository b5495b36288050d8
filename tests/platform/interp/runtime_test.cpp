// A script run against a fake editor: what the editor receives, what the script gets back,
// errors with their places, stops, memory and the loaders.
#include "platform/interp/script_run.h"

#include "editor/script/function_table.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vx::interp {
namespace {

namespace fs = std::filesystem;

// The argument texts are copied into strings, so a test can check them after the callback has
// returned.
struct Call {
    int function;
    std::vector<std::string> args;
};

// The fake editor: records calls; answers text functions with "T", the rest with 7;
// polls answer "stop" once `stop_after_polls` polls have been made.
struct FakeEditor {
    std::vector<Call> calls;
    int polls = 0;
    // A negative value means no poll is answered with a stop. With 2, the first two polls answer 0
    // and the third and later ones answer 1.
    int stop_after_polls = -1;
};
// The callback finds the fixture's editor through this pointer. SetUp sets it and TearDown clears
// it, so a script may only run between the two.
FakeEditor* g_editor = nullptr;

int32_t fake_callback(intptr_t, uint16_t, uint16_t, uint16_t, int32_t function, VsResultProc result,
                      uint16_t c1, uint16_t c2, uint16_t, uint16_t, const VsText* args) {
    FakeEditor& e = *g_editor;
    // Polls return before anything is recorded, so editor.calls holds only what the script itself
    // asked for and its size can be compared exactly.
    if (function == VS_FN_POLL) {
        ++e.polls;
        const bool stop = e.stop_after_polls >= 0 && e.polls > e.stop_after_polls;
        return result(0, VS_PROTOCOL_1, VS_PROTOCOL_2, c1, c2, VS_RESULT_NUMBER, stop, nullptr, 0);
    }
    Call call{function, {}};
    // Every slot is stored, used or not, so a test can index an argument that was passed as nil or
    // left out.
    for (int k = 0; k < VS_ARGS; ++k)
        call.args.emplace_back(args[k].data, args[k].size);
    e.calls.push_back(call);
    // A refusal carries its message as the text result. The size leaves out the terminating zero,
    // which would otherwise end up in the error text.
    if (function == 86) {
        const char msg[] = "no such function";
        return result(VS_STATUS_UNKNOWN_FUNCTION, VS_PROTOCOL_1, VS_PROTOCOL_2, c1, c2,
                      VS_RESULT_TEXT, 0, msg, sizeof msg - 1);
    }
    if (function == 81 || function == 45)
        return result(0, VS_PROTOCOL_1, VS_PROTOCOL_2, c1, c2, VS_RESULT_TEXT, 0, "T", 1);
    return result(0, VS_PROTOCOL_1, VS_PROTOCOL_2, c1, c2, VS_RESULT_NUMBER, 7, nullptr, 0);
}

class Runtime : public ::testing::Test {
  protected:
    void SetUp() override {
        g_editor = &editor;
        // The process id and the test name keep test programs that run at the same time out of
        // each other's files.
        dir = fs::temp_directory_path() /
              ("vx_script_rt_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        places.dirs = {dir.string()};
    }
    void TearDown() override {
        fs::remove_all(dir);
        g_editor = nullptr;
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    // Each call builds a new ScriptRun, so no script variables carry over, while editor.calls
    // keeps growing over the runs of one test. The outcome is copied into the fixture because r is
    // gone on return. The name "line" is what errors in the text itself begin with, as in
    // "line:1:".
    bool run(const std::string& text, std::size_t cap = ScriptRun::kMemoryCap) {
        ScriptRun r(0, fake_callback, script::table_bytes(), places, cap);
        const bool ok = r.run(text, "line");
        error = r.error();
        stopped = r.stopped();
        peak = r.memory_peak();
        return ok;
    }

    FakeEditor editor;
    fs::path dir;
    ScriptPlaces places;
    std::string error;
    bool stopped = false;
    std::size_t peak = 0;
};

TEST_F(Runtime, ValuesGoOutAsTextsAndResultsComeBack) {
    ASSERT_TRUE(run("wFind(12, 3.0, true)\n"
                    "WCHANGE('a', 2.5, false, nil)\n"
                    "local n = vorinsstring(wgetfilename() .. vorundo())\n"
                    "wstatusmsg(n + 1)\n"))
        << error;
    // Function names match in any case. Both operands of '..' are called before vorinsstring, so
    // the order is wFind, WCHANGE, wgetfilename, vorundo, vorinsstring, wstatusmsg. The whole
    // float 3.0 goes out as "3", the booleans as "1" and "0", and nil as an empty text.
    ASSERT_EQ(editor.calls.size(), 6u);
    EXPECT_EQ(editor.calls[0].function, 46);
    EXPECT_EQ(editor.calls[0].args[0], "12");
    EXPECT_EQ(editor.calls[0].args[1], "3");
    EXPECT_EQ(editor.calls[0].args[2], "1");
    EXPECT_EQ(editor.calls[1].function, 48);
    EXPECT_EQ(editor.calls[1].args[1], "2.5");
    EXPECT_EQ(editor.calls[1].args[2], "0");
    EXPECT_EQ(editor.calls[1].args[3], "");
    EXPECT_EQ(editor.calls[4].args[0], "T7"); // a text result and a number result
    // vorinsstring was answered with the number 7, so n + 1 is 8; a text result could not have
    // been told apart from it by the concatenation above.
    EXPECT_EQ(editor.calls[5].args[0], "8");
}

TEST_F(Runtime, ErrorsNameFileAndLine) {
    write("lines.mac", "vOrInsString('a')\n\n; comment\nvOrInsStrng('b')\n");
    write("consts.mac", "x = 1\ny = @nosuch\n");
    // Scripts are called by their full path here, yet the expected errors show the bare file name.
    // A file that cannot be opened is reported at the line of the caller.
    const std::string base = dir.string() + "/";
    struct {
        std::string script;
        std::string error;
    } cases[] = {
        {"Call('" + base + "lines.mac','')",
         "lines.mac:4: attempt to call a nil value (global 'vOrInsStrng')"},
        {"Call('lines.mac','')", // found in the script places
         "lines.mac:4: attempt to call a nil value (global 'vOrInsStrng')"},
        {"Call('" + base + "consts.mac','')", "consts.mac:2: unknown constant '@nosuch'"},
        {"Call('missing.mac','')", "line:1: cannot open missing.mac"},
        {"x = 1\nerror('boom')", "line:2: boom"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(run(c.script)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
        EXPECT_FALSE(stopped);
    }
}

TEST_F(Runtime, UnknownFunctionAnswerIsAnError) {
    EXPECT_FALSE(run("wFileList()"));
    // The name appears in lower case although the script wrote wFileList.
    EXPECT_EQ(error, "wfilelist: no such function");
}

TEST_F(Runtime, PollStopsEndlessLoopsEvenUnderPcall) {
    // The second script would catch an ordinary error with pcall and loop again, so the stop has
    // to get past pcall. The others cover a plain loop, a loop inside a coroutine and one that
    // spends its time in editor calls.
    for (const char* script :
         {"while true do end", "while true do pcall(function() while true do end end) end",
          "local co = coroutine.wrap(function() while true do end end) co()",
          "while true do vorundo() end"}) {
        // Assigning in place keeps g_editor valid and sets the poll count back to 0; otherwise the
        // next script would be stopped at its first poll.
        editor = FakeEditor{};
        editor.stop_after_polls = 2;
        EXPECT_FALSE(run(script)) << script;
        EXPECT_TRUE(stopped) << script;
        EXPECT_EQ(error, "script stopped");
    }
}

TEST_F(Runtime, MemoryIsCappedAndCallsDoNotGrowIt) {
    // The loop would keep 1e8 strings of over 100 bytes, about 10 GB, so it meets the 8 MiB cap
    // long before its end.
    EXPECT_FALSE(
        run("local t = {} for i = 1, 1e8 do t[i] = ('x'):rep(100) .. i end", std::size_t{8} << 20));
    EXPECT_EQ(error, "not enough memory");

    // Each turn drops its string, so a peak below 4 MiB after a million calls shows that memory is
    // given back along the way. The recorded calls are the test's own memory and do not count.
    ASSERT_TRUE(run("for i = 1, 1000000 do vOrInsString('line ' .. i) end")) << error;
    EXPECT_EQ(editor.calls.size(), 1000000u);
    EXPECT_LT(peak, std::size_t{4} << 20);
}

TEST_F(Runtime, LoadersStayInTheScriptPlaces) {
    write("helper.lua", "return { value = @vorundo }\n"); // require does not read '@'
    write("mod.lua", "return { value = 42 }\n");
    write("inc.mac", "; through the reader\nreturn @vorundo\n");
    ::setenv("LUA_PATH", "/nowhere/?.lua", 1);
    // LUA_PATH is set before this call because the script state is built inside run(). Both dofile
    // and loadfile must turn @vorundo into 5015, and a precompiled chunk must be refused, whether
    // load raises an error or returns nil.
    EXPECT_TRUE(run("assert(require('mod').value == 42)\n"
                    "assert(not package.path:find('%./'))\n"
                    "assert(not package.path:find('nowhere'))\n"
                    "assert(dofile('inc.mac') == 5015)\n"
                    "assert(loadfile('inc.mac')() == 5015)\n"
                    "assert(not pcall(load, string.dump(function() end)) or "
                    "    load(string.dump(function() end)) == nil)\n"))
        << error;
    ::unsetenv("LUA_PATH");
    EXPECT_FALSE(run("os.exit(1)"));
    EXPECT_NE(error.find("os.exit"), std::string::npos);
    // Nothing from the current directory.
    fs::current_path(dir);
    // The process now stands in the directory that holds inc.mac, so the file would be found if
    // the current directory were searched.
    places.dirs = {"/nonexistent"};
    EXPECT_FALSE(run("dofile('inc.mac')"));
    EXPECT_EQ(error, "line:1: cannot open inc.mac");
}

TEST_F(Runtime, ExtensionProcedures) {
    // "BUTTONMACRO 7" runs this file from the script places, which is why its text shows up as the
    // first recorded call.
    write("MACRO7.MAC", "vOrInsString('from seven')\n");
    ASSERT_TRUE(run("Call('DARERUV.DLL','BUTTONMACRO 7') call('dareruv.dll','KEYWORDHELP')"))
        << error;
    ASSERT_EQ(editor.calls.size(), 2u);
    EXPECT_EQ(editor.calls[0].args[0], "from seven");
    EXPECT_EQ(editor.calls[1].function, VS_FN_KEYWORD_HELP);
    // A name with a path in it is refused as a name, so the error differs from the one for a file
    // that cannot be opened.
    EXPECT_FALSE(run("Call('DARERUV.DLL','BUTTONMACRO ../x')"));
    EXPECT_EQ(error, "line:1: bad macro name '../x'");
}

} // namespace
} // namespace vx::interp
