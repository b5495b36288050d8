// The frame's toolbar: a QToolBar in a dock window that docks at any side of the frame or
// floats at a rectangle; placed from TOOLBAR and DOCK and written back to them on exit.
#pragma once

#include "editor/app/toolbar.h"
#include "editor/app/toolbar_layout.h"

#include <QObject>
#include <string>

class QAction;
class QDockWidget;
class QToolBar;

namespace vx {
struct Settings;
}

namespace vx::app {

class CommandRouter;
class FrameWindow;

class FrameToolbar : public QObject, public Toolbar {
    Q_OBJECT
  public:
    FrameToolbar(FrameWindow& frame, Settings& settings, std::string ini);

    // Installs the show/hide command (5206) on the router.
    void install(CommandRouter& router);

    bool available() const override { return true; }
    void set_shown(bool shown) override;
    // 1261: wparam the picture's text number; lparam the CommandId (low word) and the
    // position (high word): 65535 appends, n inserts before the n-th button (from 0).
    std::uint32_t add_button(std::uint32_t wparam, std::int64_t lparam) override;
    // 1262: wparam the CommandId of the button to remove; 1 when one was removed.
    std::uint32_t remove_button(std::uint32_t wparam, std::int64_t lparam) override;

    // Shows a hidden toolbar at its saved place, or hides a shown one.
    void toggle();
    // The exit writer's first step: DOCK and TOOLBAR, only while the toolbar is shown.
    void save();

    // After a language change: the tooltips and the title anew.
    void retranslate();

    bool shown() const;
    DockSide side() const; // None while floating
    QToolBar* bar() const { return bar_; }
    QDockWidget* dock() const { return dock_; }

  private:
    void make();
    QAction* make_action(int picture, int command, int tooltip);
    void dock_at(DockSide side);
    void float_at(const ToolbarRect& r);

    FrameWindow& frame_;
    Settings& settings_;
    std::string ini_;
    QDockWidget* dock_ = nullptr;
    QToolBar* bar_ = nullptr;
};

} // namespace vx::app
