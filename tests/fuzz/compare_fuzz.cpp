// Two arbitrary inputs compared line by line: the comparison never misbehaves, and with
// Blanks off the composite gives back both inputs exactly.
#include "compare/engine/composite.h"
#include "compare/engine/line_compare.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace vx::compare;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool blanks = data[0] & 1;
    const bool refine = data[0] & 2;
    const std::size_t rest = size - 2;
    // The second byte sets the share of the remaining bytes that goes to the left file: 0 gives it
    // none, 255 all, and 128 of 10 bytes gives 1280 / 255 = 5. The cut can fall inside a line, so
    // the left text may end without a line feed.
    const std::size_t split = rest ? (static_cast<std::size_t>(data[1]) * rest) / 255 : 0;
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    FileText left(""), right("");
    left.set_content(std::string(bytes, split));
    right.set_content(std::string(bytes + split, rest - split));
    CompareResult r = compare_lines(left, right, blanks, refine);

    std::string got_left, got_right;
    std::size_t rows = 0;
    for (const CompareSection& s : r.composite) {
        const FileText& f = s.side == Side::Left ? left : right;
        // Both ends are inclusive row numbers in the section's own side, checked before they index
        // that file.
        if (s.first < 0 || s.last >= f.line_count() || s.first > s.last) std::abort();
        for (int i = s.first; i <= s.last; ++i) {
            ++rows;
            std::string_view t = f.text(i);
            switch (s.state) {
            case CompareState::Same:
                // One side's text stands for both here, so the rebuilt inputs match only if paired
                // lines are equal byte for byte.
                got_left += t, got_right += t;
                break;
            case CompareState::LinesInLeftOnly:
            case CompareState::MovedLeftSide:
                got_left += t;
                break;
            case CompareState::LinesInRightOnly:
            case CompareState::MovedRightSide:
                got_right += t;
                break;
            default:
                std::abort();
            }
        }
    }
    if (!blanks && (got_left != std::string(bytes, split) ||
                    got_right != std::string(bytes + split, rest - split)))
        std::abort();
    std::string file;
    append_composite_text(r.composite, left, right, file);
    std::size_t feeds = 0;
    for (char c : file)
        feeds += c == '\n';
    // Each composite row must yield exactly one line feed, including a last line that had none.
    if (feeds != rows) std::abort();
    return 0;
}
