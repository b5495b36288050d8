// The Project Management dialog and its Configure Error Parsing dialog.
#pragma once

#include "editor/tools/project_settings.h"

#include <QDialog>
#include <array>
#include <functional>
#include <string>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vx::tools {
class ProjectTools;
}

namespace vx::tools::qt {

// Control numbers (object names "id<n>" for tests and screenshots).
namespace project_control {
inline constexpr int Name = 116, Directory = 118, Compiler = 811;
inline constexpr int Compile = 804, Make = 801, Rebuild = 802, Debug = 809, Execute = 803;
inline constexpr int CompileCapture = 808, MakeCapture = 805, RebuildCapture = 806,
                     DebugCapture = 810, ExecuteCapture = 807;
inline constexpr int SaveFiles = 1000, Prompt = 1037;
inline constexpr int Ok = 1, Cancel = 2, Open = 812, SaveAs = 813, Help = 1017;
inline constexpr int ErrorFormat = 851, ErrorOrder = 852, ErrorText = 853;
} // namespace project_control

struct ProjectDialogHooks {
    std::function<void(std::string_view keyword)> help;
    // Accepted: the frame runs its exit writer (which saves the project again).
    std::function<void()> accepted;
};

// Runs the dialog on the current project; true when it ended with OK.
bool run_project_dialog(QWidget* parent, ProjectTools& tools, const ProjectDialogHooks& hooks);

class ProjectDialog : public QDialog {
    Q_OBJECT
  public:
    ProjectDialog(QWidget* parent, ProjectTools& tools, ProjectDialogHooks hooks);

    // Takes the fields into the project (OK and Save... share it).
    void apply();
    // The "Custom..." holders the Configure Error Parsing dialog edits.
    std::array<std::string, 3>& custom() { return custom_; }

  private:
    void fill();
    void compiler_chosen(int position);
    void ok();
    void save_as();
    void open();

    ProjectTools& tools_;
    ProjectDialogHooks hooks_;
    std::array<std::string, 3> custom_; // format, order, text
    QLineEdit* name_ = nullptr;
    QLineEdit* dir_ = nullptr;
    std::array<QLineEdit*, kToolCount> commands_{};
    std::array<QCheckBox*, kToolCount> captures_{};
    QCheckBox* save_files_ = nullptr;
    QCheckBox* prompt_ = nullptr;
    QComboBox* compiler_ = nullptr;
};

// The Configure Error Parsing dialog on the three holders; true when OK took them.
bool run_error_parsing_dialog(QWidget* parent, std::array<std::string, 3>& holders,
                              const std::function<void(std::string_view)>& help);

} // namespace vx::tools::qt
