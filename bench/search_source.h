// The generated 200 MB program text the search benchmarks share.
#pragma once

#include <cstdint>
#include <string>

namespace vx::bench {

inline constexpr std::uint64_t kSearchSourceBytes = 200ull << 20;
inline constexpr const char* kSearchNeedle = "Zanzibar_quokka_77"; // once, at 99% of the file
inline constexpr const char* kSearchCommon = "value"; // about one line in five holds it

// The size of a file, 0 when it cannot be read.
std::uint64_t file_size(const std::string& path);

// Program text made of a fixed vocabulary, kSearchSourceBytes long, made once at `path`;
// nothing in it matches the needles except the lines put in at 99% of the file.
void make_search_source(const std::string& path);

} // namespace vx::bench
