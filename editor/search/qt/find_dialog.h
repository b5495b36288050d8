// The Find dialog (command 5059): a find text with its history, case and regular expressions,
// and a search forward or backward from the caret.
#pragma once

#include "editor/search/qt/dialog_hooks.h"
#include "editor/search/search_state.h"
#include "editor/search/search_window.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace vx::search::qt {

// Opens the dialog modally over `parent`. True when a search selected a match.
bool run_find_dialog(QWidget* parent, SearchWindow* win, SearchState& state,
                     const SearchDialogHooks& hooks);

class FindDialog final : public QDialog {
    Q_OBJECT
  public:
    // Opening may take the window's selection as the find text.
    FindDialog(QWidget* parent, SearchWindow* win, SearchState& state, SearchDialogHooks hooks);

    // True once Forward or Backward selected a match.
    bool found() const { return found_; }

    // Control ids; each control's object name is "id" and its number.
    static constexpr int kFindCombo = 401, kMatchCase = 403, kRegular = 1000, kForward = 1,
                         kBackward = 402, kCancel = 2, kHelp = 1017;
    static constexpr std::string_view kHelpKeyword = "search menu";

  private:
    void search(bool backward);

    SearchWindow* win_;
    SearchState& state_;
    SearchDialogHooks hooks_;
    bool found_ = false;
    QComboBox* find_ = nullptr;
    QPushButton* forward_ = nullptr;
    QPushButton* backward_ = nullptr;
};

} // namespace vx::search::qt
