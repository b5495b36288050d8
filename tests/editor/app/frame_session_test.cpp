// The answer to the end of the desktop session.
#include "editor/app/session_end.h"

#include <gtest/gtest.h>

namespace {
using namespace vx::app;

TEST(SessionEnd, CancelRefusesAndEverythingSavedAllows) {
    int asked = 0;
    auto answers = [&](bool all_agree) {
        return [&asked, all_agree] {
            ++asked;
            return all_agree;
        };
    };
    EXPECT_EQ(answer_session_end(true, true, answers(false)), SessionAnswer::Refuse);
    EXPECT_EQ(answer_session_end(true, true, answers(true)), SessionAnswer::Allow);
    EXPECT_EQ(asked, 2);
    // Without leave to ask, nobody is asked: changes refuse, nothing changed allows.
    EXPECT_EQ(answer_session_end(false, true, answers(true)), SessionAnswer::Refuse);
    EXPECT_EQ(answer_session_end(false, false, answers(false)), SessionAnswer::Allow);
    EXPECT_EQ(asked, 2);
}

} // namespace
