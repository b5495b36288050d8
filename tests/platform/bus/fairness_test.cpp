// No client can stall the bus server: floods, clients that never read their replies, idle
// connections up to and past the limit, and answers while the owner is busy.
#include "platform/bus/client.h"
#include "platform/bus/frame.h"
#include "platform/bus/server.h"
#include "tests/platform/bus/bus_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {
using namespace vx::bus;
using namespace vx::bus::test;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Puts a server under load and checks that one more client still gets its answer in time. The test
// process owns the bus, the Echo handler and the server, and drives the server itself through
// serve_for or handle_ready, while clients run as child processes, a thread or bare sockets. A
// child reports through its exit code, 0 for success and another number for the step that failed.
// Serving usually ends on a predicate, so the long durations are upper bounds rather than waits.
Message msg(std::uint32_t number) {
    Message m;
    m.number = number;
    return m;
}

// The handler captures this, so an Echo must stay where it was built. Tests declare it before the
// server, so it is destroyed after it.
struct Echo {
    LocalBus bus;
    std::size_t served = 0;
    Echo() {
        bus.register_window("lexframe", [this](const Message& m) -> Reply {
            ++served;
            return Reply{m.number, {}};
        });
    }
};

// A child that sends one request and exits 0 when it was answered within a second.
int answered_within_a_second(const Instance& server) {
    std::optional<Client> c = Client::connect(server, 2s);
    if (!c) return 30;
    // Timing starts once the connection stands; connecting has its own limit of 2 s and is not
    // part of the measured second.
    auto start = Clock::now();
    // Echo returns the number it was sent, and the floods send 1, so a reply meant for one of them
    // would show here as 1 and end in code 31.
    std::optional<Reply> r = c->send(msg(7));
    if (!r || r->value != 7) return 31;
    return Clock::now() - start < 1s ? 0 : 32;
}

TEST(BusFairness, TwoFloodingClientsDoNotStarveAThird) {
    TempDir dir;
    Echo echo;
    std::unique_ptr<Server> server = Server::open(echo.bus, "lexframe", dir.path);
    ASSERT_TRUE(server);
    std::vector<std::unique_ptr<Child>> floods;
    for (int i = 0; i < 2; ++i)
        floods.push_back(std::make_unique<Child>([&] {
            // Requests written without waiting for the answers, as fast as the socket takes
            // them; the answers are read only at the end.
            int fd = raw_connect(server->instance().path);
            // One encoded frame is repeated 2000 times, sequence number included, so that a single
            // send call hands over many requests at once.
            std::string frame = *wire::encode_message(wire::Kind::Send, 1, msg(1));
            std::string burst;
            for (int k = 0; k < 2000; ++k)
                burst += frame;
            auto until = Clock::now() + 3s;
            while (Clock::now() < until)
                if (::send(fd, burst.data(), burst.size(), MSG_NOSIGNAL) < 0) break;
            return 0;
        }));
    // Gives the floods a head start, so that the third client meets a server that already has
    // work.
    server->serve_for(100ms);
    Child third([&] { return answered_within_a_second(server->instance()); });
    server->serve_for(10s, [&] { return third.done(); });
    EXPECT_EQ(third.code, 0);
    // The third client accounts for one run. A count above 1 shows that flood requests reached the
    // handler too, so the load was real.
    EXPECT_GT(echo.served, 1u);
}

