#include "editor/app/qt/editor_app.h"

#include "editor/app/command_router.h"
#include "editor/app/hand_off.h"
#include "editor/app/private_messages.h"
#include "editor/app/qt/bus_port.h"
#include "editor/app/qt/editor_services.h"
#include "editor/app/qt/frame_window.h"
#include "editor/app/qt/signal_close.h"
#include "editor/app/settings.h"
#include "editor/resources/window_classes.h"
#include "platform/bus/local_bus.h"
#include "platform/host/qt/qt_host.h"
#include "platform/paths/paths.h"

#include <QApplication>
#include <QScreen>
#include <cstdio>

namespace vx::app {
namespace {

// Places the frame from the settings: the saved rectangle, or the top of the screen at its
// full width when none was saved.
void place_frame(FrameWindow& frame, const Settings& s) {
    if (s.width != 0) {
        frame.setGeometry(s.x, s.y, s.width, s.height);
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        frame.setGeometry(area.left(), area.top(), area.width(), std::min(area.height(), 600));
    }
}

FrameState frame_state(const FrameWindow& frame) {
    const QRect r = frame.geometry();
    FrameState st;
    st.left = r.left();
    st.top = r.top();
    st.right = r.left() + r.width();
    st.bottom = r.top() + r.height();
    st.minimized = frame.isMinimized();
    st.maximized = frame.isMaximized();
    return st;
}

} // namespace

int run_editor(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string ini = paths::settings_file();

    if (!read_multiple_inst(ini)) {
        switch (hand_off(args, paths::current_dir())) {
        case HandOffResult::Done:
            return 0;
        case HandOffResult::Failed:
            std::fprintf(stderr, "vorelix: the running editor did not answer\n");
            return 1;
        case HandOffResult::NoRunningCopy:
            break;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vorelix"));

    QtHost qt_host;
    set_host(&qt_host);

    Settings settings = read_settings(ini, paths::data_dir());
    qt_host.set_sound(settings.sound);
    qt_host.set_charset(settings.charset);

    CommandRouter router;
    FrameWindow frame(router);
    qt_host.set_owner(&frame);
    qt_host.set_status_sink([&frame](const QString& text) { frame.set_status_text(text); });

    EditorServices services(frame);
    BusPort port(bus::local_bus(), std::string(wndclass::Frame),
                 [&services](const bus::Message& m) { return handle_frame_message(services, m); });

    frame.set_exit_writer([&] { write_exit_settings(ini, settings, frame_state(frame)); });
    QObject::connect(&frame, &FrameWindow::closing, &port, [&port] { port.close(); });
    close_on_signals(&frame);

    place_frame(frame, settings);
    if (settings.max == 1)
        frame.showMaximized();
    else
        frame.show();

    port.listen();
    frame.start_minute_timer();
    const int rc = QApplication::exec();
    set_host(nullptr);
    return rc;
}

} // namespace vx::app
