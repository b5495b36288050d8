// vodiff's entry: the command-line modes (--composite, --dirs), else the window, empty or
// with the comparison of two paths (`vodiff [--compare] LEFT RIGHT`).
#include "compare/cli/command_line.h"
#include "compare/engine/memory_pool.h"
#include "platform/files/fd_io.h"
#if VX_VODIFF_WINDOW
#include "compare/ui/qt/main_window.h"
#include "platform/bus/local_bus.h"
#include "platform/host/qt/qt_host.h"

#include <QApplication>
#include <QTimer>
#endif
#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The two paths of `--compare LEFT RIGHT` or `LEFT RIGHT`; false for anything else.
[[maybe_unused]] bool paths_to_compare(const std::vector<std::string>& args, std::string& left,
                                       std::string& right) {
    std::size_t i = 0;
    if (!args.empty() && args[0] == "--compare") i = 1;
    if (i < args.size() && args[i] == "--") ++i;
    if (args.size() - i != 2) return false;
    if (i == 0 && (args[0].rfind("-", 0) == 0 || args[1].rfind("-", 0) == 0)) return false;
    left = args[i];
    right = args[i + 1];
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Abort in the shortage box ends the program as trouble (1 would read as "differ").
    vx::compare::set_abort_handler([] { std::_Exit(vx::compare::kExitTrouble); });
    vx::compare::CommandIo io{[](std::string_view s) { return vx::files::write_all(1, s); },
                              [](std::string_view s) { vx::files::write_all(2, s); }};
    // The Unix habits first: --help and --version answer at once, an unknown option is named.
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a == "--help" || a == "-h") {
            io.out(vx::compare::usage_text());
            return 0;
        }
        if (a == "--version") {
            io.out("vodiff " VX_VERSION "\n");
            return 0;
        }
    }
    if (vx::compare::wants_command_line(args)) return vx::compare::run_command_line(args, io);
    for (const std::string& a : args) {
        if (a == "--") break;
        if (a.size() > 1 && a[0] == '-' && a != "--compare" && a.rfind("-platform", 0) != 0 &&
            a.rfind("-style", 0) != 0 && a.rfind("-display", 0) != 0) {
            io.err("vodiff: unknown option '" + a + "' (see 'vodiff --help')\n");
            return vx::compare::kExitTrouble;
        }
    }
#if !VX_VODIFF_WINDOW
    // A build without Qt has the command-line modes only.
    io.err(vx::compare::usage_text());
    return vx::compare::kExitTrouble;
#else
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vodiff"));
    // Qt has taken its own options (-platform, ...) out of the arguments.
    const std::vector<std::string> qt_args = [&] {
        std::vector<std::string> a;
        for (const QString& s : QApplication::arguments().mid(1))
            a.push_back(s.toStdString());
        return a;
    }();
    std::string left, right;
    const bool two = paths_to_compare(qt_args, left, right);
    if (!qt_args.empty() && !two) {
        io.err(vx::compare::usage_text());
        return vx::compare::kExitTrouble;
    }

    vx::QtHost host;
    vx::set_host(&host);
    int rc = 0;
    {
        vx::bus::LocalBus bus;
        vx::compare::ui::MainWindow window;
        host.set_owner(&window);
        window.listen(bus);
        window.show();
        if (two) QTimer::singleShot(0, &window, [&] { window.compare(left, right, true); });
        rc = QApplication::exec();
    }
    vx::set_host(nullptr);
    return rc;
#endif
}
