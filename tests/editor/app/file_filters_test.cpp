// Filter texts: the last character is the separator; malformed texts are refused.
#include "editor/core/file_filters.h"

#include "editor/resources/texts.h"

#include <gtest/gtest.h>

namespace {

using vx::FileFilter;

TEST(FileFilters, ParseTakesTheLastCharacterAsSeparator) {
    EXPECT_EQ(vx::parse_filter_text("Text Files|*.txt|"),
              (std::vector<FileFilter>{{"Text Files", "*.txt"}}));
    // The text ends in ';', so that splits it; no '|' is needed.
    EXPECT_EQ(vx::parse_filter_text("Project Files;*.vpj;All;*.*;"),
              (std::vector<FileFilter>{{"Project Files", "*.vpj"}, {"All", "*.*"}}));
    // Parts must come in pairs with neither empty: "A|B|C|" has three, "|*.a|" lacks a name, and
    // "" has no last character to split at.
    for (const char* bad : {"", "|", "A|", "A|B|C|", "A||", "|*.a|", "A|*.a||"})
        EXPECT_FALSE(vx::parse_filter_text(bad)) << bad;
}

TEST(FileFilters, FormatPicksASeparatorNoPartHolds) {
    EXPECT_EQ(vx::format_filter_text({{"C", "*.c"}, {"H", "*.h"}}), "C|*.c|H|*.h|");
    // The name holds '|', so '#' is used, and it closes the text where parsing looks for it.
    EXPECT_EQ(vx::format_filter_text({{"A|B", "*.x"}}), "A|B#*.x#");
    EXPECT_EQ(vx::format_filter_text({}), "");
}

TEST(FileFilters, DefaultComesThroughTheLanguageButMustParse) {
    vx::set_text_override([](int n) -> std::optional<std::string> {
        if (n == 2024) return std::string("Quellen|*.c|");
        return std::nullopt;
    });
    EXPECT_EQ(vx::default_filters(), (std::vector<FileFilter>{{"Quellen", "*.c"}}));
    vx::set_text_override([](int n) -> std::optional<std::string> {
        // One part without a pattern does not parse, so the built-in list is used.
        if (n == 2024) return std::string("kaputt|");
        return std::nullopt;
    });
    EXPECT_EQ(vx::default_filters().front(), (FileFilter{"All files", "*"}));
    // The override outlives the test; an empty one removes it for those that follow.
    vx::set_text_override({});
}

} // namespace
