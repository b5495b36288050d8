// Any bytes as a line: the map's unit edges step forward and stay inside the text, each edge
// round-trips byte -> cell -> byte, a byte inside a unit belongs to it, and the checkpoints
// give the same answers as a walk from the start.
#include "editor/core/cell_map.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace vx::core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    CellRules r{1u + data[0] % 16u, (data[0] & 0x80) != 0};
    std::string_view line(reinterpret_cast<const char*>(data) + 1, size - 1);
    CellIndex index(line, r);
    std::uint32_t e = 0;
    std::uint64_t cell = 0;
    while (e < line.size()) {
        CellUnit u = unit_at(line, e, cell, r);
        std::uint32_t n = next_edge(line, e, r);
        if (u.length == 0 || n != e + u.length || n > line.size() || u.width == 0) std::abort();
        if (cell_of_byte(line, e, r) != cell || cell_of_byte(line, e, r, &index) != cell)
            std::abort();
        if (byte_of_cell(line, cell, r, Snap::Before) != CellPos{e, cell}) std::abort();
        if (byte_of_cell(line, cell, r, Snap::Nearer, &index) != CellPos{e, cell}) std::abort();
        if (prev_edge(line, n, r) != e) std::abort();
        for (std::uint32_t b = e + 1; b < n; ++b)
            if (unit_start(line, b, r) != e) std::abort();
        cell += u.width;
        e = n;
    }
    if (line_cells(line, r) != cell || index.cells() != cell) std::abort();
    return 0;
}
