// The Confirm Replace dialog: "Replace this occurrence?" with Yes, No and Cancel, placed where
// it leaves the match in sight.
#pragma once

#include "editor/search/find_commands.h"
#include "editor/search/qt/dialog_hooks.h"

#include <QDialog>
#include <QPointer>
#include <optional>

namespace vx::search::qt {

// Where the dialog (of `size`, frame included) goes: centred over the frame window's `frame`
// rectangle and at its top edge, unless it would cover the `match` line; then just below the
// match, or else just above it. Always inside `screen`; when every place covers the match
// (a dialog taller than the room around it), at the top edge.
QPoint confirm_position(const QRect& frame, const QSize& size, const std::optional<QRect>& match,
                        const QRect& screen);

class ConfirmReplaceDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit ConfirmReplaceDialog(QWidget* parent);

    // Moves the dialog as confirm_position() says, over the parent's window (or the screen).
    void place(const std::optional<QRect>& match);

    // Yes and No give their answers; Cancel, Escape and closing the window give Cancel.
    ConfirmAnswer answer() const { return answer_; }

    // Control ids; each control's object name is "id" and its number.
    static constexpr int kQuestion = 703, kYes = 1, kNo = 705, kCancel = 2;

  private:
    ConfirmAnswer answer_ = ConfirmAnswer::Cancel;
};

// Asks through the dialog, made anew for each match over `parent`.
class DialogConfirmer final : public ReplaceConfirmer {
  public:
    DialogConfirmer(QWidget* parent, SearchDialogHooks hooks)
        : parent_(parent), hooks_(std::move(hooks)) {}
    ConfirmAnswer confirm() override;

  private:
    QPointer<QWidget> parent_;
    SearchDialogHooks hooks_;
};

} // namespace vx::search::qt
