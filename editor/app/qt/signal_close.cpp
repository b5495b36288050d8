#include "editor/app/qt/signal_close.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace vx::app {
namespace {

int g_pipe[2] = {-1, -1};

extern "C" void on_signal(int sig) {
    // Only async-signal-safe work here: one byte into the pipe.
    const unsigned char byte = static_cast<unsigned char>(sig);
    [[maybe_unused]] ssize_t n = ::write(g_pipe[1], &byte, 1);
}

constexpr int kDialogRetryMs = 100;
bool g_close_pending = false; // a close waits for a dialog to go

// Closes the window once no dialog waits for the user: closing under an open dialog would
// destroy the document windows its code still works on.
void close_when_no_dialog(QPointer<QWidget> target) {
    if (!target) return;
    if (QApplication::activeModalWidget()) {
        if (g_close_pending) return;
        g_close_pending = true;
        QTimer::singleShot(kDialogRetryMs, target, [target] {
            g_close_pending = false;
            close_when_no_dialog(target);
        });
        return;
    }
    target->close();
}

} // namespace

bool close_on_signals(QWidget* window) {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    auto* notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, window);
    QPointer<QWidget> target(window);
    QObject::connect(notifier, &QSocketNotifier::activated, window, [target] {
        unsigned char buf[16];
        while (::read(g_pipe[0], buf, sizeof buf) > 0) {
        }
        close_when_no_dialog(target);
    });
    struct sigaction sa {};
    sa.sa_handler = on_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
    return true;
}

} // namespace vx::app
