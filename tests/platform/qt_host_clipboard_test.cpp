// The system clipboard through the Qt host: UTF-8 bytes both ways, shared rather than copied,
// and read back from whichever plain form another program offered.
#include "platform/host/qt/qt_host.h"
#include "tests/support/qt_test_app.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cstring>

namespace {

const QString kUtf8 = QStringLiteral("text/plain;charset=utf-8");

TEST(QtHostClipboard, TextGoesAsUtf8BytesSharedWithTheClipboard) {
    vx::testing::qt_app();
    vx::QtHost host;
    QClipboard* clip = QGuiApplication::clipboard();
    const std::string text = "caf\xC3\xA9 \xE2\x82\xAC\r\nline\n";
    ASSERT_TRUE(host.fill_clipboard(
        text.size(), [&](char* out) { std::memcpy(out, text.data(), text.size()); }));
    const QMimeData* data = clip->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->data(kUtf8).toStdString(), text);
    EXPECT_EQ(data->data("text/plain").toStdString(), text);
    EXPECT_EQ(clip->text(), QString::fromUtf8(text.c_str())); // what other Qt programs read
    ASSERT_TRUE(host.clipboard_has_text());
    std::optional<vx::ClipboardText> back = host.clipboard_bytes();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->bytes(), text);
    // The bytes are the clipboard's own buffer, not a copy of it.
    EXPECT_EQ(back->bytes().data(), data->data(kUtf8).constData());
    // The text survives the clipboard's next owner while it is held.
    clip->setText("next");
    EXPECT_EQ(back->bytes(), text);

    ASSERT_TRUE(host.set_clipboard_text("\xC3\xBC"));
    EXPECT_EQ(clip->text(), QString::fromUtf8("\xC3\xBC"));
}

TEST(QtHostClipboard, AnotherProgramsPlainTextIsReadInEachForm) {
    vx::testing::qt_app();
    vx::QtHost host;
    QClipboard* clip = QGuiApplication::clipboard();
    const std::string want = "na\xC3\xAFve\nx";
    struct Case {
        const char* what;
        void (*offer)(QMimeData&, const std::string&);
    } cases[] = {
        {"a string",
         [](QMimeData& m, const std::string& t) { m.setText(QString::fromStdString(t)); }},
        {"text/plain bytes",
         [](QMimeData& m, const std::string& t) {
             m.setData("text/plain", QByteArray::fromStdString(t));
         }},
        {"UTF-8 bytes only",
         [](QMimeData& m, const std::string& t) {
             m.setData(kUtf8, QByteArray::fromStdString(t));
         }},
    };
    for (const Case& c : cases) {
        auto* data = new QMimeData;
        c.offer(*data, want);
        clip->setMimeData(data);
        EXPECT_TRUE(host.clipboard_has_text()) << c.what;
        std::optional<vx::ClipboardText> got = host.clipboard_bytes();
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(got->bytes(), want) << c.what;
    }
    auto* picture = new QMimeData;
    picture->setData("image/png", QByteArray("\x89PNG", 4));
    clip->setMimeData(picture);
    EXPECT_FALSE(host.clipboard_has_text());
    EXPECT_FALSE(host.clipboard_bytes());
    clip->clear();
    EXPECT_FALSE(host.clipboard_bytes());
}

TEST(QtHostClipboard, OfferedTextIsMadeOnlyWhenAskedForAndOnce) {
    vx::testing::qt_app();
    vx::QtHost host;
    // A private form whose plain text is the bytes after a marker.
    host.set_private_form({QStringLiteral("application/x-test-block"),
                           [](std::string_view b) -> std::optional<std::string> {
                               if (!b.starts_with("#")) return std::nullopt;
                               return std::string(b.substr(1));
                           }});
    QClipboard* clip = QGuiApplication::clipboard();
    int made = 0;
    host.offer_clipboard_text(
        [&made]() -> std::optional<std::string> {
            ++made;
            return "#a\xC3\xA9\nb";
        },
        true);
    EXPECT_EQ(made, 0);
    const QMimeData* data = clip->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasText());
    EXPECT_TRUE(data->hasFormat(kUtf8));
    EXPECT_EQ(made, 0);
    EXPECT_EQ(data->data(kUtf8).toStdString(), "a\xC3\xA9\nb"); // the plain form
    EXPECT_EQ(data->data("application/x-test-block").toStdString(), "#a\xC3\xA9\nb");
    EXPECT_EQ(host.clipboard_text(), "#a\xC3\xA9\nb"); // the editor reads the whole form
    EXPECT_EQ(made, 1);

    // Nothing to give (the selection went with its text): no text, and no private form when
    // none was asked for.
    host.offer_clipboard_text([]() -> std::optional<std::string> { return std::nullopt; }, false);
    EXPECT_FALSE(clip->mimeData()->hasFormat("application/x-test-block"));
    EXPECT_EQ(clip->mimeData()->data(kUtf8), QByteArray());
}

} // namespace
