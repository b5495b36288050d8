// The bus across processes: server and client, refusals, stale sockets, finding instances.
#include "platform/bus/client.h"
#include "platform/bus/frame.h"
#include "platform/bus/server.h"
#include "tests/platform/bus/bus_test_util.h"

#include <gtest/gtest.h>

#include <atomic>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <thread>

namespace {
using namespace vx::bus;
using namespace vx::bus::test;
using namespace std::chrono_literals;

// Runs the bus over real sockets: a Server in front of a LocalBus on one side, and Clients, bare
// sockets or other users' processes on the other. The test thread pumps the server, so a client
// that waits for an answer has to live in a child process or a thread. Children report by exit
// code; threads leave results in variables that are read after join, with an atomic flag to end
// the pumping. Sockets lie in a temporary directory per test, where find and connect_oldest look
// them up by class name. Later tests cover stale socket files, the checks on owners and the choice
// of the bus directory.
constexpr std::uint32_t kGetTitle = 1382;
constexpr std::uint32_t kInsertText = 1181;
constexpr std::uint32_t kCommand = 3024;
const std::string kTitle = "/home/user/src/main.c";

std::string paths_dir(const std::string& path) {
    // Cuts at the last slash; a path without one comes back whole.
    return path.substr(0, path.rfind('/'));
}

Message msg(std::uint32_t number, std::uint32_t wparam = 0) {
    Message m;
    m.number = number;
    m.wparam = wparam;
    return m;
}

// A frame handler standing in for the editor's: it answers the title query into the
// offered buffer, takes inserted text and records every command that runs.
struct Frame {
    // The handler registered on this bus captures this, so a Frame must not be copied or moved.
    LocalBus bus;
    std::vector<Message> seen;
    std::vector<std::uint32_t> commands;
    Frame() {
        bus.register_window("lexframe", [this](const Message& m) -> Reply {
            seen.push_back(m);
            // Hands over the full title whatever size was offered; cutting it to out_size is left
            // to the bus.
            if (m.number == kGetTitle) return Reply{1, {kTitle}};
            if (m.number == kCommand) commands.push_back(m.wparam);
            return Reply{m.number == kInsertText ? 1u : 0u, {}};
        });
    }
};

TEST(BusSocket, ASecondProcessSendsAndPostsAndGetsRepliesWithOutBuffers) {
    TempDir dir;
    Frame frame;
    std::unique_ptr<Server> server = Server::open(frame.bus, "lexframe", dir.path);
    ASSERT_TRUE(server);
    struct stat st {};
    ASSERT_EQ(::stat(server->instance().path.c_str(), &st), 0);
    // Only the owner may read or write the socket file, which on Linux decides who can connect.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // The literal has 22 characters, and the length 23 takes in its closing NUL as well, so the
    // text has one NUL inside and one at its end.
    const std::string inserted("tab\there\0and after NUL", 23);
    Child client([&] {
        std::optional<Client> c = Client::connect_oldest("lexframe", dir.path);
        // The server runs in the process that forked this child, so the pid the client reports has
        // to be the parent's.
        if (!c || c->server_pid() != ::getppid()) return 10;
        Message title = msg(kGetTitle, 8);
        // Eight bytes of room turn the title into "/home/us".
        title.out_size = 8;
        std::optional<Reply> r = c->send(title);
        if (!r || r->value != 1 || r->out != std::vector<std::string>{kTitle.substr(0, 8)})
            return 11;
        Message insert = msg(kInsertText);
        insert.texts = {inserted};
        insert.record = std::string("\0\x01", 2);
        r = c->send(insert);
        // No out_size was set, so the reply must not carry texts.
        if (!r || r->value != 1 || !r->out.empty()) return 12;
        // A true result means the message was queued, not that it ran. The child may therefore
        // exit before its last command is dispatched.
        if (!c->post(msg(kCommand, 5009)) || !c->post(msg(kCommand, 5014))) return 13;
        return 0;
    });
    server->serve_for(20s, [&] { return client.done(); });
    server->serve_for(50ms); // the last post's dispatch
    ASSERT_EQ(client.code, 0);
    // Guards the index below. Messages are recorded as they arrive: the title query is entry 0 and
    // the insert entry 1.
    ASSERT_GE(frame.seen.size(), 2u);
    EXPECT_EQ(frame.seen[1].texts, std::vector<std::string>{inserted});
    EXPECT_EQ(frame.seen[1].record, std::string("\0\x01", 2));
    EXPECT_EQ(frame.commands, (std::vector<std::uint32_t>{5009, 5014}));
}

// While a handler waits and pumps (as the editor does while a tool runs), a request from
// another process is served inside it, and both senders get their replies.
TEST(BusSocket, AHandlerThatPumpsServesOtherClientsMeanwhile) {
    TempDir dir;
    LocalBus bus;
    std::unique_ptr<Server> server;
    bool second_arrived = false;
    std::unique_ptr<Child> second;
    // The handler refers to server, which is still null here. It is set before the first client
    // starts, and so before the handler can run.
    bus.register_window("lexframe", [&](const Message& m) -> Reply {
        if (m.wparam == 2) {
            second_arrived = true;
            return Reply{2, {}};
        }
        // The second client is started from within the first request, so it can be answered only
        // if the loop below serves it while that request is still open.
        second = std::make_unique<Child>([&] {
            std::optional<Client> c = Client::connect(server->instance());
            std::optional<Reply> r = c ? c->send(msg(kCommand, 2)) : std::nullopt;
            return r && r->value == 2 ? 0 : 20;
        });
        // Gives up after 2000 rounds of 5 ms, about 10 s. The reply is then 0, and the first
        // client exits with 21 instead of hanging the test.
        for (int i = 0; i < 2000 && !second_arrived; ++i) {
            server->handle_ready();
            bus.dispatch_pending();
            ::usleep(5000);
        }
        return Reply{second_arrived ? 1u : 0u, {}};
    });
    server = Server::open(bus, "lexframe", dir.path);
    ASSERT_TRUE(server);
    Child first([&] {
        std::optional<Client> c = Client::connect(server->instance());
        std::optional<Reply> r = c ? c->send(msg(kCommand, 1)) : std::nullopt;
        return r && r->value == 1 ? 0 : 21;
    });
    server->serve_for(20s, [&] { return first.done(); });
    EXPECT_EQ(first.code, 0);
    ASSERT_TRUE(second);
    // Waits for the second child to end, as its exit code shows whether its own reply arrived.
    EXPECT_EQ(second->finish(), 0);
}

std::string le32(std::uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return s;
}

std::string header(std::uint16_t kind, std::uint32_t length, std::uint32_t magic = wire::kMagic) {
    // The same 16 bytes as a real header: magic, version 1, a kind below 256 in its low byte,
    // sequence 1 and the length.
    return le32(magic) + std::string("\x01\x00", 2) + static_cast<char>(kind) + '\0' + le32(1) +
           le32(length);
}

// Each bad input closes its own connection without running a handler; the server then
// serves a good client as before.
TEST(BusSocket, MalformedTruncatedAndOversizedFramesCloseOnlyTheirConnection) {
    TempDir dir;
    Frame frame;
    std::unique_ptr<Server> server = Server::open(frame.bus, "lexframe", dir.path);
    ASSERT_TRUE(server);
    std::string good = *wire::encode_message(wire::Kind::Send, 1, msg(kGetTitle));
    // Some inputs fail on the header alone, others are well framed and fail only in the body. The
    // count case announces 24 bytes and sends 24: 20 for the fixed fields and 4 for a count with
    // nothing behind it. The garbage line is 18 bytes long, enough to fill a header, so the server
    // need not wait for more before it judges.
    struct Case {
        const char* what;
        std::string bytes;
        bool then_half_close;
    } cases[] = {
        {"bad magic", header(1, 4, 0xdeadbeef) + "abcd", false},
        {"length over 16 MiB, no body", header(1, wire::kMaxBody + 1), false},
        {"length 4 GiB, no body", header(2, 0xffffffff), false},
        {"body that does not decode", header(1, 8) + "12345678", false},
        {"a reply sent to the server", *wire::encode_reply(1, Reply{}), false},
        {"text count past the body", header(1, 24) + std::string(20, '\0') + le32(0x7fffffff),
         false},
        {"truncated frame, then the end", good.substr(0, good.size() - 3), true},
        {"plain garbage", "GET / HTTP/1.0\r\n\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int fd = raw_connect(server->instance().path);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::send(fd, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL),
                  static_cast<ssize_t>(c.bytes.size()));
        // A truncated frame looks like one still on its way until the stream ends. Closing only
        // the sending side tells the server so and leaves the other side open to see its reaction.
        if (c.then_half_close) ::shutdown(fd, SHUT_WR);
        // The end of the stream makes the descriptor readable, so this pumps until the server has
        // reacted. Without it closed_by_peer would wait on a server that this same thread is not
        // running.
        server->serve_for(5s, [&] {
            pollfd p{fd, POLLIN, 0};
            return ::poll(&p, 1, 0) == 1;
        });
        EXPECT_TRUE(closed_by_peer(fd));
        ::close(fd);
        server->serve_for(20ms);
        EXPECT_EQ(server->connections(), 0u);
    }
    EXPECT_TRUE(frame.seen.empty());

    std::atomic<bool> done{false};
    std::optional<Reply> reply;
    // The send blocks until the server answers, and the server is pumped by the main thread, so
    // the client cannot run there.
    std::thread t([&] {
        if (std::optional<Client> c = Client::connect(server->instance()))
            reply = c->send(msg(kGetTitle));
        done = true;
    });
    server->serve_for(10s, [&] { return done.load(); });
    t.join();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->value, 1u);
}

