// The Reopen File dialog over the previous-files list: reopen an entry, remove entries, or
// go to File Open.
#pragma once

#include "editor/core/previous_files.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class QWidget;

namespace vx::app {

struct PreviousFilesChoice {
    std::optional<std::string> file; // OK or a double click on an entry
    bool open_new = false;           // "Open new...": the caller runs File Open
};

// Control numbers (object names "id<n>").
namespace prevfile_control {
inline constexpr int List = 1201, OpenNew = 1200, Remove = 1202, Help = 1017, Ok = 1, Cancel = 2;
} // namespace prevfile_control

// Runs the dialog; Remove changes the list at once.
PreviousFilesChoice run_previous_files_dialog(QWidget* parent, core::PreviousFiles& files,
                                              const std::function<void(std::string_view)>& help);

} // namespace vx::app
