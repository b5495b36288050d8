// The Replace dialog (command 5061): find and replacement texts with their histories and the
// five options; an accepted dialog runs the replace loop.
#pragma once

#include "editor/search/qt/dialog_hooks.h"
#include "editor/search/search_state.h"
#include "editor/search/search_window.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace vx::search::qt {

// Opens the dialog modally over `parent`; when it is accepted, the replace loop runs with the
// Confirm Replace dialog asking before each change. True when the dialog was accepted.
bool run_replace_dialog(QWidget* parent, SearchWindow* win, SearchState& state,
                        const SearchDialogHooks& hooks);

class ReplaceDialog final : public QDialog {
    Q_OBJECT
  public:
    // Opening may take the window's selection as the find text and removes the selection.
    ReplaceDialog(QWidget* parent, SearchWindow* win, SearchState& state, SearchDialogHooks hooks);

    // Control ids; each control's object name is "id" and its number.
    static constexpr int kFindCombo = 451, kReplaceCombo = 452, kMatchCase = 453, kBackwards = 454,
                         kConfirm = 455, kChangeAll = 456, kRegular = 1000, kOk = 1, kCancel = 2,
                         kHelp = 1017;
    static constexpr std::string_view kHelpKeyword = "search menu";

  private:
    void ok();

    SearchState& state_;
    SearchDialogHooks hooks_;
    QComboBox* find_ = nullptr;
    QComboBox* replace_ = nullptr;
    QCheckBox* match_case_ = nullptr;
    QCheckBox* backwards_ = nullptr;
    QCheckBox* confirm_ = nullptr;
    QCheckBox* change_all_ = nullptr;
    QCheckBox* regular_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace vx::search::qt