// Drops to the user nobody in a forked child (the tests run as root in CI).
bool become_nobody() {
    // The user id has to go last: once it is given up the process may no longer change its groups.
    // The checks stop at the first failure, so a half-dropped process is reported as false.
    return ::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0;
}

// The directory and the socket are opened to everyone here, so the refusal can only come
// from the server's check of the peer's uid.
TEST(BusSocket, AConnectionFromAnotherUserIsRefusedByThePeerCheck) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a client as another user";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    Frame frame;
    std::unique_ptr<Server> server = Server::open(frame.bus, "lexframe", dir.path);
    ASSERT_TRUE(server);
    ASSERT_EQ(::chmod(server->instance().path.c_str(), 0777), 0);
    // A valid request, so that a closed connection cannot be put down to bad bytes.
    std::string request = *wire::encode_message(wire::Kind::Send, 1, msg(kCommand, 5014));
    Child intruder([&] {
        if (!become_nobody()) return 30;
        int fd = raw_connect(server->instance().path);
        if (fd < 0) return 31; // the file system stopped it: the test proves nothing
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        // The result of the send does not matter, as the server may have closed already;
        // MSG_NOSIGNAL turns the signal for that into an error. What counts is that the connection
        // ends.
        return closed_by_peer(fd) ? 0 : 32;
    });
    server->serve_for(20s, [&] { return intruder.done(); });
    EXPECT_EQ(intruder.code, 0);
    EXPECT_TRUE(frame.seen.empty());
    EXPECT_EQ(server->connections(), 0u);
}

