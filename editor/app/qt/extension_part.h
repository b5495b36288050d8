// The extension library in the running editor: its menus, accelerator table, menu states,
// right-button procedure and commands 1524-2023, from start-up until the frame closes.
#pragma once

#include "editor/app/extension_library.h"
#include "editor/keys/key_table.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx::app {

class CommandRouter;
class FrameWindow;

class ExtensionPart {
  public:
    ExtensionPart(FrameWindow& frame, CommandRouter& router);
    ~ExtensionPart(); // the library hears 1328 and is unloaded
    ExtensionPart(const ExtensionPart&) = delete;
    ExtensionPart& operator=(const ExtensionPart&) = delete;

    // Start-up: loads the library from `dirs` (the configuration directory, then the
    // program's) and puts its menus, commands, menu states and right-button procedure in
    // force. A missing library is silent; any other fault is told and the library ignored.
    void load(const std::vector<std::string>& dirs = ExtensionLibrary::search_dirs());
    // After the key assignments are loaded: the library's accelerator table, or none.
    std::optional<keys::KeyTable> accelerators();
    // The frame closes: 1328, then the library goes.
    void unload();

    bool loaded() const { return library_ != nullptr; }
    bool own_menus() const { return own_full_ || own_short_; }

  private:
    std::intptr_t call(unsigned code, std::intptr_t value = 0, void* window = nullptr);
    void take_menus();
    void install();

    FrameWindow& frame_;
    CommandRouter& router_;
    std::unique_ptr<ExtensionLibrary> library_;
    bool own_full_ = false;
    bool own_short_ = false;
    std::map<int, std::string> help_; // status help of the library's commands
};

} // namespace vx::app
