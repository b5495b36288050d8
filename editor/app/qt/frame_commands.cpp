/*
 * Puts the help commands and the file comparison command on the frame's router as lambdas, so the
 * work is done when the router runs a handler, not at installation. The handlers keep references
 * to the frame and the help service, so both must live as long as the handlers can be called. The
 * comparison command and its enabling test make the same search for the program, so the menu state
 * follows the disk and PATH. A running comparison program is activated rather than started twice,
 * and a started one is watched by a timer that belongs to the frame.
 */
#include "editor/app/qt/frame_commands.h"

#include "editor/app/qt/about_dialog.h"
#include "editor/app/qt/frame_window.h"
#include "editor/resources/commands.h"
#include "editor/resources/qt/qt_texts.h"
#include "editor/resources/text_numbers.h"
#include "editor/resources/texts.h"
#include "editor/resources/window_classes.h"
#include "platform/bus/client.h"
#include "platform/bus/instances.h"
#include "platform/help/qt/help_window.h"
#include "platform/host/codepage.h"
#include "platform/host/host.h"
#include "platform/paths/paths.h"
#include "platform/process/process.h"

#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <unistd.h>

namespace vx::app {
namespace {

constexpr int kCannotStartText = 2708;        // "Cannot start %s"
constexpr std::uint32_t kActivateMessage = 6; // the old platform's activate message, wParam 1

bool executable(const std::string& path) {
    return ::access(path.c_str(), X_OK) == 0;
}

} // namespace

void install_help_commands(FrameWindow& frame, help::HelpService& help,
                           std::function<std::string()> key_file) {
    CommandRouter& r = frame.router();
    r.set_handler(cmd::HelpIndex, [&help](std::intptr_t) { help.show_index(); });
    r.set_handler(cmd::HelpKeyboard,
                  [&help](std::intptr_t) { help.show_keyword(QStringLiteral("keyboard")); });
    r.set_handler(cmd::HelpCommands,
                  [&help](std::intptr_t) { help.show_keyword(QStringLiteral("commands")); });
    r.set_handler(cmd::HelpProcedures,
                  [&help](std::intptr_t) { help.show_keyword(QStringLiteral("procedures")); });
    r.set_handler(cmd::HelpOnHelp,
                  [&help](std::intptr_t) { help.show_keyword(QStringLiteral("using help")); });
    // The function is copied into the handler and called at each opening, so the box tells the key
    // file in force at that moment. exec() returns when the box is closed, which lets it live on
    // the stack.
    r.set_handler(cmd::HelpAbout, [&frame, key_file](std::intptr_t) {
        AboutDialog box(&frame, about_facts(key_file()), frame.windowIcon().pixmap(48, 48));
        box.exec();
    });
}

std::string find_compare_program(const std::string& program_dir) {
    const std::string beside = paths::join(program_dir, "vodiff");
    if (executable(beside)) return beside;
    const char* path = std::getenv("PATH");
    // An unset PATH is read as an empty one: the loop does not run and the result is empty.
    std::istringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // With PATH "/usr/bin::bin:/opt/x" the empty part and "bin" are passed over, and
        // "/usr/bin" and "/opt/x" are tried in that order.
        if (dir.empty() || dir[0] != '/') continue; // never the current directory
        const std::string candidate = paths::join(dir, "vodiff");
        if (executable(candidate)) return candidate;
    }
    return {};
}

void install_file_diff(FrameWindow& frame, const std::string& program_dir) {
    frame.router().set_handler(
        cmd::FileDiff,
        [program_dir, &frame](std::intptr_t) {
            const std::string program = find_compare_program(program_dir);
            // The program can have gone since the menu state was worked out, so the search result
            // is tested again here.
            if (program.empty()) return;
            if (std::optional<bus::Client> running = bus::Client::connect_oldest(
                    wndclass::CompareViewer, {}, std::chrono::seconds(2))) {
                bus::Message activate;
                activate.number = kActivateMessage;
                activate.wparam = 1;
                running->post(activate);
                return;
            }
            process::StartOptions options;
            options.null_input = true;
            const process::Started started = process::start({program}, options);
            // The text names the program and the system's reason, such as "Cannot start
            // /opt/x/vodiff: Permission denied".
            if (!started.ok()) {
                host().status_text(
                    format_text(kCannotStartText, program + ": " + std::strerror(started.error)));
                return;
            }
            // Reaped as soon as it ends, not at the next start: a look a second while it
            // runs costs nothing when idle.
            auto* watch = new QTimer(&frame);
            // The process id is copied because `started` is gone when the timer fires. The timer
            // goes by deleteLater(), since it is still sending its own signal here.
            QObject::connect(watch, &QTimer::timeout, watch, [watch, pid = started.pid] {
                if (!process::is_running(pid)) watch->deleteLater();
            });
            watch->start(1000);
        },
        [program_dir] { return !find_compare_program(program_dir).empty(); });
}

} // namespace vx::app
