// The settings the document files and the editing operations take from the settings store.
#include "editor/app/document_options.h"

#include <gtest/gtest.h>

namespace {

using namespace vx::app;

TEST(DocumentOptions, PreferencesReplaceWhatTheyDecide) {
    vx::Settings s;
    s.inword = "$";
    s.line_end = 6; // only the kind's two bits count
    s.filters = {{"C", "*.c"}};
    vx::core::EditOptions editing;
    vx::core::FileOptions files;
    apply_settings(s, editing);
    apply_settings(s, files);
    EXPECT_TRUE(editing.is_word_char('$'));
    EXPECT_EQ(files.new_line_end, vx::core::LineEndKind::Lf);
    ASSERT_EQ(files.filters.size(), 1u);
    EXPECT_EQ(files.filters[0].second, "*.c");
    // A second pass (after Preferences) leaves no mark of the old INWORD.
    s.inword = "@";
    apply_settings(s, editing);
    EXPECT_FALSE(editing.is_word_char('$'));
    EXPECT_TRUE(editing.is_word_char('@'));
}

} // namespace