TEST(BusFairness, AClientThatNeverReadsItsRepliesStallsNobody) {
    TempDir dir;
    Echo echo;
    std::unique_ptr<Server> server = Server::open(echo.bus, "lexframe", dir.path);
    ASSERT_TRUE(server);
    int fd = raw_connect(server->instance().path);
    ASSERT_GE(fd, 0);
    // Big replies the socket cannot hold: each asks for a long out-text.
    Message big = msg(1382);
    // Fifty replies of 60000 bytes make 3,000,000 bytes that nobody reads. The size has to be
    // offered in the request, since the bus cuts out-texts to it.
    big.out_size = 60000;
    // A window name that is taken cannot be registered again, so Echo's own handler has to go
    // first.
    echo.bus.unregister_window("lexframe");
    echo.bus.register_window("lexframe", [&](const Message& m) -> Reply {
        ++echo.served;
        return Reply{m.number, {std::string(m.out_size, 'x')}};
    });
    std::string frame = *wire::encode_message(wire::Kind::Send, 1, big);
    for (int k = 0; k < 50; ++k)
        ASSERT_EQ(::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT),
                  static_cast<ssize_t>(frame.size()));
    // Taken before the first pump, so the 3 s limit below also covers the 200 ms call, which has
    // to return although the replies are stuck.
    auto start = Clock::now();
    server->serve_for(200ms);
    Child other([&] { return answered_within_a_second(server->instance()); });
    server->serve_for(10s, [&] { return other.done(); });
    EXPECT_EQ(other.code, 0);
    EXPECT_LT(Clock::now() - start, 3s);
    ::close(fd);
}

TEST(BusFairness, IdleConnectionsNeitherLockOthersOutNorStayForever) {
    TempDir dir;
    Echo echo;
    std::unique_ptr<Server> server = Server::open(echo.bus, "lexframe", dir.path);
    ASSERT_TRUE(server);
    std::vector<int> idle;
    // Connecting and accepting happen on this one thread, so the server is pumped after each
    // connect. With at most 64 kept, 36 or more of the 100 are not held by the server.
    for (int i = 0; i < 100; ++i) {
        idle.push_back(raw_connect(server->instance().path));
        server->handle_ready();
    }
    EXPECT_LE(server->connections(), 64u);
    Child late([&] { return answered_within_a_second(server->instance()); });
    server->serve_for(10s, [&] { return late.done(); });
    EXPECT_EQ(late.code, 0);
    // Silent connections are closed after the idle time.
    server->set_idle_timeout(100ms);
    // The short timeout comes after the late client has finished, so that client cannot owe its
    // place to connections that expired. The test's own ends are still open here, so the count can
    // only fall to 0 by the server's doing.
    server->serve_for(2s, [&] { return server->connections() == 0; });
    EXPECT_EQ(server->connections(), 0u);
    for (int fd : idle)
        ::close(fd);
}

TEST(BusFairness, PostsWaitingFromOneConnectionAreBounded) {
    TempDir dir;
    Echo echo;
    std::unique_ptr<Server> server = Server::open(echo.bus, "lexframe", dir.path);
    ASSERT_TRUE(server);
    std::atomic<int> queued{0};
    std::atomic<bool> done{false};
    std::thread t([&] {
        // A post waits for the server's word on whether it was queued, hence a thread of its own
        // while the main one pumps.
        if (std::optional<Client> c = Client::connect(server->instance()))
            for (int i = 0; i < 300; ++i)
                queued += c->post(msg(9)) ? 1 : 0;
        // Set even when the connection failed, or the pumping loop would never end.
        done = true;
    });
    // The owner does not dispatch meanwhile (a dialog waits, say).
    while (!done)
        server->handle_ready();
    t.join();
    // Of 300 posts 256 are accepted and 44 refused. The dispatch then runs the same 256, so a
    // refused post leaves nothing in the queue.
    EXPECT_EQ(queued.load(), 256);
    EXPECT_EQ(echo.bus.dispatch_pending(), 256u);
}

TEST(BusFairness, TheOwnerMayAnswerARequestItselfAsBusy) {
    TempDir dir;
    Echo echo;
    std::unique_ptr<Server> server = Server::open(echo.bus, "lexframe", dir.path);
    ASSERT_TRUE(server);
    // The runner is handed the function that would produce the reply and does not call it, which
    // is why the handler count stays at 0.
    server->set_request_runner([](const std::function<Reply()>&) {
        Reply r;
        r.status = Reply::Status::Busy;
        return r;
    });
    Child c([&] {
        std::optional<Client> cl = Client::connect(server->instance());
        std::optional<Reply> r = cl ? cl->send(msg(5)) : std::nullopt;
        return r && r->status == Reply::Status::Busy ? 0 : 40;
    });
    server->serve_for(10s, [&] { return c.done(); });
    EXPECT_EQ(c.code, 0);
    EXPECT_EQ(echo.served, 0u);
}

} // namespace
