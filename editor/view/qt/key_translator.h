// Key translation for the frame: every key press in the frame's windows is offered to the key
// table before Qt's own shortcuts and before the focused widget sees it.
#pragma once

#include "editor/keys/key_table.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace vx::view {

// Insert toggles insert mode through the built-in accelerator when no key record takes it.
inline constexpr std::uint16_t kInsertAccelerator = 5051;

class KeyTranslator final : public QObject {
    Q_OBJECT
  public:
    // `frame` is the top-level window whose keys are translated (dialogs and menus keep theirs);
    // `table` gives the current key table (none: no assignments); `hooks` run the commands.
    KeyTranslator(QWidget* frame, std::function<const keys::KeyTable*()> table,
                  keys::TranslateHooks hooks, QObject* parent = nullptr);

    // Installs the filter on the application.
    void install();
    // A script's key hook (offered every key first; true consumes it). None by default.
    std::function<bool(std::uint8_t code, std::uint8_t modifiers)> key_hook;

    // The extension library's accelerator table, in place of the built-in one (Insert
    // toggles insert mode) for the keys no key record takes; none restores the built-in one.
    void set_accelerators(std::optional<keys::KeyTable> table) { accelerators_ = std::move(table); }

    // One key press as the message loop sees it: true when it was consumed.
    bool translate(const QKeyEvent& e);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool applies_to(QObject* watched) const;

    QPointer<QWidget> frame_;
    std::function<const keys::KeyTable*()> table_;
    keys::TranslateHooks hooks_;
    std::optional<keys::KeyTable> accelerators_;
};

} // namespace vx::view
