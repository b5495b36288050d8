// MemoryPool: a sub-allocator carving small zero-filled objects out of 32 KB blocks by a
// map of 64-byte units; large requests get a block of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vx::compare {

// Asks the system for `bytes` of zero-filled memory. On failure shows the shortage box
// ("Memory allocation failed", caption "Out Of Memory", Abort/Retry/Ignore): Retry asks
// again, Ignore gives up, Abort runs the abort handler and gives up. Null when given up.
void* get_global_memory(std::size_t bytes);
void release_global_memory(void* block);

// The shortage box alone, for callers whose own allocation failed: true when the user
// chose Retry. Abort runs the abort handler first.
bool ask_retry_after_shortage();

// What Abort does (the program quits with status 2, trouble); none by default.
using AbortHandler = void (*)();
void set_abort_handler(AbortHandler handler);

// The system allocator behind get_global_memory; tests replace it to simulate shortage.
// Returns the previous one.
using RawAllocator = void* (*)(std::size_t bytes);
RawAllocator set_raw_allocator(RawAllocator allocator);

class MemoryPool {
  public:
    static constexpr std::size_t kBlockBytes = 32768;
    static constexpr std::size_t kUnitBytes = 64;
    static constexpr int kUnitsPerBlock = 512;
    static constexpr int kHeaderUnits = 2; // header and unit map, marked used in every block
    // Requests of this size and above get a block of their own.
    static constexpr std::size_t kLargeRequest = 20001;
    // Every small allocation starts with this back-reference (its block's number); it
    // keeps the caller's memory aligned for any object.
    static constexpr std::size_t kBackReference = 16;

    // Units a small request of n bytes takes: room for n bytes and the back-reference.
    static constexpr int units_for(std::size_t n) {
        return static_cast<int>((n + kBackReference + kUnitBytes - 1) / kUnitBytes);
    }

    // Makes a pool with its first block; none when memory was refused.
    static MemoryPool* create();
    // Releases every block of the pool; the pointer is set to none.
    static void destroy(MemoryPool*& pool);

    // n zero-filled bytes, or none (n == 0, or memory refused).
    void* allocate(std::size_t n);
    // Returns the memory of an earlier allocate(n) with the same n; n == 0 does nothing.
    void free(void* address, std::size_t n);

    // Queries for tests and checks: blocks in chain order, the chain position of the block
    // an address lies in (-1 when none), and free units of the block at a chain position.
    int block_count() const;
    int chain_position(const void* address) const;
    int free_units(int chain_position) const;
    // Verifies every block's free count against its map; false on disagreement.
    bool check() const;

    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

  private:
    struct Block;
    MemoryPool() = default;
    ~MemoryPool();
    Block* new_block();
    void* take_from(Block* block, int number, int units, std::size_t n);

    Block* first_ = nullptr;     // chain: first, then the newest, ..., the second made
    std::vector<Block*> blocks_; // by block number (the back-reference)
};

} // namespace vx::compare
