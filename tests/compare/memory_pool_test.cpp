// MemoryPool: unit sizing, block chaining, first fit, zero fill, the shortage box.
#include "compare/engine/memory_pool.h"

#include "compare/engine/file_text.h"

#include "platform/host/fake_host.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <unistd.h>

namespace {
using vx::compare::MemoryPool;

// Each test gets a fresh pool. Some tests leave their allocations unreturned and rely on destroy
// to end the pool.
struct ComparePool : ::testing::Test {
    MemoryPool* pool = MemoryPool::create();
    ~ComparePool() override { MemoryPool::destroy(pool); }
};

TEST_F(ComparePool, UnitsHoldTheRequestAndItsBackReference) {
    const int start = pool->free_units(0);
    EXPECT_EQ(start, 510);
    // The sizes fit units of 64 bytes with 16 bytes of each allocation set aside: 48 + 16 fills
    // one unit, 49 + 16 needs a second, and 20000 + 16 = 20016 bytes round up to 313 units.
    struct Case {
        std::size_t bytes;
        int units;
    } cases[] = {{1, 1}, {48, 1}, {49, 2}, {112, 2}, {113, 3}, {20000, 313}};
    for (const Case& c : cases) {
        EXPECT_EQ(MemoryPool::units_for(c.bytes), c.units) << c.bytes;
        void* p = pool->allocate(c.bytes);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(pool->chain_position(p), 0);
        EXPECT_EQ(pool->free_units(0), start - c.units) << c.bytes;
        pool->free(p, c.bytes);
        EXPECT_EQ(pool->free_units(0), start);
    }
    // A request for nothing gets null and not a minimal unit.
    EXPECT_EQ(pool->allocate(0), nullptr);
}

// 20000 bytes is the largest request served from a chained block. One byte more gets memory
// outside the chain, which shows as position -1 and leaves the first block's 510 units untouched.
TEST_F(ComparePool, LargeRequestsGetABlockOfTheirOwn) {
    void* p = pool->allocate(20001);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(pool->chain_position(p), -1);
    EXPECT_EQ(pool->free_units(0), 510);
    auto* bytes = static_cast<unsigned char*>(p);
    EXPECT_EQ(bytes[0], 0);
    EXPECT_EQ(bytes[20000], 0);
    pool->free(p, 20001);
}

// A new block is inserted behind the first and not at the end of the chain. After 313 of 510 units
// are taken, 197 are left, so each further request of 20000 bytes forces a new block and pushes
// the earlier additions back by one.
TEST_F(ComparePool, NewBlocksGoRightAfterTheFirst) {
    void* a = pool->allocate(20000); // 313 of 510 units: the next one does not fit
    void* b = pool->allocate(20000);
    EXPECT_EQ(pool->block_count(), 2);
    EXPECT_EQ(pool->chain_position(a), 0);
    EXPECT_EQ(pool->chain_position(b), 1);
    void* c = pool->allocate(20000);
    EXPECT_EQ(pool->block_count(), 3);
    EXPECT_EQ(pool->chain_position(c), 1); // between the first and the second
    EXPECT_EQ(pool->chain_position(b), 2);
    // A small request still fits the first block, first in chain order.
    EXPECT_EQ(pool->chain_position(pool->allocate(100)), 0);
    EXPECT_TRUE(pool->check());
}

// The second allocation stays live behind the first, so freeing the first leaves a gap of exactly
// its size at the front of the block, and first fit must hand out that same address again.
TEST_F(ComparePool, FreedUnitsAreReusedFirstFitAndZeroFilled) {
    void* a = pool->allocate(200);
    void* b = pool->allocate(200);
    // Dirties the memory, so that the zero check below fails if a reused unit isn't cleared.
    std::memset(a, 0xAB, 200);
    pool->free(a, 200);
    void* again = pool->allocate(200);
    EXPECT_EQ(again, a);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(static_cast<unsigned char*>(again)[i], 0);
    EXPECT_LT(static_cast<char*>(a), static_cast<char*>(b));
    // Alignment for any object.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % alignof(std::max_align_t), 0u);
}

// Mixes allocations and frees, and after each step compares the pool with a separate record of
// what is live. The fixed seed lets a failing run be repeated with the same build.
TEST_F(ComparePool, RandomAllocationsNeverOverlapAndKeepTheMapTrue) {
    std::mt19937 rng(42);
    // Sorted by address, so a new range needs checking against its two neighbours alone.
    std::map<char*, std::size_t> live;
    for (int step = 0; step < 4000; ++step) {
        // About two steps in three allocate, so the pool grows over the run; with nothing live
        // there is nothing to free.
        if (live.empty() || rng() % 3) {
            // About one size in eight is drawn from up to 25000 bytes, which also reaches the
            // requests above 20000 that get a block of their own.
            std::size_t n = 1 + rng() % (rng() % 8 == 0 ? 25000 : 600);
            char* p = static_cast<char*>(pool->allocate(n));
            ASSERT_NE(p, nullptr);
            for (std::size_t i = 0; i < n; ++i)
                ASSERT_EQ(p[i], 0);
            // The nearest live range at or after the new one. If the pool handed out a live
            // address twice, this would find that same address and the check below would fail.
            auto next = live.lower_bound(p);
            if (next != live.end()) {
                ASSERT_LE(p + n, next->first);
            }
            if (next != live.begin()) {
                auto prev = std::prev(next);
                ASSERT_LE(prev->first + prev->second, p);
            }
            // Fills the range so that a later allocation reusing it shows any byte that wasn't
            // zeroed.
            std::memset(p, 0x5A, n);
            live[p] = n;
        } else {
            auto it = live.begin();
            std::advance(it, static_cast<long>(rng() % live.size()));
            pool->free(it->first, it->second);
            live.erase(it);
        }
        ASSERT_TRUE(pool->check());
    }
    for (auto& [p, n] : live)
        pool->free(p, n);
}

// How many of the coming raw allocations fail. It counts down by itself, so 1 means that the first
// try fails and a retry succeeds.
int failures_left = 0;
void* failing_allocator(std::size_t bytes) {
    if (failures_left > 0) {
        --failures_left;
        return nullptr;
    }
    return std::malloc(bytes); // not zeroed: the pool must zero it
}
bool aborted = false;

// Puts the failing allocator and a recording abort handler in place for one test. Both hooks are
// global, so the destructor must put them back, or later tests would run with them.
struct CompareShortage : ::testing::Test {
    vx::FakeHost host;
    // set_raw_allocator returns the allocator it replaces, so this one initializer both installs
    // the new one and keeps the old one.
    vx::compare::RawAllocator old = vx::compare::set_raw_allocator(&failing_allocator);
    CompareShortage() {
        aborted = false;
        vx::compare::set_abort_handler([] { aborted = true; });
    }
    ~CompareShortage() override {
        vx::compare::set_raw_allocator(old);
        vx::compare::set_abort_handler(nullptr);
        failures_left = 0;
    }
};

// Each answer follows exactly one failure. Retry asks the allocator again and succeeds, Ignore
// gives null, and Abort calls the handler, which returns here instead of ending the program, so
// the caller gets null as well.
TEST_F(CompareShortage, TheBoxOffersAbortRetryIgnore) {
    struct Case {
        vx::BoxResult answer;
        bool got;
        bool aborts;
    } cases[] = {
        {vx::BoxResult::Retry, true, false},
        {vx::BoxResult::Ignore, false, false},
        {vx::BoxResult::Abort, false, true},
    };
    for (const Case& c : cases) {
        host.boxes.clear();
        aborted = false;
        failures_left = 1;
        host.box_answers = {c.answer};
        void* p = vx::compare::get_global_memory(30000);
        EXPECT_EQ(p != nullptr, c.got);
        EXPECT_EQ(aborted, c.aborts);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, "Memory allocation failed");
        EXPECT_EQ(host.boxes[0].caption, "Out Of Memory");
        EXPECT_EQ(host.boxes[0].style, vx::box::AbortRetryIgnore | vx::box::IconError);
        if (p) {
            // The allocator uses malloc, so a zero in the last byte shows that get_global_memory
            // does the clearing.
            EXPECT_EQ(static_cast<unsigned char*>(p)[29999], 0);
            vx::compare::release_global_memory(p);
        }
    }
}

