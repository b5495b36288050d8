// A column block on the system clipboard: plain lines for other programs (no marker line),
// its shape back through the private type for the editor.
#include "editor/app/qt/desktop_commands.h"
#include "editor/core/column_block.h"
#include "platform/host/qt/qt_host.h"
#include "tests/support/qt_test_app.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {
using namespace vx::app;
using vx::core::make_column_block;

TEST(ColumnClipboard, OtherProgramsSeeTheRowsJoinedByTheirLineEnd) {
    struct Case {
        std::string clipboard;
        std::optional<std::string> plain;
    } cases[] = {
        {make_column_block({"ab", "cd", "ef"}, "\n"), "ab\ncd\nef"},
        {make_column_block({"ab ", "c  "}, "\r\n"), "ab \r\nc  "},
        {make_column_block({"x"}, "\r"), "x"},
        {make_column_block({}, "\n"), ""},
        {"ab\ncd\n", std::nullopt}, // stream text stays as it is
        {"", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(column_block_plain_text(c.clipboard), c.plain) << c.clipboard;
}

TEST(ColumnClipboard, TheEditorReadsTheBlockBackWhileOthersReadPlainLines) {
    vx::testing::qt_app();
    vx::QtHost host;
    install_column_clipboard(host);
    QClipboard* clip = QGuiApplication::clipboard();

    const std::string block = make_column_block({"ab", "cd"}, "\n");
    ASSERT_TRUE(host.set_clipboard_text(block));
    EXPECT_EQ(clip->text(), "ab\ncd");
    EXPECT_FALSE(clip->text().contains("Vorelix"));
    ASSERT_NE(clip->mimeData(), nullptr);
    EXPECT_TRUE(clip->mimeData()->hasFormat(kColumnBlockMime));
    EXPECT_EQ(host.clipboard_text(), block);

    // Stream text goes as text alone; another program's text replaces the block.
    ASSERT_TRUE(host.set_clipboard_text("one\ntwo"));
    EXPECT_FALSE(clip->mimeData()->hasFormat(kColumnBlockMime));
    EXPECT_EQ(host.clipboard_text(), "one\ntwo");
    ASSERT_TRUE(host.set_clipboard_text(block));
    clip->setText("from a terminal");
    EXPECT_EQ(host.clipboard_text(), "from a terminal");
}

} // namespace
