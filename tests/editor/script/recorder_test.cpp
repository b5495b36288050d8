// The recorder: its lines play back as exactly what was recorded, the file it writes, the
// default name, the refusal of an open file, and the size limit.
#include "editor/script/recorder.h"

#include "editor/script/function_table.h"
#include "platform/host/fake_host.h"
#include "platform/interp/script_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vx::script {
namespace {

namespace fs = std::filesystem;

// Filled by capture, which is a plain function with no object to write to. It outlives a run, so
// it must be cleared before the next one.
std::vector<std::string> g_inserted;

// Takes the place of the editor during play-back: it keeps the text of each call of function 21
// and answers every call with the number 1. The text is copied by its size, as the argument
// belongs to the caller.
int32_t capture(intptr_t, uint16_t, uint16_t, uint16_t, int32_t function, VsResultProc result,
                uint16_t c1, uint16_t c2, uint16_t, uint16_t, const VsText* args) {
    if (function == 21) g_inserted.emplace_back(args[0].data, args[0].size);
    return result(0, VS_PROTOCOL_1, VS_PROTOCOL_2, c1, c2, VS_RESULT_NUMBER, 1, nullptr, 0);
}

// The texts hold what could end or change a string literal: quotes, backslashes, line ends,
// control and non-ASCII bytes. Unescaped, the one starting with a quote and a bracket would close
// the call and run its rest as code.
TEST(Recorder, LinesPlayBackAsExactlyTheRecordedText) {
    const std::string texts[] = {
        "plain words",   "back\\slash",       "a \"quoted\" word",
        "line\r\nbreak", "\") os.exit(1) --", "it's",
        "tab\there",     "\xe9t\xe9 \x01",    "",
    };
    // The header is run along with the lines, so it has to be valid script text as well.
    std::string script(kRecorderHeader);
    for (const std::string& t : texts)
        script += recorded_line("vOrInsString", {t});
    interp::ScriptPlaces places;
    interp::ScriptRun run(0, capture, table_bytes(), places);
    g_inserted.clear();
    ASSERT_TRUE(run.run(script, "rec.mac")) << run.error() << "\n" << script;
    ASSERT_EQ(g_inserted.size(), std::size(texts));
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(g_inserted[i], texts[i]);
}

TEST(Recorder, LineForms) {
    EXPECT_EQ(recorded_line("vOrHome", {}), "vOrHome()\r\n");
    // In double quotes a backslash is written once, and the play-back test expects it to be read
    // as itself. In the single-quoted form below it is doubled.
    EXPECT_EQ(recorded_line("vOrInsString", {"a\\b"}), "vOrInsString(\"a\\b\")\r\n");
    EXPECT_EQ(recorded_line("wFind", {"x", "0", "1"}), "wFind(\"x\",\"0\",\"1\")\r\n");
    // One text that needs it puts every text of the line in the Lua form.
    EXPECT_EQ(recorded_line("wChange", {"a\"", "b\\", "1", "1", "0"}),
              "wChange('a\"','b\\\\','1','1','0')\r\n");
    EXPECT_EQ(recorded_line("vOrNewLine", {"ignored"}), "vOrNewLine()\r\n");
}

// Gives each test a host and a directory of its own. The process id in the name keeps test
// programs running at the same time apart.
class RecorderFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vx_rec_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        set_host(&host);
        hooks.data_dir = dir.string();
        // open_file is read when the hook is called, so a test can name the open file after it has
        // built its recorder. While it is empty, no path counts as open.
        hooks.is_open = [this](const std::string& p) { return p == open_file; };
        hooks.open = [this](const std::string& p) { opened.push_back(p); };
    }
    void TearDown() override {
        set_host(nullptr);
        fs::remove_all(dir);
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    FakeHost host;
    fs::path dir;
    Recorder::Hooks hooks;
    std::string open_file;
    std::vector<std::string> opened;
};

TEST_F(RecorderFile, StopWritesHeaderAndLinesAndOpensTheFile) {
    Recorder r(hooks);
    EXPECT_FALSE(r.stop());
    EXPECT_TRUE(r.start());
    EXPECT_FALSE(r.start());
    r.record("vOrInsString", {"a"});
    r.record("vOrNewLine", {});
    const std::string target = (dir / "MACRO1.MAC").string();
    // The answer must be queued before stop(), which asks for the file name while it runs.
    host.file_answers.push_back(target);
    EXPECT_TRUE(r.stop());
    EXPECT_FALSE(r.recording());
    ASSERT_EQ(host.file_requests.size(), 1u);
    EXPECT_EQ(host.file_requests[0].initial_name, "MACRO1.MAC");
    EXPECT_EQ(host.file_requests[0].initial_dir, dir.string());
    EXPECT_EQ(read(target),
              std::string(kRecorderHeader) + "vOrInsString(\"a\")\r\nvOrNewLine()\r\n");
    EXPECT_EQ(opened, std::vector<std::string>{target});
}

// Numbers are tried from 1 to 9 and then 0, and the first free one wins. With 1 to 9 taken the
// name is MACRO0.MAC; once 4 is free again it comes before 0.
TEST_F(RecorderFile, DefaultNameSkipsTakenNumbers) {
    EXPECT_EQ(Recorder::default_name(dir.string()), "MACRO1.MAC");
    for (int n = 1; n <= 9; ++n)
        std::ofstream(dir / ("MACRO" + std::to_string(n) + ".MAC")) << "x";
    EXPECT_EQ(Recorder::default_name(dir.string()), "MACRO0.MAC");
    fs::remove(dir / "MACRO4.MAC");
    EXPECT_EQ(Recorder::default_name(dir.string()), "MACRO4.MAC");
}

// The chosen file is open, so the first box refuses it and the second offers another try, which No
// declines. stop() still returns true, although nothing was written.
TEST_F(RecorderFile, AnOpenFileIsRefusedAndTheRetryCanGiveUp) {
    Recorder r(hooks);
    r.start();
    open_file = (dir / "OPEN.MAC").string();
    host.file_answers.push_back(open_file);
    host.box_answers = {BoxResult::Ok, BoxResult::No};
    EXPECT_TRUE(r.stop());
    EXPECT_FALSE(fs::exists(open_file));
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, open_file + " is already open. Please choose another name.");
    EXPECT_EQ(host.boxes[1].text, "Macro script not saved.  Try again?");
    EXPECT_TRUE(opened.empty());
}

// Here record() itself ends the recording and saves, so the file answer is queued before the loop.
// A line takes 1018 bytes, and the bound of 100 ends the loop if the limit is not met.
TEST_F(RecorderFile, AFullBufferStopsWithItsMessage) {
    Recorder r(hooks);
    r.start();
    host.file_answers.push_back((dir / "FULL.MAC").string());
    const std::string text(1000, 'x');
    for (int i = 0; i < 100 && r.recording(); ++i)
        r.record("vOrInsString", {text});
    EXPECT_FALSE(r.recording());
    ASSERT_FALSE(host.boxes.empty());
    EXPECT_EQ(host.boxes[0].text, "Maximum macro size reached.");
    EXPECT_LT(fs::file_size(dir / "FULL.MAC"), kRecordingLimit);
}

} // namespace
} // namespace vx::script
