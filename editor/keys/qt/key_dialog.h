// The Key Assignments dialog (command 5013): assign keys to commands in a working copy of the
// key table; Close keeps and saves it, Reset restores the defaults, Cancel drops it.
#pragma once

#include "editor/keys/key_table.h"

#include <QDialog>
#include <functional>
#include <string_view>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace vx::app {

struct KeyDialogHooks {
    // Writes the key file; reports its own failure to the user. Called after Close and Reset.
    std::function<bool(const keys::KeyTable&)> save;
    // Asks the help program for a keyword ("key assignments").
    std::function<void(std::string_view keyword)> help;
    // Asks a Yes/No question; true for Yes. Defaults to a question box through the host.
    std::function<bool(std::string_view text, std::string_view caption)> ask;
};

// Opens the dialog modally on `table`. True when Close or Reset stored a new table into it
// (the frame then rebuilds its menus); false after Cancel, or at once when there is no table.
bool run_key_dialog(QWidget* parent, keys::KeyTable* table, const KeyDialogHooks& hooks);

class KeyDialog final : public QDialog {
    Q_OBJECT
  public:
    KeyDialog(QWidget* parent, keys::KeyTable& table, KeyDialogHooks hooks);

    // True once Close or Reset stored into the table.
    bool stored() const { return stored_; }
    const keys::KeyTable& working_copy() const { return work_; }

    // Control ids of the dialog; each control's object name is "id" and its number (tests).
    static constexpr int kKeyList = 100, kCommandList = 101, kAltBox = 102, kShiftBox = 103,
                         kControlBox = 104, kCurrentFor = 108, kAdd = 109, kDelete = 110,
                         kReset = 111, kCurrentKeys = 112, kCurrently = 5003, kHelp = 1017;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::uint16_t selected_command() const;
    std::uint8_t selected_key() const; // 0 when none
    std::uint8_t chosen_modifiers() const;
    void key_changed();
    void command_changed();
    void fill_current_keys();
    void add();
    void remove();
    void reset();
    void close_and_keep();

    keys::KeyTable& table_;
    keys::KeyTable work_;
    KeyDialogHooks hooks_;
    bool stored_ = false;

    QComboBox* keys_ = nullptr;
    QCheckBox* alt_ = nullptr;
    QCheckBox* shift_ = nullptr;
    QCheckBox* control_ = nullptr;
    QLabel* currently_ = nullptr;
    QListWidget* commands_ = nullptr;
    QLabel* current_for_ = nullptr;
    QListWidget* current_keys_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
};

} // namespace vx::app
