// The scan-format language, one table of formats and lines.
#include "editor/tools/scan_format.h"

#include <gtest/gtest.h>

namespace vx::tools {
namespace {

struct ScanCase {
    const char* format;
    const char* line;
    std::size_t assigned;
    ScanFields fields;
};

TEST(ScanFormat, ConversionsAndStops) {
    const ScanCase cases[] = {
        // The classic pattern takes everything before "(", the digits, then the rest.
        {"%[^(](%[0-9]) : %[^~]",
         "MAIN.C(12) : error C2065: 'x'",
         3,
         {"MAIN.C", "12", "error C2065: 'x'", "", ""}},
        // %s skips blanks, a blank in the format matches none too.
        {"%s%s%[^:]:%[^~]",
         "Error MAIN.C 12: Undefined",
         4,
         {"Error", "MAIN.C", " 12", " Undefined", ""}},
        // A failing literal stops: the fields assigned until then stay.
        {"%[^:]:%[0-9]:", "main.c: In function", 1, {"main.c", "", "", "", ""}},
        // A set that does not match the first character fails (no empty runs).
        {"%[0-9]x", "abc", 0, {}},
        // Suppressed conversions take no field number; widths limit.
        {"%*[a-z]%2c%3[0-9]%s", "abcXY12345 tail", 3, {"XY", "123", "45", "", ""}},
        // "%%" matches one percent sign; %d takes a sign and digits as text.
        {"%d%%%[^~]", "  -42% done", 2, {"-42", " done", "", "", ""}},
        // "]" first in a set belongs to it; "-" at the end is literal.
        {"%[]a-]", "]a-b", 1, {"]a-", "", "", "", ""}},
        // Only five fields assign; the sixth scans on without one.
        {"%c%c%c%c%c%c%c", "abcdefg", 5, {"a", "b", "c", "d", "e"}},
        // An unknown conversion or an unclosed set ends the scan.
        {"%s %q %s", "one two three", 1, {"one", "", "", "", ""}},
        {"%[abc", "abc", 0, {}},
        // A format ending in "%" scans nothing more.
        {"%s%", "word", 1, {"word", "", "", "", ""}},
    };
    for (const ScanCase& c : cases) {
        ScanFields f;
        f[4] = "stale"; // every field is emptied before the line
        EXPECT_EQ(scan_format(c.format, c.line, f), c.assigned) << c.format << " | " << c.line;
        EXPECT_EQ(f, c.fields) << c.format << " | " << c.line;
    }
}

} // namespace
} // namespace vx::tools
