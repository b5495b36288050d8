// Numbered texts as Qt text: through the host's code page, so a translated text with accented
// letters reads as written in the character set in force.
#include "editor/resources/qt/qt_texts.h"
#include "editor/resources/texts.h"
#include "platform/host/qt/qt_host.h"
#include "tests/support/qt_test_app.h"

#include <gtest/gtest.h>

namespace {

TEST(QtTexts, TranslatedTextsFollowTheCharacterSet) {
    vx::set_text_override([](int n) -> std::optional<std::string> {
        if (n == 2012) return std::string("IN\xc9");            // Windows-1252 "INÉ"
        if (n == 2013) return std::string("\xc3\xa9t\xc3\xa9"); // UTF-8 "été"
        return std::nullopt;
    });
    EXPECT_EQ(vx::qtext::text(2012), QString::fromUtf8("IN\xc3\x89")); // no host: Windows-1252
    vx::testing::qt_app();
    vx::QtHost host;
    vx::set_host(&host);
    host.set_charset(0); // ANSI
    EXPECT_EQ(vx::qtext::text(2012), QString::fromUtf8("IN\xc3\x89"));
    EXPECT_EQ(vx::qtext::from_qstring(QString::fromUtf8("\xc3\xa9")), "\xe9");
    host.set_charset(vx::codepage::kUtf8Charset);
    EXPECT_EQ(vx::qtext::text(2013), QString::fromUtf8("\xc3\xa9t\xc3\xa9"));
    vx::set_host(nullptr);
    vx::set_text_override({});
    // A dialog's own label wins only while the number is not translated.
    EXPECT_EQ(vx::qtext::label(2503, "C&ancel"), QStringLiteral("C&ancel"));
}

} // namespace
