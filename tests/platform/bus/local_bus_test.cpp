// The in-process bus: send and post, order, re-entrant handlers, the waiting signal.
#include "platform/bus/local_bus.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <string>
#include <vector>

namespace {
using namespace vx::bus;

// Exercises a LocalBus within one thread. A send runs the window's handler at once and returns its
// reply, while a post waits in a queue until dispatch_pending runs it; both find the handler by
// window name. The descriptor from notify_fd is readable as long as posts wait, which lets an
// owner sleep in poll. Handlers may call back into the bus, so the tests also fix what nested
// sends, dispatches and unregistering do to the queue.
Message msg(std::uint32_t number, std::uint32_t wparam = 0) {
    Message m;
    m.number = number;
    m.wparam = wparam;
    return m;
}

bool readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    // A timeout of 0 asks for the present state and returns without waiting.
    return ::poll(&p, 1, 0) == 1;
}

TEST(LocalBus, SendRunsTheHandlerAndReturnsItsReplyWithTheOutBufferLimited) {
    LocalBus bus;
    Message seen;
    ASSERT_TRUE(bus.register_window("lexframe", [&](const Message& m) {
        seen = m;
        return Reply{65535, {"C:hello.c", "second"}};
    }));
    // The name is taken, so this handler is refused and the first one stays; the replies below
    // still come from it.
    EXPECT_FALSE(bus.register_window("lexframe", [](const Message&) { return Reply{}; }));

    Message m = msg(1382, 6);
    m.lparam = -5;
    m.texts = {std::string("a\0b", 3)};
    m.record = std::string("\x01\x00\xff", 3);
    // The limit applies to each text by itself: "C:hello.c" is cut to the 6 bytes "C:hell", and
    // "second", exactly 6 long, passes whole.
    m.out_size = 6;
    std::optional<Reply> r = bus.send("lexframe", m);
    ASSERT_TRUE(r);
    EXPECT_EQ(seen, m);
    EXPECT_EQ(r->value, 65535u);
    EXPECT_EQ(r->out, (std::vector<std::string>{"C:hell", "second"}));

    m.out_size = 0;
    // With no buffer offered the list itself is empty, not a list of empty texts.
    EXPECT_TRUE(bus.send("lexframe", m)->out.empty());
    // With no such window a send has no reply at all, which differs from a reply of value 0, and a
    // post is refused.
    EXPECT_FALSE(bus.send("VoDiffViewerClass", m));
    EXPECT_FALSE(bus.post("VoDiffViewerClass", m));
}

TEST(LocalBus, PostsRunInOrderAtDispatchAndAnnounceThemselves) {
    LocalBus bus;
    std::vector<std::uint32_t> ran;
    int notified = 0;
    bus.set_notify([&] { ++notified; });
    bus.register_window("lexframe", [&](const Message& m) {
        ran.push_back(m.wparam);
        return Reply{};
    });
    ASSERT_GE(bus.notify_fd(), 0);
    EXPECT_FALSE(readable(bus.notify_fd()));
    for (std::uint32_t id : {5009u, 5011u, 5014u})
        EXPECT_TRUE(bus.post("lexframe", msg(3024, id)));
    EXPECT_TRUE(ran.empty()); // nothing runs before the dispatch
    EXPECT_EQ(notified, 1);   // once, when the queue stopped being empty
    EXPECT_TRUE(readable(bus.notify_fd()));
    EXPECT_EQ(bus.pending(), 3u);

    EXPECT_EQ(bus.dispatch_pending(), 3u);
    EXPECT_EQ(ran, (std::vector<std::uint32_t>{5009, 5011, 5014}));
    // Readability follows the queue: running the last post clears it, with no read by the owner.
    EXPECT_FALSE(readable(bus.notify_fd()));
    EXPECT_EQ(bus.dispatch_pending(), 0u);
}

TEST(LocalBus, DispatchForOneWindowLeavesTheOthersQueued) {
    LocalBus bus;
    std::vector<std::string> ran;
    bus.register_window("lexframe", [&](const Message&) {
        ran.push_back("frame");
        return Reply{};
    });
    bus.register_window("lexchild", [&](const Message&) {
        ran.push_back("child");
        return Reply{};
    });
    // The frame's message sits between two for the child, so a dispatch by window has to pick from
    // the middle and keep the order of the rest.
    bus.post("lexchild", msg(1));
    bus.post("lexframe", msg(2));
    bus.post("lexchild", msg(3));
    EXPECT_EQ(bus.dispatch_pending("lexframe"), 1u);
    EXPECT_EQ(bus.pending("lexchild"), 2u);
    EXPECT_TRUE(readable(bus.notify_fd())); // the child's messages still wait
    EXPECT_EQ(bus.dispatch_pending(), 2u);
    EXPECT_EQ(ran, (std::vector<std::string>{"frame", "child", "child"}));
}

// A handler that sends to its own window, posts more and pumps the queue itself (as a tool
// wait does): every message runs once, nested ones first, then the rest in order.
TEST(LocalBus, HandlersMayReenterSendPostAndDispatch) {
    LocalBus bus;
    std::vector<std::string> log;
    bus.register_window("lexframe", [&](const Message& m) -> Reply {
        log.push_back("run " + std::to_string(m.wparam));
        // Only message 1 nests, which ends the recursion: the inner send carries 10 and the inner
        // dispatch meets 2, 3 and 11.
        if (m.wparam == 1) {
            // A send does not queue, so 10 runs ahead of 2 and 3, which were posted earlier. Its
            // reply is 10 * 100 = 1000.
            Reply inner = *bus.send("lexframe", msg(3024, 10));
            log.push_back("inner replied " + std::to_string(inner.value));
            bus.post("lexframe", msg(3024, 11));
            EXPECT_EQ(bus.dispatch_pending(), 3u); // 2 and 3 (waiting before), then 11
        }
        return Reply{m.wparam * 100, {}};
    });
    bus.post("lexframe", msg(3024, 1));
    bus.post("lexframe", msg(3024, 2));
    bus.post("lexframe", msg(3024, 3));
    // The outer dispatch finds nothing left after the inner one: no message runs twice.
    EXPECT_EQ(bus.dispatch_pending(), 1u);
    EXPECT_EQ(log, (std::vector<std::string>{"run 1", "run 10", "inner replied 1000", "run 2",
                                             "run 3", "run 11"}));
    EXPECT_EQ(bus.pending(), 0u);
}

TEST(LocalBus, AWindowUnregisteredInsideItsHandlerFinishesAndItsQueueGoes) {
    LocalBus bus;
    int runs = 0;
    bus.register_window("lexframe", [&](const Message&) {
        ++runs;
        // The handler removes its own registration while it runs, so the bus has to keep the
        // callable alive until it returns.
        bus.unregister_window("lexframe");
        return Reply{7, {}};
    });
    bus.post("lexframe", msg(1));
    // The send overtakes the post. Its handler unregisters the window, and the waiting post is
    // dropped unrun, so runs stays at 1 and the descriptor goes quiet.
    std::optional<Reply> r = bus.send("lexframe", msg(2));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value, 7u);
    EXPECT_EQ(bus.pending(), 0u);
    EXPECT_FALSE(readable(bus.notify_fd()));
    EXPECT_EQ(bus.dispatch_pending(), 0u);
    EXPECT_EQ(runs, 1);
}

} // namespace
