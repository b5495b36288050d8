// The document windows inside the frame's client area, and what the frame, the command line
// and the private requests ask of them.
#pragma once

#include "editor/app/command_line_run.h"
#include "editor/app/private_messages.h"

#include <QObject>
#include <optional>
#include <string>

class QMdiSubWindow;

namespace vx {
struct Settings;
}

namespace vx::app {

class FrameWindow;

class DocumentHost : public QObject, public CommandLineTarget {
    Q_OBJECT
  public:
    DocumentHost(FrameWindow& frame, Settings& settings);
    ~DocumentHost() override;

    // CommandLineTarget
    bool is_open(const std::string& path) override;
    void bring_to_top(const std::string& path) override;
    bool open(const std::string& path) override;
    void go_to_line(long line) override;
    std::string last_file() override;
    void set_current_dir(const std::string& dir) override;
    void reopened(const std::string& path) override;
    void request_close() override;

    // The save question before a window closes; true when it may close.
    bool query_close(QMdiSubWindow* window);
    // The active document as the queries see it.
    std::optional<DocumentSnapshot> snapshot() const;
    // The directory of the active document's file; empty when none.
    std::string active_dir() const;
    // Maximises the active document window (ZOOM at start-up).
    void maximize_active();

  private:
    FrameWindow& frame_;
    Settings& settings_;
};

} // namespace vx::app
