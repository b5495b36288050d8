// Timer 1's count: the first tick is skipped, then every AUTOTIME minutes an autosave.
#include "editor/app/minute_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(MinuteClock, SkipsTheFirstTickThenSavesEveryInterval) {
    vx::app::MinuteClock clock;
    int saves = 0;
    auto save = [&] { ++saves; };
    std::vector<int> after;
    for (int tick = 0; tick < 7; ++tick) {
        clock.tick(true, 3, save);
        after.push_back(saves);
    }
    EXPECT_EQ(after, (std::vector<int>{0, 0, 0, 1, 1, 1, 2}));
    clock.tick(false, 1, save); // off: the count still runs, nothing is saved
    EXPECT_EQ(saves, 2);
    EXPECT_EQ(clock.minutes(), 0);
}

} // namespace
