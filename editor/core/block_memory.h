// Where block buffers live: buffers of the common size come from large regions the kernel may
// back with huge pages (loading a big file then costs far fewer page faults); others from malloc.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vx::core {

// A buffer of `size` bytes, or none when memory runs out. Not thread-safe: the text store is
// used from one thread.
char* alloc_block_memory(std::uint32_t size);
// Frees a buffer from alloc_block_memory of that size.
void free_block_memory(char* p, std::uint32_t size);
// A buffer of `new_size` bytes holding the first `keep` bytes of `p` (a buffer of `size`
// bytes, given back); none, and `p` untouched, when memory runs out. A buffer that came from
// malloc grows in place where the allocator can.
char* regrow_block_memory(char* p, std::uint32_t size, std::uint32_t new_size, std::uint32_t keep);

// Regions currently mapped (tests).
std::size_t block_memory_regions();

} // namespace vx::core
