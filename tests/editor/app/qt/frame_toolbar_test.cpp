// The frame's toolbar offscreen: placed from TOOLBAR and DOCK, written back on exit, and
// buttons added and removed by request.
#include "editor/app/language.h"
#include "editor/app/qt/frame_toolbar.h"
#include "editor/app/qt/frame_window.h"
#include "editor/app/qt/toolbar_pictures.h"
#include "editor/app/settings.h"
#include "editor/resources/texts.h"
#include "platform/profile/profile.h"
#include "tests/support/qt_test_app.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QDockWidget>
#include <QToolBar>
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace vx::app {
namespace {

// The numbers read as left, top, right, bottom, and a rectangle counts as unusable when twice the
// left plus the top plus the right comes to 0 in 16 bits. For "16384,0,32768,9" that is 32768 + 0
// + 32768 = 65536, which wraps to 0. The bottom takes no part, so the 9 does not save it.
// "100,120,400" gives 200 + 120 + 400 = 720 and is accepted.
TEST(ToolbarLayout, UnusableRectangleFollowsTheSixteenBitRule) {
    EXPECT_FALSE(floating_rect("0,0,0,0"));
    EXPECT_FALSE(floating_rect("-10,20,0,100")) << "-20 + 20 + 0";
    EXPECT_FALSE(floating_rect("16384,0,32768,9")) << "wraps to 0 in 16 bits";
    EXPECT_FALSE(floating_rect(""));
    const auto r = floating_rect("100,120,400");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->right, 400);
    EXPECT_EQ(r->bottom, 0) << "a missing number is 0";
    EXPECT_EQ(start_side("bottom"), DockSide::Bottom);
    // The two lookups part on an unknown word: at the start it falls back to the top, while for a
    // toggle it means no dock side. An empty word still toggles to the top.
    EXPECT_EQ(start_side("Nowhere"), DockSide::Top);
    EXPECT_EQ(toggle_side(""), DockSide::Top);
    EXPECT_EQ(toggle_side("Nowhere"), DockSide::None);
}

TEST(ToolbarLayout, ButtonsAndGroups) {
    const auto wide = toolbar_buttons(true);
    EXPECT_EQ(wide.front().command, 5001);
    EXPECT_EQ(wide.back().command, 5088);
    int groups = 0;
    // group_end is a bool, so adding it counts one for each button that closes a group.
    for (const ToolbarButton& b : wide)
        groups += b.group_end;
    EXPECT_EQ(groups, 8);
    EXPECT_TRUE(wide[17].group_end);
    EXPECT_FALSE(toolbar_buttons(false)[17].group_end) << "Run Program on a 640-pixel screen";
}

struct FrameToolbarTest : ::testing::Test {
    // Declared ahead of ini, because members are initialised in order and the path is built from
    // this directory.
    vx::testing::TempDir temp{"vx_toolbar"}; // removed with the test
    std::string ini = temp.file("VORELIX.INI");
    CommandRouter router;
    Settings settings;
    // Widgets need the application object; the frames are made in the test bodies, which run after
    // this.
    void SetUp() override { vx::testing::qt_app(); }
    std::string key(const char* name) {
        // "?" stands for a key that is absent, so a test can tell "not written" from any value the
        // toolbar writes.
        return profile::read_string(ini, "Vorelix", name, "?", 128);
    }
};

TEST_F(FrameToolbarTest, DockedAtTheDockSideWhenTheRectangleIsUnusable) {
    FrameWindow frame(router);
    frame.resize(800, 600);
    frame.show();
    settings.dock = "BOTTOM";
    // Twice -10 plus 20 plus 0 is 0, so the rectangle is refused and DOCK decides the place.
    settings.toolbar = "-10,20,0,100";
    FrameToolbar bar(frame, settings, ini);
    bar.set_shown(true);
    EXPECT_EQ(bar.side(), DockSide::Bottom);
    bar.save();
    EXPECT_EQ(key("DOCK"), "BOTTOM");
    // A docked toolbar saves zeros, which the next start again reads as "no rectangle", in place
    // of the odd numbers it was given.
    EXPECT_EQ(key("TOOLBAR"), "0,0,0,0");

    bar.toggle(); // hidden: nothing is written
    ::unlink(ini.c_str());
    // The file has just been deleted, so a key found afterwards could come from this save alone.
    bar.save();
    EXPECT_EQ(key("TOOLBAR"), "?");
    EXPECT_FALSE(settings.control_bar);
}

TEST_F(FrameToolbarTest, FloatingComesBackAtItsRectangleAndKeepsDock) {
    FrameWindow frame(router);
    frame.resize(800, 600);
    frame.show();
    settings.dock = "LEFT";
    // 200 + 120 + 900 = 1220, not 0, so the rectangle wins over DOCK=LEFT and the toolbar floats.
    settings.toolbar = "100,120,900,200";
    FrameToolbar bar(frame, settings, ini);
    bar.set_shown(true);
    EXPECT_EQ(bar.side(), DockSide::None);
    bar.save();
    // The height is the toolbar's own; the place and the width are kept exactly.
    const std::string saved = key("TOOLBAR");
    // rfind with position 0 tests for a prefix, which leaves the height out of the comparison.
    EXPECT_EQ(saved.rfind("100,120,900,", 0), 0u) << saved;
    FrameToolbar again(frame, settings, ini);
    again.set_shown(true);
    again.save();
    EXPECT_EQ(key("TOOLBAR"), saved) << "a restart keeps the rectangle";
    EXPECT_EQ(key("DOCK"), "?") << "floating leaves DOCK as it was";
}

TEST_F(FrameToolbarTest, ButtonsAddedByRequestAndRemovedByCommand) {
    FrameWindow frame(router);
    int ran = 0;
    router.set_handler(5207, [&](std::intptr_t) { ++ran; });
    FrameToolbar bar(frame, settings, ini);
    bar.set_shown(true);
    // Reads the actions anew at each call, so the counts and positions follow every add and
    // remove; separators are skipped.
    auto buttons = [&] {
        QList<QAction*> out;
        for (QAction* a : bar.bar()->actions())
            if (!a->isSeparator()) out.push_back(a);
        return out;
    };
    ASSERT_EQ(buttons().size(), 21);
    // The second argument packs the command in its low 16 bits and the position in the high 16.
    // 65535 puts the button at the end, where back() finds it below; position 1 puts 5208 at index
    // 1.
    EXPECT_EQ(bar.add_button(47, 5207 | (65535 << 16)), 1u);
    EXPECT_EQ(bar.add_button(48, 5208 | (1 << 16)), 1u);
    ASSERT_EQ(buttons().size(), 23);
    EXPECT_EQ(buttons()[1]->property("vx_command").toInt(), 5208) << "before the second button";
    buttons().back()->trigger();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(bar.remove_button(5207, 0), 1u);
    // The first call took the button with this command away, so nothing matches now and the count
    // of 23 has dropped by one.
    EXPECT_EQ(bar.remove_button(5207, 0), 0u);
    EXPECT_EQ(buttons().size(), 22);
    EXPECT_FALSE(buttons().front()->icon().pixmap(QSize(24, 24), 2.0).isNull());
}

TEST_F(FrameToolbarTest, TooltipsAndTitleTakeANewLanguageAtOnce) {
    FrameWindow frame(router);
    FrameToolbar bar(frame, settings, ini);
    bar.set_shown(true);
    const std::string file = temp.write(
        "RIRURUZ.DLL", "[Deutsch]\nX201=ok\nX2952=Datei anlegen\nX2973=Werkzeugleiste\n");
    vx::apply_language(file, "Deutsch", vx::codepage::Page::Utf8);
    bar.retranslate();
    // The language is shared by the whole process, so it is put back for later tests. The toolbar
    // keeps its German texts, since they change at retranslate() and none follows.
    vx::apply_language(file, "", vx::codepage::Page::Utf8);
    EXPECT_EQ(bar.bar()->actions().front()->text(), "Datei anlegen");
    EXPECT_EQ(bar.dock()->windowTitle(), "Werkzeugleiste");
    EXPECT_EQ(bar.bar()->actions()[1]->text(), "Open File") << "untranslated ones stay built in";
}

// Our own drawings, used when the desktop's theme has no icon of that name.
TEST(ToolbarPictures, EveryButtonHasItsOwnDrawing) {
    vx::testing::qt_app();
    QString plain;
    // The source reported for an unknown name serves as the mark of the fallback that the loops
    // compare with.
    own_toolbar_picture("no such picture", &plain);
    for (const ToolbarButton& b : toolbar_buttons(true)) {
        const std::string name = vx::text(b.picture);
        QString source;
        own_toolbar_picture(name, &source);
        EXPECT_NE(source, plain) << name << " falls back to the plain button";
        EXPECT_TRUE(source.endsWith(QString::fromStdString(name).toLower() + ".svg")) << name;
    }
    // A name must match as a whole: a path, an added extension or a trailing space all lead to the
    // fallback.
    for (const char* odd : {"", "../toolbar/new", "new.svg", "NEW "}) {
        QString source;
        own_toolbar_picture(odd, &source);
        EXPECT_EQ(source, plain) << '"' << odd << '"';
    }
}

TEST(ToolbarPictures, DrawnAtTheDevicePixelsAskedFor) {
    vx::testing::qt_app();
    const QIcon icon = own_toolbar_picture("SAVE");
    const QPixmap one = icon.pixmap(QSize(24, 24), 1.0);
    const QPixmap two = icon.pixmap(QSize(24, 24), 2.0);
    // Sizes are asserted because the pixel comparison below means something only for pictures of
    // equal size.
    ASSERT_EQ(one.size(), QSize(24, 24));
    ASSERT_EQ(two.size(), QSize(48, 48)) << "device pixels";
    EXPECT_EQ(two.devicePixelRatio(), 2.0);
    // Rendered afresh, not the small picture blown up: the two differ once the small one is
    // scaled to the same pixels.
    const QImage blown = one.toImage().scaled(48, 48).convertToFormat(QImage::Format_ARGB32);
    // Both sides get one format first: images of different formats compare unequal whatever their
    // pixels, and the check would then pass for nothing.
    EXPECT_NE(blown, two.toImage().convertToFormat(QImage::Format_ARGB32));
    const QImage greyed = icon.pixmap(QSize(24, 24), 1.0, QIcon::Disabled).toImage();
    EXPECT_NE(greyed.convertToFormat(QImage::Format_ARGB32),
              one.toImage().convertToFormat(QImage::Format_ARGB32))
        << "a disabled button looks disabled";
}

} // namespace
} // namespace vx::app
