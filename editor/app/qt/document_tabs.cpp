// The tabbed view of the document windows.
#include "editor/app/qt/document_tabs.h"

#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTabBar>

namespace vx::app {

DocumentTabs::DocumentTabs(QMdiArea& client, bool tabbed)
    : QObject(&client), client_(client), tabbed_(tabbed) {
    client_.setTabsClosable(true);
    client_.setTabsMovable(true);
    client_.setDocumentMode(true);
    // Activation relabels every window, which also connects the title signal of windows added
    // since the last time.
    connect(&client_, &QMdiArea::subWindowActivated, this, [this] { label_all(); });
    if (tabbed_) show_tabs();
}

// "/src/main.c*" gives "main.c*". A title ending in a slash would leave nothing, so it is returned
// whole.
QString DocumentTabs::tab_text(const QString& title) {
    QString text = title;
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) text = text.mid(slash + 1);
    return text.isEmpty() ? title : text;
}

QTabBar* DocumentTabs::tab_bar() const {
    // The client's own tab bar; a document window holds none.
    for (QTabBar* bar : client_.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly))
        return bar;
    // QMdiArea has a tab bar only in the tabbed view, so callers must allow for null.
    return nullptr;
}

void DocumentTabs::show_tabs() {
    if (!tabbed_ || client_.viewMode() == QMdiArea::TabbedView) return;
    client_.setViewMode(QMdiArea::TabbedView);
    // QMdiArea makes a new tab bar each time it enters the tabbed view, so the bar's settings and
    // the event filter are applied on every switch.
    if (QTabBar* bar = tab_bar()) {
        bar->setElideMode(Qt::ElideMiddle);
        bar->setExpanding(false);
        bar->installEventFilter(this);
    }
    label_all();
}

void DocumentTabs::show_windows() {
    if (client_.viewMode() == QMdiArea::SubWindowView) return;
    // Remembered before the switch, since restoring windows below can change which one is active.
    QMdiSubWindow* active = client_.activeSubWindow();
    client_.setViewMode(QMdiArea::SubWindowView);
    // The tabbed view kept every window maximized: the layouts place normal windows.
    for (QMdiSubWindow* w : client_.subWindowList())
        if (w->isMaximized()) w->showNormal();
    if (active) client_.setActiveSubWindow(active);
}

void DocumentTabs::title_changed() {
    // sender() is set only while a signal is being delivered, so a direct call does nothing.
    if (auto* window = qobject_cast<QMdiSubWindow*>(sender())) label(window);
}

void DocumentTabs::label(QMdiSubWindow* window) {
    // The title (the modified mark) follows on the tab whenever it changes.
    connect(window, &QWidget::windowTitleChanged, this, &DocumentTabs::title_changed,
            Qt::UniqueConnection);
    // The title signal is connected before this return, so a window first seen in the windows view
    // is followed as well.
    QTabBar* bar = tab_bar();
    if (!bar || client_.viewMode() != QMdiArea::TabbedView) return;
    // QMdiArea keeps this list in step with its tabs, even when the user moves one, so an index in
    // it is also the tab's index.
    const QList<QMdiSubWindow*> windows = client_.subWindowList(QMdiArea::CreationOrder);
    const int i = static_cast<int>(windows.indexOf(window));
    if (i < 0 || i >= bar->count()) return;
    const QString title = window->windowTitle();
    QString path = title;
    // Only the tool tip loses the mark: "/src/main.c*" shows "main.c*" on the tab and
    // "/src/main.c" in the tip.
    if (path.endsWith(QLatin1Char('*'))) path.chop(1);
    bar->setTabText(i, tab_text(title));
    bar->setTabToolTip(i, path);
}

void DocumentTabs::label_all() {
    for (QMdiSubWindow* w : client_.subWindowList())
        label(w);
}

bool DocumentTabs::eventFilter(QObject* watched, QEvent* event) {
    // A middle click on a tab closes its window (asking first, as every close does): pressed
    // and released on the same tab.
    const QEvent::Type t = event->type();
    if (t == QEvent::MouseButtonPress || t == QEvent::MouseButtonRelease) {
        auto* bar = qobject_cast<QTabBar*>(watched);
        auto* e = static_cast<QMouseEvent*>(event);
        if (bar && e->button() == Qt::MiddleButton) {
            const int i = bar->tabAt(e->position().toPoint());
            if (t == QEvent::MouseButtonPress) {
                pressed_ = i;
                return true;
            }
            // tabAt() gives -1 off the tabs, so i >= 0 keeps a press and release on empty space
            // from matching. Pressing on tab 2 and releasing on tab 3 closes nothing.
            const bool same = i >= 0 && i == pressed_;
            pressed_ = -1;
            const QList<QMdiSubWindow*> windows = client_.subWindowList(QMdiArea::CreationOrder);
            if (same && i < windows.size()) windows[i]->close();
            // Middle button presses and releases stop here, while other buttons go on to the tab
            // bar for selecting and dragging.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vx::app
