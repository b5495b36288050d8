// Text by number with a language hook, and formatting that never trusts a translation.
#include "editor/resources/text_format.h"
#include "editor/resources/texts.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Installs a language of a few texts for the length of one test.
class Language : public ::testing::Test {
  protected:
    std::map<int, std::string> texts;
    void SetUp() override {
        vx::set_text_override([this](int n) -> std::optional<std::string> {
            auto it = texts.find(n);
            if (it == texts.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override { vx::set_text_override({}); }
};

TEST_F(Language, TranslationFirstThenBuiltinThenEmpty) {
    texts[3001] = "&Neu";
    texts[3002] = ""; // an empty translation counts as none
    EXPECT_EQ(vx::text(3001), "&Neu");
    EXPECT_EQ(vx::text(3002), "&Open...");
    EXPECT_EQ(vx::text(99999), "");
    vx::set_text_override({});
    EXPECT_EQ(vx::text(3001), "&New");
}

TEST_F(Language, OverlongTranslationIsCut) {
    texts[2025] = std::string(400, 'x');
    EXPECT_EQ(vx::text(2025).size(), vx::kMaxTextLength);
}

TEST_F(Language, FormatUsesTranslationOnlyWhenConversionsMatch) {
    struct Case {
        const char* translation;
        const char* want;
    } cases[] = {
        {"Datei '%s' fehlt", "Datei 'a.c' fehlt"},         // same conversions
        {"%s %s", "Can't open the file 'a.c'"},            // one too many
        {"kein Platzhalter", "Can't open the file 'a.c'"}, // one too few
        {"%n%s", "Can't open the file 'a.c'"},             // unsupported conversion
        {"%d", "Can't open the file 'a.c'"},               // other kind
        {"100%% '%-6s'", "100% 'a.c   '"},                 // flags and %% are fine
    };
    for (const Case& c : cases) {
        texts[201] = c.translation;
        EXPECT_EQ(vx::format_text(201, "a.c"), c.want) << c.translation;
    }
}

TEST_F(Language, ArgumentTextIsNeverAFormat) {
    EXPECT_EQ(vx::format_text(2051, "%s%n%x"), "'%s%n%x' not found.");
    EXPECT_EQ(vx::format_text(2039, "a.c", "compiling"), "Save a.c before compiling?");
    EXPECT_EQ(vx::format_text(2010, 70000LL, 12LL), " Line 70000 Col 12");
}

TEST(TextFormat, ShapesAndEdgeCases) {
    using K = vx::ConversionKind;
    EXPECT_EQ(vx::format_shape(" Line %lu Col %u").kinds, (std::vector<K>{K::Number, K::Number}));
    EXPECT_TRUE(vx::format_shape("100%%").kinds.empty());
    EXPECT_FALSE(vx::format_shape("50%").ok);
    EXPECT_FALSE(vx::format_shape("%*d").ok);

    std::vector<vx::FormatArg> args{std::string_view("abc"), 42LL};
    EXPECT_EQ(vx::format_args("[%.2s|%05d]", args), "[ab|00042]");
    EXPECT_EQ(vx::format_args("%d %s", args), " ");          // wrong kinds print nothing
    EXPECT_EQ(vx::format_args("%s %d %s", args), "abc 42 "); // a missing argument prints nothing
    EXPECT_EQ(vx::format_args("trail %", args), "trail %");
    // Widths are capped, so a hostile width cannot make a huge text.
    std::vector<vx::FormatArg> num{42LL};
    EXPECT_EQ(vx::format_args("%999999999d", num).size(),
              static_cast<std::size_t>(vx::kMaxFieldWidth));
    std::vector<vx::FormatArg> neg{-1LL};
    EXPECT_EQ(vx::format_args("%u %hu %d", neg), "4294967295  "); // only the first is given
}

} // namespace
