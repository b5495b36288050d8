/*
 * Builds the toolbar at first need and moves it between hidden, docked and floating. The setting
 * control_bar records whether it is meant to be shown, while the saved rectangle and side decide
 * where it appears; save() writes the present place back to both the settings and the profile.
 * make() must have run before the dock or the bar is used, so the public methods either call it or
 * test for null. Buttons carry their command as a property and end in the frame's perform(), as
 * menu items do.
 */
#include "editor/app/qt/frame_toolbar.h"

#include "editor/app/command_router.h"
#include "editor/app/qt/frame_window.h"
#include "editor/app/qt/preferences_dialog.h"
#include "editor/app/qt/toolbar_pictures.h"
#include "editor/app/settings.h"
#include "editor/resources/commands.h"
#include "editor/resources/texts.h"
#include "platform/profile/profile.h"

#include <QAction>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QToolBar>

namespace vx::app {
namespace {

constexpr int kWideScreen = 640;
constexpr int kAppend = 65535;
constexpr int kToolbarTitle = 2973; // "Toolbar"
constexpr char kCommandProperty[] = "vx_command";
constexpr char kTooltipProperty[] = "vx_tooltip"; // the tooltip's text number, 0 for none

Qt::DockWidgetArea area_of(DockSide side) {
    switch (side) {
    case DockSide::Bottom:
        return Qt::BottomDockWidgetArea;
    case DockSide::Left:
        return Qt::LeftDockWidgetArea;
    case DockSide::Right:
        return Qt::RightDockWidgetArea;
    default:
        return Qt::TopDockWidgetArea;
    }
}

} // namespace

FrameToolbar::FrameToolbar(FrameWindow& frame, Settings& settings, std::string ini)
    : frame_(frame), settings_(settings), ini_(std::move(ini)) {}

void FrameToolbar::install(CommandRouter& router) {
    router.set_handler(cmd::ToggleToolbar, [this](std::intptr_t) { toggle(); });
}

// The picture's number is that of a text, and this text names the picture. A tooltip of 0 leaves
// the action without text. The bar is the action's parent and deletes it.
QAction* FrameToolbar::make_action(int picture, int command, int tooltip) {
    const std::string name = vx::text(picture);
    auto* a = new QAction(toolbar_picture(name), tooltip ? numbered(tooltip) : QString(), bar_);
    a->setProperty(kCommandProperty, command);
    a->setProperty(kTooltipProperty, tooltip);
    connect(a, &QAction::triggered, this, [this, command] { frame_.perform(command); });
    return a;
}

void FrameToolbar::retranslate() {
    if (!dock_) return;
    dock_->setWindowTitle(numbered(kToolbarTitle));
    // Separators have no tooltip property and buttons from add_button() have 0, so both are passed
    // over.
    for (QAction* a : bar_->actions())
        if (const int tooltip = a->property(kTooltipProperty).toInt())
            a->setText(numbered(tooltip));
}

void FrameToolbar::make() {
    if (dock_) return;
    dock_ = new QDockWidget(&frame_);
    dock_->setObjectName(QStringLiteral("toolbar"));
    dock_->setWindowTitle(numbered(kToolbarTitle));
    // The dock is not closable by its title bar, since that would hide it without changing
    // control_bar.
    dock_->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    bar_ = new QToolBar(dock_);
    bar_->setObjectName(QStringLiteral("buttons"));
    // The bar stays fixed inside the dock, so a drag moves the dock as a whole.
    bar_->setFloatable(false);
    bar_->setMovable(false);
    dock_->setWidget(bar_);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the wide set is taken; a width of exactly 640 counts as narrow.
    const bool wide = !screen || screen->geometry().width() > kWideScreen;
    for (const ToolbarButton& b : toolbar_buttons(wide)) {
        bar_->addAction(make_action(b.picture, b.command, b.tooltip));
        if (b.group_end) bar_->addSeparator();
    }
    // At the left or right the buttons stand in a column under a level title bar. At the top or
    // bottom they lie in a row and the title bar stands upright at its end, which saves height.
    connect(dock_, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea area) {
        const bool upright = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
        bar_->setOrientation(upright ? Qt::Vertical : Qt::Horizontal);
        dock_->setFeatures(
            dock_->features().setFlag(QDockWidget::DockWidgetVerticalTitleBar, !upright));
    });
    connect(dock_, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating) bar_->setOrientation(Qt::Horizontal);
    });
    frame_.addDockWidget(Qt::TopDockWidgetArea, dock_);
}

