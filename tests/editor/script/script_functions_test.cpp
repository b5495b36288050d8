// Script functions run as requests from other programs do: a box that a command would open
// stops neither the script nor the windows behind it.
#include "editor/script/script_functions.h"
#include "platform/host/fake_host.h"
#include "tests/support/null_frame_services.h"

#include <gtest/gtest.h>

namespace {

using namespace vx;

// A frame whose commands show a message (as Copy with nothing to copy does) or ask a question.
struct BoxingFrame : vx::testing::NullFrameServices {
    std::uint32_t perform(std::uint32_t, std::int64_t) override {
        host().message_box("Nothing to copy", {}, box::Ok | box::IconInformation);
        return 1;
    }
    std::uint32_t save_as(const std::optional<std::string>&) override {
        return host().message_box("Overwrite it?", {}, box::YesNo) == BoxResult::Yes ? 1 : 0;
    }
};

struct EveryCommand : script::ScriptExtras {
    bool command_available(int) override { return true; }
};

TEST(ScriptFunctions, ABoxACommandWouldOpenGoesToTheStatusLineAndTheFunctionFails) {
    FakeHost host;
    host.box_answers = {BoxResult::Yes, BoxResult::Yes};
    BoxingFrame frame;
    app::Subsystems parts;
    EveryCommand extras;
    struct Case {
        int function;
        std::string argument;
        const char* message;
    };
    for (const Case& c : {Case{15, "", "Nothing to copy"},                 // vorcopy
                          Case{6, "/tmp/elsewhere.c", "Overwrite it?"}}) { // wfilesaveas
        SCOPED_TRACE(c.function);
        const script::ScriptResult r =
            script::call_script_function(frame, parts, extras, c.function, &c.argument, 1);
        EXPECT_EQ(r.number, 0);
        ASSERT_FALSE(host.statuses.empty());
        EXPECT_EQ(host.statuses.back(), c.message);
    }
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_FALSE(RequestScope::active()) << "the scope ends with the function";
}

} // namespace
