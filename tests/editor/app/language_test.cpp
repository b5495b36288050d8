// Choosing the language: LANGUAGE, WIN.INI's sLanguage, then the locale through [MAIN]; and
// the chosen section's texts in force, the others built in.
#include "editor/app/language.h"

#include "editor/resources/texts.h"

#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace {

struct Language : ::testing::Test {
    std::string dir, file, win_ini;
    void SetUp() override {
        dir = ::testing::TempDir() + "vx_language_XXXXXX";
        ASSERT_TRUE(::mkdtemp(dir.data()));
        file = dir + "/RIRURUZ.DLL";
        win_ini = dir + "/WIN.INI";
        std::ofstream(file)
            << "[MAIN]\nLangAvail=Deutsch,Leer\nde_AT=Wienerisch\nde=Deutsch\n"
               "fra=Francais\n[Deutsch]\nX201=Datei\nX3001=&Neu\n"
               "[Wienerisch]\nX201=Wien\n[Francais]\nX201=Fichier\nX3001=\xC9t\xE9\n"
               "[Leer]\nX3001=x\n";
    }
    void TearDown() override { vx::set_text_override({}); }
    std::string choose(const std::string& setting, const std::string& locale) {
        return vx::choose_language(file, {setting, win_ini, locale});
    }
};

TEST_F(Language, SettingWinIniAndLocaleInTheirOrder) {
    struct Case {
        const char* setting;
        const char* locale;
        const char* section;
    } cases[] = {
        {"english", "de_DE.UTF-8", ""},         // built in, whatever the locale
        {"Deutsch", "C", "Deutsch"},            // LANGUAGE wins
        {"Leer", "de_DE", ""},                  // no X201: not a language
        {"", "de_AT.UTF-8@euro", "Wienerisch"}, // the whole name first
        {"", "de_CH.UTF-8", "Deutsch"},         // then the language
        {"", "fr_FR.UTF-8", "Francais"},        // then its three-letter code
        {"", "en_GB.UTF-8", ""},
        {"", "C.UTF-8", ""},
        {"", "POSIX", ""},
        {"", "", ""},
        {"", "pt_BR", ""}, // nothing offered
    };
    for (const Case& c : cases)
        EXPECT_EQ(choose(c.setting, c.locale), c.section) << c.setting << " " << c.locale;
    std::ofstream(win_ini) << "[intl]\nsLanguage=fra\n";
    EXPECT_EQ(choose("", "de_DE.UTF-8"), "Francais") << "WIN.INI wins over the locale";
    std::ofstream(win_ini) << "[intl]\nsLanguage=enu\n";
    EXPECT_EQ(choose("", "de_DE.UTF-8"), "");
}

TEST_F(Language, TranslatedTextsAndBuiltInFallBack) {
    vx::apply_language(file, "Deutsch", vx::codepage::Page::Utf8);
    EXPECT_EQ(vx::text(3001), "&Neu");
    EXPECT_EQ(vx::text(3002), std::string(vx::builtin_text(3002)));
    // A Windows-1252 translation reaches a UTF-8 screen as UTF-8.
    vx::apply_language(file, "Francais", vx::codepage::Page::Utf8);
    EXPECT_EQ(vx::text(3001), "\xC3\x89t\xC3\xA9");
    vx::apply_language(file, "", vx::codepage::Page::Utf8);
    EXPECT_EQ(vx::text(3001), std::string(vx::builtin_text(3001)));
}

} // namespace
