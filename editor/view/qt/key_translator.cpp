// The key translation filter.
#include "editor/view/qt/key_translator.h"

#include "editor/keys/virtual_keys.h"
#include "editor/view/qt/qt_keys.h"
#include "editor/view/view_model.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace vx::view {

KeyTranslator::KeyTranslator(QWidget* frame, std::function<const keys::KeyTable*()> table,
                             keys::TranslateHooks hooks, QObject* parent)
    : QObject(parent), frame_(frame), table_(std::move(table)), hooks_(std::move(hooks)) {}

void KeyTranslator::install() {
    qApp->installEventFilter(this);
}

bool KeyTranslator::applies_to(QObject* watched) const {
    if (!frame_) return false;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || w->window() != frame_) return false;
    // A text box of the frame (the toolbar's) keeps its own editing keys.
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
        qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
        return false;
    if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable()) return false;
    return true;
}

bool KeyTranslator::translate(const QKeyEvent& e) {
    const auto vkey = virtual_key(e);
    // The held-arrow flag follows every key press: set while Up or Down repeats. Qt gives no
    // repeat count, so a repeating key is the held case.
    const bool arrow = vkey && (vkey->code == keys::vk::Up || vkey->code == keys::vk::Down);
    set_held_arrow(arrow && e.isAutoRepeat());
    if (!vkey) return false;
    if (key_hook && key_hook(vkey->code, vkey->modifiers)) return true;
    const keys::KeyTable* table = table_ ? table_() : nullptr;
    if (keys::translate_key(table, vkey->code, vkey->modifiers, hooks_)) return true;
    // The accelerator table, for keys no record takes: the extension's, else the built-in.
    if (accelerators_)
        return keys::translate_key(&*accelerators_, vkey->code, vkey->modifiers, hooks_);
    if (vkey->code == keys::vk::Insert && vkey->modifiers == 0) {
        if (!(hooks_.greyed && hooks_.greyed(kInsertAccelerator)) && hooks_.perform)
            hooks_.perform(kInsertAccelerator);
        return true;
    }
    return false;
}

bool KeyTranslator::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type t = event->type();
    if (t != QEvent::KeyPress && t != QEvent::ShortcutOverride) return false;
    if (!applies_to(watched)) return false;
    auto* e = static_cast<QKeyEvent*>(event);
    if (t == QEvent::ShortcutOverride) {
        // A key the table takes must not trigger a Qt shortcut: claim it, and translate it when
        // it arrives as a key press.
        const auto vkey = virtual_key(*e);
        const keys::KeyTable* table = table_ ? table_() : nullptr;
        if (vkey && table &&
            table->find_press(vkey->code, vkey->modifiers) != keys::KeyTable::kNone) {
            e->accept();
            return true;
        }
        return false;
    }
    return translate(*e);
}

} // namespace vx::view
