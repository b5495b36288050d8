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

// Regions currently mapped (tests).
std::size_t block_memory_regions();

} // namespace vx::core
