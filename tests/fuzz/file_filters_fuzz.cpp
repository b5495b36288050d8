// A PROFILTERS value of any shape: parsing never misbehaves, and a parsed list written back
// reads as the same list.
#include "editor/core/file_filters.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto filters = vx::parse_filter_text(text);
    if (!filters) return 0;
    std::string written = vx::format_filter_text(*filters);
    if (written.empty()) return 0; // every separator taken: nothing is written
    auto back = vx::parse_filter_text(written);
    if (!back || *back != *filters) std::abort();
    return 0;
}
