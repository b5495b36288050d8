// Slot regions for block buffers of kMinBlockSize bytes.
#include "editor/core/block_memory.h"

#include "editor/core/text_block.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
// With AddressSanitizer on, slots are compiled out and each buffer is a malloc block of its own,
// so the sanitizer can watch its bounds and its lifetime.
#define VX_PLAIN_BLOCK_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_PLAIN_BLOCK_MEMORY 1
#endif
#endif

namespace vx::core {
namespace {

// A slot below `bumped` is either in use or on `free_list`; those above it have not been handed
// out since the region was mapped.
struct Region {
    char* base = nullptr;
    std::size_t bumped = 0;    // slots handed out at least once, from the start
    std::size_t live = 0;      // slots in use
    char* free_list = nullptr; // freed slots, linked through their first bytes
};

// Never destroyed: documents freed during exit may still give their buffers back.
std::vector<Region>& regions() {
    static auto* r = new std::vector<Region>;
    return *r;
}

#ifndef VX_PLAIN_BLOCK_MEMORY
constexpr std::size_t kSlot = kMinBlockSize;
constexpr std::size_t kRegionBytes = std::size_t{8} << 20; // 512 slots
constexpr std::size_t kSlotsPerRegion = kRegionBytes / kSlot;

std::size_t g_current = 0; // the region tried first

char* take_from(Region& r) {
    char* p = nullptr;
    if (r.free_list) {
        p = r.free_list;
        // free_slot stored this link in the slot itself, so it must be read before the caller
        // writes text over it.
        r.free_list = *reinterpret_cast<char**>(p);
    } else if (r.bumped < kSlotsPerRegion) {
        p = r.base + r.bumped * kSlot;
        ++r.bumped;
    } else {
        return nullptr;
    }
    ++r.live;
    return p;
}

// Tries the region that last had room, then the others in order, and maps a new one only when all
// are full.
char* alloc_slot() {
    auto& rs = regions();
    if (g_current < rs.size())
        if (char* p = take_from(rs[g_current])) return p;
    for (std::size_t i = 0; i < rs.size(); ++i)
        if (char* p = take_from(rs[i])) {
            g_current = i;
            return p;
        }
    void* m = ::mmap(nullptr, kRegionBytes, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m == MAP_FAILED) return nullptr;
#ifdef MADV_HUGEPAGE
    ::madvise(m, kRegionBytes, MADV_HUGEPAGE);
#endif
    Region r;
    r.base = static_cast<char*>(m);
    // Growing the vector may throw; the mapping is then given back and the failure reported as
    // none, like any other lack of memory.
    try {
        rs.push_back(r);
    } catch (...) {
        ::munmap(m, kRegionBytes);
        return nullptr;
    }
    g_current = rs.size() - 1;
    return take_from(rs.back());
}

// Finds the owning region by address; false when `p` lies in none.
bool free_slot(char* p) {
    auto& rs = regions();
    for (std::size_t i = 0; i < rs.size(); ++i) {
        Region& r = rs[i];
        if (p < r.base || p >= r.base + kRegionBytes) continue;
        *reinterpret_cast<char**>(p) = r.free_list;
        r.free_list = p;
        if (--r.live == 0) {
            // An empty region goes back to the system.
            ::munmap(r.base, kRegionBytes);
            rs.erase(rs.begin() + static_cast<std::ptrdiff_t>(i));
            // Erasing shifts the later indexes: with three regions and g_current 2, dropping
            // region 0 leaves 2 past the end. `r` is no longer valid here either.
            g_current = rs.empty() ? 0 : rs.size() - 1;
        }
        return true;
    }
    return false;
}
#endif

} // namespace

// The size alone picks the source, so a buffer must be freed or regrown with the exact size it was
// allocated with.
char* alloc_block_memory(std::uint32_t size) {
#ifndef VX_PLAIN_BLOCK_MEMORY
    if (size == kSlot) return alloc_slot();
#endif
    return static_cast<char*>(std::malloc(size));
}

void free_block_memory(char* p, std::uint32_t size) {
    if (!p) return;
#ifndef VX_PLAIN_BLOCK_MEMORY
    if (size == kSlot && free_slot(p)) return;
#else
    (void)size;
#endif
    std::free(p);
}

char* regrow_block_memory(char* p, std::uint32_t size, std::uint32_t new_size, std::uint32_t keep) {
#ifndef VX_PLAIN_BLOCK_MEMORY
    // realloc cannot take a slot, nor produce one, so a slot size on either side means allocate,
    // copy and free.
    const bool slots = size == kSlot || new_size == kSlot;
#else
    const bool slots = false;
#endif
    if (!slots) return static_cast<char*>(std::realloc(p, new_size));
    char* m = alloc_block_memory(new_size);
    if (!m) return nullptr;
    // `keep` must not exceed either size.
    std::memcpy(m, p, keep);
    free_block_memory(p, size);
    return m;
}

// Stays 0 in a build with plain block memory.
std::size_t block_memory_regions() {
    return regions().size();
}

} // namespace vx::core
