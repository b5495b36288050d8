// The built-in text tables: order, uniqueness, and texts that other code depends on verbatim.
#include "editor/resources/builtin_texts.h"
#include "editor/resources/texts.h"

#include <gtest/gtest.h>

namespace {

using vx::NumberedText;

// The strict comparison of neighbours checks order and uniqueness at once. On an empty table the
// assertion leaves only this helper, so the caller still goes on to the next table.
void expect_sorted_unique(std::span<const NumberedText> table) {
    ASSERT_FALSE(table.empty());
    for (std::size_t i = 1; i < table.size(); ++i)
        EXPECT_LT(table[i - 1].number, table[i].number) << "after " << table[i - 1].number;
    for (const NumberedText& t : table)
        EXPECT_FALSE(t.text.empty()) << t.number;
}

TEST(BuiltinTexts, TablesAreSortedUniqueAndNonEmpty) {
    expect_sorted_unique(vx::builtin_text_table());
    expect_sorted_unique(vx::compare_text_table());
}

TEST(BuiltinTexts, SpotChecksAcrossTheProgram) {
    // Texts must match byte for byte, including leading and double spaces, line breaks and the raw
    // 0xFF byte. The texts of one command share their last digits: 1089 is the name HelpAbout and
    // 3089 its menu text, and 1001 is FileNew and 5001 its status help.
    struct Case {
        int number;
        std::string_view text;
    } cases[] = {
        {218, "Vorelix"},
        {219, "VORELIX.INI"},
        {211, "Out of memory.  Close a document and retry."},
        {207, "%s has been changed.  Save file before closing?"},
        {2047, "You can cut a selection greater than 64K to the clipboard, but "},
        {2003, "  Pasting column block..."},
        {2009, " Recording Macro "},
        {2010, " Line %lu Col %u"},
        {2024, "All files|*|C/C++ sources|*.c;*.h;*.cc;*.cpp;*.cxx;*.hh;*.hpp|Python|*.py|Shell "
               "scripts|*.sh;*.bash|Makefiles|Makefile;makefile;GNUmakefile;*.mk|Resource "
               "files|*.rc;*.def|Text files|*.txt|"},
        {2068, "NULL character encountered in file.  Replace with '\xFF' (ASCII value 255) "
               "character?"},
        {2612, "Changes made to the Horizontal Scrollbar setting\nwill take effect for new "
               "windows"},
        {2039, "Save %s before %s?"},
        {2585, "Key Assignments"},
        {2619, "&Help"},
        {47, "NEW"},
        {67, "FILEICON"},
        {1001, "FileNew"},
        {1089, "HelpAbout"},
        {3072, "Con&figure..."},
        {3089, "&About Vorelix..."},
        {4004, "&Window"},
        {4007, "&Macro"},
        {5001, "Open new document window"},
        {5206, "Show or hide control bar"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vx::builtin_text(c.number), c.text) << c.number;
}

// A number without an entry yields an empty text, not an error. As the tables hold no empty texts,
// an empty result means that the number is absent, whether it falls in a gap, like 206 just before
// 207, or outside the range, like -1.
TEST(BuiltinTexts, GapsAndCommandsWithoutHelpHaveNoText) {
    // EditUp has no status help; 10102 is the script table's error text, which has no wording.
    for (int n : {0, 206, 5021, 5066, 10102, 3021, -1})
        EXPECT_EQ(vx::builtin_text(n), "") << n;
}

TEST(BuiltinTexts, ComparisonMenuTextsAreTheirOwn) {
    // Searches the comparison table directly, because its numbers overlap with those of the main
    // one: 201 is a menu text here and an error message there.
    auto cmp = [](int n) { return vx::find_numbered_text(vx::compare_text_table(), n); };
    EXPECT_EQ(cmp(111), "Compare &Files...");
    EXPECT_EQ(cmp(115), "E&xit\tShift+X");
    EXPECT_EQ(cmp(201), "Show &Identical Files");
    EXPECT_EQ(vx::builtin_text(201), "Can't open the file '%s'");
}

} // namespace
