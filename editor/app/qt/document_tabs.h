// The tabbed view of the document windows (TABBED): one tab per window in the frame, the
// file's name on the tab with "*" while it has changes, the full path as its tool tip, a close
// button, a middle click closing it, tabs movable. Tile, Cascade and Arrange Icons switch to
// the windows view for the layout they make; Maximize goes back to the tabs.
#pragma once

#include <QObject>

class QMdiArea;
class QMdiSubWindow;
class QTabBar;

namespace vx::app {

class DocumentTabs final : public QObject {
    Q_OBJECT
  public:
    // Tabs on `client` when `tabbed`, else the windows view from the start.
    DocumentTabs(QMdiArea& client, bool tabbed);

    bool tabbed() const { return tabbed_; }
    // The tabs again (after the windows view), when TABBED is on.
    void show_tabs();
    // The windows view, for a layout of the windows themselves.
    void show_windows();
    // Shows a window's name and path on its tab (after its title changed).
    void label(QMdiSubWindow* window);

    // Every tab's name and path again.
    void label_all();

    // The text on a tab for a window title (a path or a name, with "*" at the end while
    // changed): the last part of the path, the mark kept.
    static QString tab_text(const QString& title);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTabBar* tab_bar() const;
    void title_changed();

    QMdiArea& client_;
    bool tabbed_ = true; // TABBED: the tabs are the usual view
    int pressed_ = -1;   // the tab the middle button went down on
};

} // namespace vx::app
