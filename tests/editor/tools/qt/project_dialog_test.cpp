// The Project Management dialog: OK keeps a project whose error keys are its row's, a long
// command survives, the list maps to the stored style, Cancel keeps everything; the Compile
// Complete dialog drops keys typed before it appeared.
#include "editor/tools/project_tools.h"
#include "editor/tools/qt/compile_complete_dialog.h"
#include "editor/tools/qt/project_dialog.h"
#include "platform/host/fake_host.h"
#include "tests/editor/core/file_fixture.h"
#include "tests/editor/tools/fake_workspace.h"
#include "tests/support/qt_test_app.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace vx::tools {
namespace {

using qt::ProjectDialog;
namespace pc = qt::project_control;

// Dialog controls carry the object name "id" plus their number, so id 705 is looked up as "id705".
// A wrong number or a wrong widget type gives null, and the callers use the result unchecked.
template <class W> W* control(QWidget& d, int id) {
    return d.findChild<W*>(QStringLiteral("id%1").arg(id));
}

class Dialog : public ::testing::Test {
  protected:
    void SetUp() override {
        vx::testing::qt_app();
        dir_ = test::make_temp_dir("pdlg");
        ToolPaths p{dir_, dir_, dir_ + "/EDOUT", std::string()};
        tools_ = std::make_unique<ProjectTools>(ws_, ui_, files_, p);
        tools_->set_project_path(dir_ + "/p.vpj");
    }
    FakeHost host_;
    test::FakeWorkspace ws_;
    test::FakeUi ui_;
    core::PreviousFiles files_;
    std::string dir_;
    std::unique_ptr<ProjectTools> tools_;
};

TEST_F(Dialog, OkKeepsEveryPresetRowAndLongCommands) {
    for (int style = 0; style < kPresetCount; ++style) {
        ProjectSettings& p = tools_->project();
        apply_preset(p, style, "%s:%s", "1,2,3", "oops");
        p.command[tool_slot(ToolKind::Make)] = "make " + std::string(122, 'm'); // 127 characters
        p.directory = "Src/Mixed Case";
        p.capture[tool_slot(ToolKind::Debug)] = true;
        // A copy, because p refers to the live project that OK writes to; a reference would
        // compare the project with itself.
        const ProjectSettings before = p;
        ProjectDialog d(nullptr, *tools_, {});
        // click() runs the handler before it returns, so no event loop is needed and both the
        // project in memory and the file can be compared right after.
        control<QPushButton>(d, pc::Ok)->click();
        EXPECT_EQ(tools_->project(), before) << style;
        const ProjectSettings back = read_project(dir_ + "/p.vpj").settings;
        EXPECT_EQ(back, before) << style << " " << back.error_text << "|" << back.error_format;
    }
}

TEST_F(Dialog, ChosenCompilerIsStoredByItsIndexAndCancelKeepsAll) {
    ProjectDialog d(nullptr, *tools_, {});
    auto* compiler = control<QComboBox>(d, pc::Compiler);
    EXPECT_EQ(compiler->currentText().toStdString(), "GNU (gcc, clang, make)");
    // List position and stored style differ here: position 7 must be stored as style 8.
    compiler->setCurrentIndex(7); // "Python traceback", shown before "Custom..."
    control<QCheckBox>(d, pc::CompileCapture)->setChecked(false);
    d.apply();
    EXPECT_EQ(tools_->project().error_style, 8);
    EXPECT_EQ(tools_->project().error_format, preset(8).format);
    EXPECT_FALSE(tools_->project().capture_of(ToolKind::Compile));

    // Taken after the first dialog applied its values, so Cancel is held to style 8 with Compile
    // capture off, not to the defaults.
    const ProjectSettings before = tools_->project();
    ProjectDialog again(nullptr, *tools_, {});
    control<QCheckBox>(again, pc::MakeCapture)->setChecked(false);
    control<QLineEdit>(again, pc::Name)->setText(QStringLiteral("changed"));
    control<QPushButton>(again, pc::Cancel)->click();
    EXPECT_EQ(tools_->project(), before);
}

TEST_F(Dialog, CustomValuesComeFromTheirHolders) {
    ProjectSettings& p = tools_->project();
    apply_preset(p, kCustomPreset, "%[^(](%[0-9])%[^~]", "1,2,3", "Fatal");
    ProjectDialog d(nullptr, *tools_, {});
    EXPECT_EQ(control<QComboBox>(d, pc::Compiler)->currentText().toStdString(), "Custom...");
    // Entry 2 is the keyword text, the last argument of apply_preset() above. OK must store it and
    // also rebuild the parsing: "Fatal,Severe" splits at the comma, which makes "Severe" keyword
    // 1.
    d.custom()[2] = "Fatal,Severe";
    control<QPushButton>(d, pc::Ok)->click();
    EXPECT_EQ(tools_->project().error_text, "Fatal,Severe");
    EXPECT_EQ(tools_->parsing().keywords[1], "Severe");
}

TEST(CompileComplete, KeysOfTheEditorNeverReachIt) {
    vx::testing::qt_app();
    qt::CompileCompleteDialog d(nullptr, 2, false);
    d.show();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent() delivers at once and needs no focus, so Return arrives right after show(), while
    // the grace still runs.
    QCoreApplication::sendEvent(d.findChild<QPushButton*>(QStringLiteral("id1")), &enter);
    EXPECT_TRUE(d.isVisible()); // typed within the grace: dropped
    EXPECT_EQ(d.choice(), CompleteChoice::Cancel);
    // click() sends no key event, so the grace does not hold it back.
    d.findChild<QPushButton*>(QStringLiteral("id705"))->click();
    EXPECT_EQ(d.choice(), CompleteChoice::LoadOutput);
}

} // namespace
} // namespace vx::tools
