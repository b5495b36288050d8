// MemoryPool and the program's access to system memory with the shortage box.
#include "compare/engine/memory_pool.h"

#include "compare/engine/compare_texts.h"
#include "platform/host/host.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace vx::compare {
namespace {

void* system_calloc(std::size_t bytes) {
    return std::calloc(1, bytes);
}

RawAllocator raw_allocator = &system_calloc;
AbortHandler abort_handler = nullptr;

} // namespace

RawAllocator set_raw_allocator(RawAllocator allocator) {
    RawAllocator old = raw_allocator;
    raw_allocator = allocator ? allocator : &system_calloc;
    return old;
}

void set_abort_handler(AbortHandler handler) {
    abort_handler = handler;
}

bool ask_retry_after_shortage() {
    BoxResult answer = host().message_box(txt::text(txt::MemoryAllocationFailed),
                                          txt::text(txt::OutOfMemoryCaption),
                                          box::AbortRetryIgnore | box::IconError);
    if (answer == BoxResult::Retry) return true;
    if (answer == BoxResult::Abort && abort_handler) abort_handler();
    return false;
}

void* get_global_memory(std::size_t bytes) {
    for (;;) {
        if (void* p = raw_allocator(bytes)) {
            // The replacement allocator of a test need not zero; the contract does.
            if (raw_allocator != &system_calloc) std::memset(p, 0, bytes);
            return p;
        }
        if (!ask_retry_after_shortage()) return nullptr;
    }
}

void release_global_memory(void* block) {
    std::free(block);
}

// Block layout: this header, then the unit map, inside units 1 and 2.
struct MemoryPool::Block {
    Block* next;    // next block of the chain; none for the last
    int number;     // index in the pool's blocks_, written into each allocation
    int free_units; // equals the number of set bits in `map`
    std::uint32_t
        map[kUnitsPerBlock / 32]; // bit set = unit free; unit k is bit k % 32 of word k / 32
};

MemoryPool* MemoryPool::create() {
    // The pool object itself is tiny; it lives on the ordinary heap.
    auto* pool = new (std::nothrow) MemoryPool();
    if (pool && !pool->new_block()) {
        delete pool;
        return nullptr;
    }
    return pool;
}

void MemoryPool::destroy(MemoryPool*& pool) {
    if (!pool) return;
    delete pool;
    pool = nullptr;
}

MemoryPool::~MemoryPool() {
    for (Block* b = first_; b;) {
        Block* next = b->next;
        release_global_memory(b);
        b = next;
    }
}

MemoryPool::Block* MemoryPool::new_block() {
    static_assert(sizeof(Block) <= kHeaderUnits * kUnitBytes);
    if (blocks_.size() >= 0xFFFF) return nullptr; // block numbers are 16-bit
    auto* b = static_cast<Block*>(get_global_memory(kBlockBytes));
    if (!b) return nullptr;
    try {
        blocks_.push_back(b);
    } catch (const std::bad_alloc&) {
        release_global_memory(b);
        return nullptr;
    }
    b->number = static_cast<int>(blocks_.size() - 1);
    std::memset(b->map, 0xFF, sizeof b->map);
    b->map[0] &= ~std::uint32_t{3}; // units 1 and 2 hold the header
    b->free_units = kUnitsPerBlock - kHeaderUnits;
    if (!first_) {
        first_ = b;
        b->next = nullptr;
    } else { // directly after the first block
        b->next = first_->next;
        first_->next = b;
    }
    return b;
}

void* MemoryPool::take_from(Block* block, int number, int units, std::size_t n) {
    if (block->free_units < units) return nullptr;
    // First fit in unit order; runs may cross the words of the map.
    int run = 0;
    for (int k = kHeaderUnits; k < kUnitsPerBlock; ++k) {
        if (block->map[k / 32] >> (k % 32) & 1u) {
            if (++run == units) {
                int start = k - units + 1;
                for (int j = start; j <= k; ++j)
                    block->map[j / 32] &= ~(1u << (j % 32));
                block->free_units -= units;
                auto* base = reinterpret_cast<unsigned char*>(block) + start * kUnitBytes;
                std::uint16_t ref = static_cast<std::uint16_t>(number);
                std::memcpy(base, &ref, sizeof ref);
                std::memset(base + kBackReference, 0, n);
                return base + kBackReference;
            }
        } else {
            run = 0;
        }
    }
    return nullptr;
}

void* MemoryPool::allocate(std::size_t n) {
    if (n == 0) return nullptr;
    if (n >= kLargeRequest) return get_global_memory(n);
    const int units = units_for(n);
    for (Block* b = first_; b; b = b->next)
        if (void* p = take_from(b, b->number, units, n)) return p;
    Block* b = new_block();
    if (!b) return nullptr;
    return take_from(b, b->number, units, n);
}

void MemoryPool::free(void* address, std::size_t n) {
    if (n == 0 || !address) return;
    if (n >= kLargeRequest) {
        release_global_memory(address);
        return;
    }
    auto* base = static_cast<unsigned char*>(address) - kBackReference;
    std::uint16_t ref = 0;
    std::memcpy(&ref, base, sizeof ref);
    if (ref >= blocks_.size()) return;
    Block* b = blocks_[ref];
    auto offset = base - reinterpret_cast<unsigned char*>(b);
    if (offset < 0 || static_cast<std::size_t>(offset) >= kBlockBytes) return;
    const int start = static_cast<int>(offset / static_cast<std::ptrdiff_t>(kUnitBytes));
    const int units = units_for(n);
    for (int j = start; j < start + units && j < kUnitsPerBlock; ++j)
        b->map[j / 32] |= 1u << (j % 32);
    b->free_units += units;
}

int MemoryPool::block_count() const {
    return static_cast<int>(blocks_.size());
}

int MemoryPool::chain_position(const void* address) const {
    auto* p = static_cast<const unsigned char*>(address);
    int pos = 0;
    for (const Block* b = first_; b; b = b->next, ++pos) {
        auto* start = reinterpret_cast<const unsigned char*>(b);
        if (p >= start && p < start + kBlockBytes) return pos;
    }
    return -1;
}

int MemoryPool::free_units(int chain_position) const {
    int pos = 0;
    for (const Block* b = first_; b; b = b->next, ++pos)
        if (pos == chain_position) return b->free_units;
    return -1;
}

bool MemoryPool::check() const {
    for (const Block* b = first_; b; b = b->next) {
        int set = 0;
        for (std::uint32_t w : b->map)
            set += __builtin_popcount(w);
        if (set != b->free_units || (b->map[0] & 3u) != 0) return false;
    }
    return true;
}

} // namespace vx::compare
