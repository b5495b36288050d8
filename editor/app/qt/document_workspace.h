// The document windows as the project tools see them (runs, saves before a run, the places
// Next Error goes to, the error messages in the status bar).
#pragma once

#include "editor/tools/tool_workspace.h"

namespace vx::core {
class DocumentWindow;
}

namespace vx::app {

class DocumentArea;
class FrameWindow;

class DocumentWorkspace final : public tools::ToolWorkspace {
  public:
    DocumentWorkspace(FrameWindow& frame, DocumentArea& documents)
        : frame_(frame), documents_(documents) {}

    std::optional<std::string> active_path() override;
    std::vector<WindowId> windows() override;
    bool is_modified(WindowId w) override;
    std::string title_of(WindowId w) override;
    bool save(WindowId w) override;
    bool save_all() override;
    void close_without_asking(const std::string& path) override;
    bool show_error_at(const std::string& path, std::int64_t line) override;
    bool show_file(const std::string& path) override;
    void follow_file(const std::string& path) override;
    void clear_selection() override;
    void error_status(const std::string& text) override;

  private:
    // The window still in the list (it may have closed while a question was open).
    core::DocumentWindow* find(WindowId w);
    bool show(const std::string& path);

    FrameWindow& frame_;
    DocumentArea& documents_;
};

} // namespace vx::app
