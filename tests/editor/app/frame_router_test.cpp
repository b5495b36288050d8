// The command router: greyed commands, replies, ranges, hooks and re-entry.
#include "editor/app/command_router.h"

#include <gtest/gtest.h>

namespace {
using namespace vx::app;
namespace cmd = vx::cmd;

TEST(CommandRouter, ACommandWithoutHandlerIsGreyAndDoesNothing) {
    CommandRouter r;
    std::vector<int> unrouted;
    RouteHooks hooks;
    // Called from perform, not from enabled: the list at the end holds one entry, from the first
    // perform. The reply is 0 with or without a handler, so this hook and the run count tell the
    // cases apart.
    hooks.unrouted = [&](int id) { unrouted.push_back(id); };
    r.set_hooks(hooks);
    EXPECT_FALSE(r.enabled(cmd::FileOpen));
    EXPECT_EQ(r.perform(cmd::FileOpen), 0u);
    int runs = 0;
    r.set_handler(cmd::FileOpen, [&](std::intptr_t) { ++runs; });
    EXPECT_TRUE(r.enabled(cmd::FileOpen));
    EXPECT_EQ(r.perform(cmd::FileOpen), 0u);
    EXPECT_EQ(runs, 1);
    r.set_handler(cmd::FileOpen, {}); // an empty handler takes the command away again
    EXPECT_FALSE(r.enabled(cmd::FileOpen));
    EXPECT_EQ(unrouted, (std::vector<int>{cmd::FileOpen}));
}

TEST(CommandRouter, StateQueriesDecideEnabledAndChecked) {
    CommandRouter r;
    bool sel = false;
    // The arguments after the handler are the enabled and the checked query. They are asked again
    // at each call, so changing sel is enough to change the answer.
    r.set_handler(
        cmd::EditCut, [](std::intptr_t) {}, [&] { return sel; });
    r.set_handler(
        cmd::EditToggleWordWrap, [](std::intptr_t) {}, {}, [] { return true; });
    EXPECT_FALSE(r.enabled(cmd::EditCut));
    sel = true;
    EXPECT_TRUE(r.enabled(cmd::EditCut));
    EXPECT_EQ(r.checked(cmd::EditToggleWordWrap), true);
    // Without a checked query the answer is "no state", which differs from unchecked.
    EXPECT_EQ(r.checked(cmd::EditCut), std::nullopt);
}

TEST(CommandRouter, RepliesFollowTheIds) {
    CommandRouter r;
    r.set_handler(cmd::LayOut, [](std::intptr_t) {});
    r.set_range(cmd::kExtensionFirst, cmd::kExtensionLast,
                [](int id, std::intptr_t lp) { return static_cast<std::uint32_t>(id + lp); });
    // The handler returns nothing, so this 1 comes from the router's rule for the id.
    EXPECT_EQ(r.perform(cmd::LayOut), 1u);
    EXPECT_EQ(r.perform(1600, 5), 1605u); // the extension's own reply
    EXPECT_EQ(r.perform(cmd::FileNew), 0u);
}

TEST(CommandRouter, StatusIsClearedAfterRangesThatAskAndKeptFor31006) {
    CommandRouter r;
    int kept_cleared = 0, pane_cleared = 0;
    RouteHooks hooks;
    hooks.clear_status_kept = [&] { ++kept_cleared; };
    hooks.clear_status_pane = [&] { ++pane_cleared; };
    r.set_hooks(hooks);
    r.set_range(
        cmd::kPreviousFileFirst, cmd::kPreviousFileLast, [](int, std::intptr_t) { return 0u; },
        true);
    r.set_range(cmd::kToolbarMacroFirst, cmd::kToolbarMacroLast,
                [](int, std::intptr_t) { return 0u; });
    r.perform(cmd::kPreviousFileFirst + 2);
    EXPECT_EQ(pane_cleared, 1);
    r.perform(cmd::kToolbarMacroFirst);
    EXPECT_EQ(pane_cleared, 1);
    EXPECT_EQ(kept_cleared, 2);
    r.perform(kKeepStatusCommand);
    EXPECT_EQ(kept_cleared, 2);
}

TEST(CommandRouter, HandlersMayReenterAndReplaceThemselves) {
    CommandRouter r;
    std::vector<int> order;
    r.set_handler(cmd::WindowNext, [&](std::intptr_t) {
        order.push_back(cmd::WindowNext);
        // The next line still uses the captured r, so the router must keep the running handler
        // alive after its entry is gone.
        r.set_handler(cmd::WindowNext, {}); // removes itself while it runs
        r.perform(cmd::LayOut);
    });
    r.set_handler(cmd::LayOut, [&](std::intptr_t) { order.push_back(cmd::LayOut); });
    r.perform(cmd::WindowNext);
    // The nested command runs inside the outer one and is not queued.
    EXPECT_EQ(order, (std::vector<int>{cmd::WindowNext, cmd::LayOut}));
    EXPECT_FALSE(r.has_handler(cmd::WindowNext));
}

TEST(CommandRouter, ACaretCheckRunsOnceBeforeTheNextCommand) {
    CommandRouter r;
    int checks = 0;
    RouteHooks hooks;
    hooks.check_caret = [&] { ++checks; };
    r.set_hooks(hooks);
    // The request waits for the next perform, which uses it up, so the second finds none. FileNew
    // has no handler here, so the check does not depend on one.
    r.request_caret_check();
    r.perform(cmd::FileNew);
    r.perform(cmd::FileNew);
    EXPECT_EQ(checks, 1);
}

} // namespace