void FrameToolbar::dock_at(DockSide side) {
    if (side == DockSide::None) return;
    dock_->setFloating(false);
    frame_.addDockWidget(area_of(side), dock_);
}

// Floating comes first, because the frame's layout decides the geometry of a docked window. A
// rectangle 100, 50, 100, 90 gives width 1 and height 40, never an empty window.
void FrameToolbar::float_at(const ToolbarRect& r) {
    dock_->setFloating(true);
    dock_->setGeometry(
        QRect(r.left, r.top, std::max(1, r.right - r.left), std::max(1, r.bottom - r.top)));
}

void FrameToolbar::set_shown(bool shown) {
    make();
    settings_.control_bar = shown;
    if (!shown) {
        dock_->hide();
        return;
    }
    // A saved floating rectangle goes before the saved side.
    if (const auto r = floating_rect(settings_.toolbar))
        float_at(*r);
    else
        dock_at(start_side(settings_.dock));
    dock_->show();
}

void FrameToolbar::toggle() {
    make();
    if (!settings_.control_bar) {
        settings_.control_bar = true;
        if (const auto r = floating_rect(settings_.toolbar))
            float_at(*r);
        else
            dock_at(toggle_side(settings_.dock));
        dock_->show();
        dock_->raise();
    } else {
        settings_.control_bar = false;
        // Docked before it is hidden, so a floating toolbar does not stay a separate window while
        // out of sight.
        dock_at(toggle_side(settings_.dock));
        dock_->hide();
    }
}

// Goes by the setting and not by the widget's visibility, which also depends on the frame being
// visible.
bool FrameToolbar::shown() const {
    return dock_ && settings_.control_bar;
}

DockSide FrameToolbar::side() const {
    if (!dock_ || dock_->isFloating()) return DockSide::None;
    switch (frame_.dockWidgetArea(dock_)) {
    case Qt::BottomDockWidgetArea:
        return DockSide::Bottom;
    case Qt::LeftDockWidgetArea:
        return DockSide::Left;
    case Qt::RightDockWidgetArea:
        return DockSide::Right;
    default:
        return DockSide::Top;
    }
}

void FrameToolbar::save() {
    // While the toolbar is hidden the entries keep the last place written.
    if (!shown()) return;
    const QRect g = dock_->geometry();
    // Right and bottom are left plus width and top plus height, not QRect's own edges, which are
    // one less. Left 10 and width 200 give 210, from which float_at() gets 200 again.
    const ToolbarSave s =
        toolbar_save(side(), {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
    std::vector<std::pair<std::string, std::string>> entries;
    if (s.dock) {
        settings_.dock = *s.dock;
        entries.emplace_back("DOCK", *s.dock);
    }
    settings_.toolbar = s.toolbar;
    entries.emplace_back("TOOLBAR", s.toolbar);
    profile::write_strings(ini_, settings_section(), entries);
}

std::uint32_t FrameToolbar::add_button(std::uint32_t wparam, std::int64_t lparam) {
    make();
    // An lparam of 0x00030FA1 splits into command 0x0FA1, that is 4001, and position 3.
    const int picture = static_cast<int>(wparam & 0xFFFF);
    const int command = static_cast<int>(lparam & 0xFFFF);
    const int position = static_cast<int>((lparam >> 16) & 0xFFFF);
    QAction* a = make_action(picture, command, 0);
    QList<QAction*> buttons;
    // Separators are left out of the count, so position 3 is the fourth button however the groups
    // lie. A position past the last button appends.
    for (QAction* x : bar_->actions())
        if (!x->isSeparator()) buttons.push_back(x);
    if (position == kAppend || position >= buttons.size())
        bar_->addAction(a);
    else
        bar_->insertAction(buttons[position], a);
    return 1;
}

std::uint32_t FrameToolbar::remove_button(std::uint32_t wparam, std::int64_t) {
    if (!bar_) return 0;
    const int command = static_cast<int>(wparam & 0xFFFF);
    for (QAction* x : bar_->actions()) {
        // The first button with the command goes; a second one with the same command needs a
        // second request.
        if (!x->isSeparator() && x->property(kCommandProperty).toInt() == command) {
            bar_->removeAction(x);
            // Taken off the bar at once but deleted later, as the request may come from this
            // action's own click.
            x->deleteLater();
            return 1;
        }
    }
    return 0;
}

} // namespace vx::app