TEST(BusSocket, AClientRefusesAServerOfAnotherUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to run a server as another user";
    TempDir dir;
    ASSERT_EQ(::chmod(dir.path.c_str(), 0755), 0);
    std::string nobody_dir = dir.path + "/nobody";
    ASSERT_EQ(::mkdir(nobody_dir.c_str(), 0700), 0);
    // A server accepts only a directory owned by its own user, so the directory changes hands
    // before the child opens it.
    ASSERT_EQ(::chown(nobody_dir.c_str(), 65534, 65534), 0);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    Child server_child([&] {
        if (!become_nobody()) return 40;
        Frame frame;
        std::unique_ptr<Server> server = Server::open(frame.bus, "lexframe", nobody_dir);
        if (!server) return 41;
        ::write(ready[1], "r", 1);
        server->serve_for(10s);
        return 0;
    });
    char c = 0;
    // Blocks until the child has written its byte, which it does after the server is open, so the
    // socket file exists from here on.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    std::vector<Instance> found = find("lexframe", nobody_dir);
    EXPECT_TRUE(found.empty()); // not ours: not listed
    Instance inst;
    // The lookup hides this socket, so the test reads the directory itself to learn the path.
    DIR* d = ::opendir(nobody_dir.c_str());
    while (dirent* e = ::readdir(d))
        if (parse_instance_file_name(e->d_name, inst)) inst.path = nobody_dir + "/" + e->d_name;
    ::closedir(d);
    ASSERT_FALSE(inst.path.empty());
    // A bare connection succeeds, which shows that the socket is alive and reachable. The refusal
    // by Client::connect below is then the client's own check of the owner.
    int fd = raw_connect(inst.path);
    EXPECT_GE(fd, 0); // root may connect; our own client must still refuse
    if (fd >= 0) ::close(fd);
    EXPECT_FALSE(Client::connect(inst.path, 2s));
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(BusSocket, StaleSocketsAreRemovedAndOthersLeftAlone) {
    TempDir dir;
    // Binding creates the socket file, and closing the descriptor does not remove it.
    auto make_socket = [&](const std::string& name) {
        std::string path = dir.path + "/" + name;
        int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // Copies at most one byte less than the field holds; the address was zeroed, so the path
        // stays terminated.
        path.copy(addr.sun_path, sizeof addr.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        ::close(fd); // bound and never listening: what a crashed server leaves
        return path;
    };
    // Supplies the pid of a process that has certainly ended, for the names of dead sockets.
    Child gone([] { return 0; });
    gone.finish();
    std::string dead = make_socket(instance_file_name("lexframe", gone.pid, 5));
    // This pid is alive, so the name alone does not show the socket to be stale; only a failed
    // connection does.
    std::string unanswered = make_socket(instance_file_name("lexframe", ::getpid(), 6));
    std::string plain = dir.path + "/" + instance_file_name("lexframe", gone.pid, 7);
    ::close(::open(plain.c_str(), O_CREAT | O_WRONLY, 0600)); // not a socket: not ours to judge
    // The name does not parse as an instance, so neither the lookup nor the cleaning may touch it,
    // although it is a dead socket too.
    std::string other = make_socket("lexframe.notanumber.1");

    std::vector<Instance> found = find("lexframe", dir.path);
    ASSERT_EQ(found.size(), 1u); // the dead process's socket is gone; ours may yet answer
    EXPECT_EQ(found[0].path, unanswered);
    // The lookup itself removed the file; nothing else has run since it was made.
    EXPECT_NE(::access(dead.c_str(), F_OK), 0);
    EXPECT_FALSE(Client::connect(found[0], 2s)); // nobody listens: it is removed as well
    EXPECT_NE(::access(unanswered.c_str(), F_OK), 0);
    EXPECT_TRUE(find("lexframe", dir.path).empty());
    EXPECT_EQ(::access(plain.c_str(), F_OK), 0);
    EXPECT_EQ(::access(other.c_str(), F_OK), 0);

    // A server removes what it owns when it closes, and a fresh one clears the stale.
    LocalBus bus;
    bus.register_window("lexframe", [](const Message&) { return Reply{}; });
    // A new dead socket under another number, left for Server::open to clear, as no lookup runs
    // before it.
    dead = make_socket(instance_file_name("lexframe", gone.pid, 8));
    std::string path;
    {
        std::unique_ptr<Server> server = Server::open(bus, "lexframe", dir.path);
        ASSERT_TRUE(server);
        path = server->instance().path;
        EXPECT_NE(::access(dead.c_str(), F_OK), 0);
    }
    // The server was destroyed at the end of the block above and took its socket file along.
    EXPECT_NE(::access(path.c_str(), F_OK), 0);
}

TEST(BusSocket, FindListsEachClassOldestFirstAndEachInstanceAnswersForItself) {
    TempDir dir;
    LocalBus first_bus, second_bus, diff_bus;
    // Each bus answers with its own number, so the replies show which instance was reached.
    first_bus.register_window("lexframe", [](const Message&) { return Reply{1, {}}; });
    second_bus.register_window("lexframe", [](const Message&) { return Reply{2, {}}; });
    diff_bus.register_window("VoDiffViewerClass", [](const Message&) { return Reply{3, {}}; });
    std::unique_ptr<Server> first = Server::open(first_bus, "lexframe", dir.path);
    std::unique_ptr<Server> second = Server::open(second_bus, "lexframe", dir.path);
    std::unique_ptr<Server> diff = Server::open(diff_bus, "VoDiffViewerClass", dir.path);
    ASSERT_TRUE(first && second && diff);

    std::vector<Instance> frames = find("lexframe", dir.path);
    ASSERT_EQ(frames.size(), 2u);
    // Both servers belong to this process, so the pid cannot tell them apart and the order has to
    // come from their age.
    EXPECT_EQ(frames[0].path, first->instance().path);
    EXPECT_EQ(frames[1].path, second->instance().path);
    EXPECT_EQ(frames[0].pid, ::getpid());
    ASSERT_EQ(find("VoDiffViewerClass", dir.path).size(), 1u);
    // A class name has to match whole, not as a prefix, and one with a path in it finds nothing.
    EXPECT_TRUE(find("lexfram", dir.path).empty());
    EXPECT_TRUE(find("../lexframe", dir.path).empty());

    std::atomic<bool> done{false};
    std::vector<std::uint32_t> replies;
    std::thread t([&] {
        // Failures are skipped without a word here; a missing reply shows later as a shorter or
        // shifted list. Asking in the listed order makes the expected result 1, 2, 3.
        for (const Instance& inst : frames)
            if (std::optional<Client> c = Client::connect(inst))
                if (std::optional<Reply> r = c->send(msg(kCommand))) replies.push_back(r->value);
        if (std::optional<Client> c = Client::connect_oldest("VoDiffViewerClass", dir.path))
            if (std::optional<Reply> r = c->send(msg(kCommand))) replies.push_back(r->value);
        done = true;
    });
    // serve_for drives a single server, so the three are pumped in turn by hand, for at most 2000
    // rounds of 2 ms.
    for (int i = 0; i < 2000 && !done; ++i) {
        first->handle_ready();
        second->handle_ready();
        diff->handle_ready();
        ::usleep(2000);
    }
    t.join();
    EXPECT_EQ(replies, (std::vector<std::uint32_t>{1, 2, 3}));

    // Closing the oldest removes its socket, and the second instance moves to the front of the
    // list.
    first.reset();
    frames = find("lexframe", dir.path);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].path, second->instance().path);
}

