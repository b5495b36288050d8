// The Page Setup dialog driven offscreen: margins shown in the unit WIN.INI names, and OK
// writing the page keys with the margin arithmetic.
#include "editor/app/settings.h"
#include "editor/print/qt/page_setup_dialog.h"
#include "platform/profile/profile.h"
#include "tests/support/qt_test_app.h"

#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace vx::print::qt {
namespace {

// Each test gets a new directory as VORELIX_HOME and writes WIN.INI there before it builds the
// dialog, which takes its unit from that file.
struct PageSetupDialogTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        vx::testing::qt_app();
        dir = ::testing::TempDir() + "vx_page_setup_XXXXXX";
        ASSERT_TRUE(::mkdtemp(dir.data()));
        ::setenv("VORELIX_HOME", dir.c_str(), 1);
    }
    void TearDown() override { ::unsetenv("VORELIX_HOME"); }
    // The default "?" tells a key that was never written from one stored as "0".
    std::string key(const char* name) {
        return profile::read_string(dir + "/VORELIX.INI", "Vorelix", name, "?", 256);
    }
};

TEST_F(PageSetupDialogTest, CentimetresShowAndWriteBackInTwips) {
    std::ofstream(dir + "/WIN.INI") << "[intl]\niMeasure=0\n";
    Settings s;
    PageSetupDialog d(nullptr, s, dir + "/VORELIX.INI", {});
    EXPECT_EQ(d.margin(0)->text().toStdString(), "1.26") << "720 twips in centimetres";
    d.margin(0)->setText("1.05");
    // Field 0 is TOP, 2 is LEFT and 3 is RIGHT. An emptied field is stored as 0.
    d.margin(3)->setText("");
    d.header()->setText("%f");
    d.two_up()->setChecked(true);
    d.accept();
    EXPECT_EQ(key("TOP"), "595");
    EXPECT_EQ(key("RIGHT"), "0");
    // Reading the shown "1.26" back would give 567 + 147 = 714, so an untouched field has to keep
    // its stored twips.
    EXPECT_EQ(key("BOTTOM"), "720") << "a margin left as shown does not drift";
    EXPECT_EQ(key("HEADER"), "%f");
    EXPECT_EQ(key("TWOUP"), "1");
    // OK updates the caller's settings as well as the file.
    EXPECT_TRUE(s.two_up);
}

TEST_F(PageSetupDialogTest, InchesByDefault) {
    std::ofstream(dir + "/WIN.INI") << "[intl]\niMeasure=1\n";
    Settings s;
    s.left = 72;
    PageSetupDialog d(nullptr, s, dir + "/VORELIX.INI", {});
    EXPECT_EQ(d.margin(2)->text().toStdString(), "0.05");
    EXPECT_EQ(d.margin(0)->text().toStdString(), "0.50");
    d.margin(0)->setText("0.5");
    d.accept();
    // "0.5" and the "0.50" shown before both read as 720.
    EXPECT_EQ(key("TOP"), "720");
    EXPECT_EQ(key("LEFT"), "72");
}

} // namespace
} // namespace vx::print::qt
