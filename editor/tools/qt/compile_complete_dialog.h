// The Compile Complete dialog: the run's exit status, then Analyze Results, Load Output File
// or Cancel.
#pragma once

#include "editor/tools/tool_workspace.h"

#include <QDialog>
#include <QElapsedTimer>

namespace vx::tools::qt {

inline constexpr int kAnalyzeButton = 1, kLoadOutputButton = 705, kCancelButton = 2;

class CompileCompleteDialog : public QDialog {
    Q_OBJECT
  public:
    CompileCompleteDialog(QWidget* parent, int exit_status, bool sound);
    CompleteChoice choice() const { return choice_; }

    // Keys pressed within this time after the dialog appeared were typed for the editor.
    static constexpr int kKeyGraceMs = 400;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    CompleteChoice choice_ = CompleteChoice::Cancel;
    QElapsedTimer shown_;
};

// Shows the dialog centred over the parent and returns the choice.
CompleteChoice run_compile_complete(QWidget* parent, int exit_status, bool sound);

} // namespace vx::tools::qt