TEST(BusSocket, ASilentServerTimesOutAndAVanishingOneFailsAtOnce) {
    TempDir dir;
    Frame frame;
    std::unique_ptr<Server> silent = Server::open(frame.bus, "lexframe", dir.path);
    ASSERT_TRUE(silent);
    std::optional<Client> c = Client::connect(silent->instance());
    ASSERT_TRUE(c); // the backlog takes the connection; nobody ever reads it
    c->set_timeout(200ms);
    EXPECT_FALSE(c->send(msg(kGetTitle)));
    // After a timeout the client gives the connection up, so the post below fails although the
    // server still exists.
    EXPECT_FALSE(c->connected());
    EXPECT_FALSE(c->post(msg(kCommand)));

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    Child dying([&] {
        LocalBus bus;
        // The process ends inside the handler, after the request was taken and before any reply.
        // Code 0 therefore means that the request arrived; 51 would mean that serving ran out
        // without one.
        bus.register_window("VoDiffViewerClass", [](const Message&) -> Reply { ::_exit(0); });
        std::unique_ptr<Server> s = Server::open(bus, "VoDiffViewerClass", dir.path);
        if (!s) return 50;
        ::write(ready[1], "r", 1);
        s->serve_for(20s);
        return 51;
    });
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // The other class name matters: the silent server lies in the same directory and is older, and
    // connect_oldest would choose it for "lexframe".
    std::optional<Client> d = Client::connect_oldest("VoDiffViewerClass", dir.path);
    ASSERT_TRUE(d);
    auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(d->send(msg(kCommand, 5014)));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 20s); // an error, never the wait
    EXPECT_EQ(dying.finish(), 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

TEST(BusSocket, AWindowGoneFromTheBusRepliesZeroAndRefusesPosts) {
    TempDir dir;
    Frame frame;
    std::unique_ptr<Server> server = Server::open(frame.bus, "lexframe", dir.path);
    ASSERT_TRUE(server);
    // Only the window goes; the server keeps listening and has to answer for it.
    frame.bus.unregister_window("lexframe");
    std::atomic<bool> done{false};
    std::optional<Reply> reply;
    // Starts as true, so that false can come only from a refused post.
    bool posted = true;
    std::thread t([&] {
        if (std::optional<Client> c = Client::connect(server->instance())) {
            reply = c->send(msg(kGetTitle));
            posted = c->post(msg(kCommand, 5001));
        }
        done = true;
    });
    server->serve_for(10s, [&] { return done.load(); });
    t.join();
    ASSERT_TRUE(reply);
    // Over the socket a missing window gives an empty reply of value 0, whereas a send on the
    // LocalBus itself gives no reply at all.
    EXPECT_EQ(*reply, Reply{});
    EXPECT_FALSE(posted);
}

TEST(BusSocket, LargeTextsTravelWholeAndAnOversizedMessageFailsAlone) {
    TempDir dir;
    LocalBus bus;
    bus.register_window("lexframe", [](const Message& m) {
        // Sends the text back with its length as the value, so loss on the way in and loss on the
        // way out can be told apart. at(0) throws if a message has no text, so each message sent
        // here carries one.
        return Reply{static_cast<std::uint32_t>(m.texts.at(0).size()), {m.texts.at(0)}};
    });
    std::unique_ptr<Server> server = Server::open(bus, "lexframe", dir.path);
    ASSERT_TRUE(server);
    std::string big(10u << 20, '\0');
    // The pattern starts 0, 138, 25 and repeats after 251 bytes, so a block lost, doubled or moved
    // shows up unless its size is a multiple of 251.
    for (std::size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<char>(i * 7919 % 251);
    std::atomic<bool> done{false};
    std::optional<Reply> echoed, after;
    bool too_big_failed = false;
    std::thread t([&] {
        if (std::optional<Client> c = Client::connect(server->instance())) {
            Message m = msg(kInsertText);
            m.texts = {big};
            // Without room for the whole text the echo would come back cut.
            m.out_size = static_cast<std::uint32_t>(big.size());
            echoed = c->send(m);
            // The text alone fills the limit, and the fields around it push the body over, so
            // encoding fails.
            m.texts = {std::string(wire::kMaxBody, 'x')};
            // The send has to fail while the connection stays usable; the small message after it
            // travels over the same one.
            too_big_failed = !c->send(m) && c->connected();
            m.texts = {"small"};
            after = c->send(m);
        }
        done = true;
    });
    server->serve_for(30s, [&] { return done.load(); });
    t.join();
    ASSERT_TRUE(echoed);
    EXPECT_EQ(echoed->value, big.size());
    ASSERT_EQ(echoed->out.size(), 1u);
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both texts of 10 MiB on a
    // mismatch.
    EXPECT_TRUE(echoed->out[0] == big);
    EXPECT_TRUE(too_big_failed);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->value, 5u);
}

TEST(BusSocket, ServersRefuseBadClassNamesAndForeignDirectories) {
    TempDir dir;
    LocalBus bus;
    // The class name becomes part of a file name, so an empty one, one that leads out of the
    // directory and one with a dot are refused.
    EXPECT_FALSE(Server::open(bus, "", dir.path));
    EXPECT_FALSE(Server::open(bus, "../lexframe", dir.path));
    EXPECT_FALSE(Server::open(bus, "lex.frame", dir.path));
    // The link points to a directory that would be accepted under its own name, so the link itself
    // is the reason for the refusal.
    std::string link = dir.path + "/link";
    ASSERT_EQ(::symlink(dir.path.c_str(), link.c_str()), 0);
    EXPECT_FALSE(Server::open(bus, "lexframe", link));
    EXPECT_FALSE(Server::open(bus, "lexframe", dir.path + "/missing"));
    // Only root can give a directory to another user, so this part is left out otherwise.
    if (::geteuid() == 0) {
        std::string foreign = dir.path + "/foreign";
        ASSERT_EQ(::mkdir(foreign.c_str(), 0700), 0);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(Server::open(bus, "lexframe", foreign));
    }
    // The directory exists and is private, so only its length is left to object to: 120 characters
    // already exceed the 108 bytes that Linux has for a socket path.
    std::string deep = dir.path + "/" + std::string(120, 'd');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    EXPECT_FALSE(Server::open(bus, "lexframe", deep)); // too long for a socket address
}

// Sets an environment variable for the length of a scope and puts the old state back at its end.
// The flag is kept apart from the value because a variable that was set but empty must come back
// as set, not vanish.
struct EnvGuard {
    std::string name, old;
    bool had;
    EnvGuard(const char* n, const std::string& v) : name(n) {
        const char* o = std::getenv(n);
        had = o != nullptr;
        // Copied before setenv runs, since the pointer from getenv may not stay valid after it.
        if (o) old = o;
        ::setenv(n, v.c_str(), 1);
    }
    ~EnvGuard() {
        if (had)
            ::setenv(name.c_str(), old.c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

TEST(BusSocket, TheBusDirectoryIsPrivateAndALinkIsRefused) {
    TempDir dir;
    {
        EnvGuard runtime("XDG_RUNTIME_DIR", dir.path);
        // Asking for the directory also creates it, with both levels below the runtime directory.
        std::string bus = bus_dir();
        EXPECT_EQ(bus, dir.path + "/vorelix/bus");
        struct stat st {};
        ASSERT_EQ(::lstat(bus.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        // Loosens the mode on purpose, to see the next call repair it rather than refuse the
        // directory.
        ASSERT_EQ(::chmod(bus.c_str(), 0755), 0);
        EXPECT_EQ(bus_dir(), bus); // put back to 0700
        ASSERT_EQ(::lstat(bus.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        LocalBus local;
        local.register_window("lexframe", [](const Message&) { return Reply{}; });
        // With no directory given, the server and the lookup below both have to settle on the one
        // from bus_dir.
        std::unique_ptr<Server> server = Server::open(local, "lexframe");
        ASSERT_TRUE(server);
        EXPECT_EQ(paths_dir(server->instance().path), bus);
        ASSERT_EQ(find("lexframe").size(), 1u);
    }
    TempDir other;
    // A private directory of this user, fit for use in itself, so that only the link leading to it
    // can be at fault.
    std::string target = other.path + "/elsewhere";
    ASSERT_EQ(::mkdir(target.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dir.path + "/linked").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((dir.path + "/linked/vorelix").c_str(), 0700), 0);
    ASSERT_EQ(::symlink(target.c_str(), (dir.path + "/linked/vorelix/bus").c_str()), 0);
    // A planted link, or a path too long for a socket address, is not used: the bus goes to
    // a private directory of our own, named in the configuration directory so that every
    // program of this user meets there; the reason is there to be said at start.
    TempDir config;
    // Stays in force for both rounds of the loop, while the runtime directory changes with each.
    EnvGuard home("VORELIX_HOME", config.path);
    // This adds 81 characters to the temporary path and "/vorelix/bus" another 12. Of the 108
    // bytes of a Linux socket path that leaves 15 for the temporary path, the file name and the
    // closing NUL.
    std::string too_long = dir.path + "/" + std::string(80, 'l');
    ASSERT_EQ(::mkdir(too_long.c_str(), 0700), 0);
    for (const std::string& runtime_dir : {dir.path + "/linked", too_long}) {
        SCOPED_TRACE(runtime_dir);
        EnvGuard runtime("XDG_RUNTIME_DIR", runtime_dir);
        std::string bus = bus_dir();
        ASSERT_FALSE(bus.empty());
        EXPECT_NE(bus, target);
        // The replacement must not lie below the runtime directory that was turned down.
        EXPECT_EQ(bus.find(runtime_dir), std::string::npos);
        EXPECT_TRUE(usable_dir(bus));
        EXPECT_EQ(bus_dir(), bus); // the same one for the next program
        // The fallback works, yet the reason for it stays available as text.
        EXPECT_NE(bus_dir_problem(), "");
        LocalBus local;
        local.register_window("lexframe", [](const Message&) { return Reply{}; });
        std::unique_ptr<Server> server = Server::open(local, "lexframe");
        ASSERT_TRUE(server);
        EXPECT_EQ(paths_dir(server->instance().path), bus);
        EXPECT_EQ(find("lexframe").size(), 1u);
        // Closed first, so that the server removes its own socket while the directory still
        // exists.
        server.reset();
        // The replacement lies outside the temporary directories of the test, so it is removed by
        // hand. The second round then has to get a usable directory again, with VORELIX_HOME still
        // pointing to the same place.
        std::system(("rm -rf '" + bus + "'").c_str());
    }
}

} // namespace