// The first block is allocated by create, so a failure there means no pool at all. The failure is
// then used up and the second create succeeds.
TEST_F(CompareShortage, APoolWithoutMemoryIsNoneAndAFullPoolGivesNone) {
    failures_left = 1;
    host.box_answers = {vx::BoxResult::Ignore};
    EXPECT_EQ(MemoryPool::create(), nullptr);
    MemoryPool* pool = MemoryPool::create();
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(pool->allocate(20000), nullptr);
    // The first 20000 bytes leave 197 units, so the next request needs a new block. When that
    // fails the request gives null and the chain keeps its single block.
    failures_left = 1;
    host.box_answers = {vx::BoxResult::Ignore};
    EXPECT_EQ(pool->allocate(20000), nullptr);
    EXPECT_EQ(pool->block_count(), 1);
    // Destroy also sets the caller's pointer to null.
    MemoryPool::destroy(pool);
    EXPECT_EQ(pool, nullptr);
}

// Loading a file goes through the same shortage box. Retry completes the load as if nothing had
// happened, while Ignore makes it fail with ENOMEM as the read error.
TEST_F(CompareShortage, ReadingAFileAsksAndRetries) {
    std::string path = ::testing::TempDir() + "vx_shortage_" + std::to_string(::getpid());
    std::ofstream(path) << "one\ntwo\n";
    vx::compare::FileText retried(path);
    failures_left = 1;
    host.box_answers = {vx::BoxResult::Retry};
    EXPECT_TRUE(retried.load());
    EXPECT_EQ(retried.line_count(), 2);
    EXPECT_EQ(host.boxes.size(), 1u);
    vx::compare::FileText ignored(path);
    failures_left = 1;
    host.box_answers = {vx::BoxResult::Ignore};
    EXPECT_FALSE(ignored.load());
    EXPECT_EQ(ignored.read_error(), ENOMEM);
    ::unlink(path.c_str());
}

} // namespace
