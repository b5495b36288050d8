// The one QApplication of a widget test program.
#pragma once

#include <QApplication>

namespace vx::testing {

// Made on first use and never destroyed: Qt's devices must not outlive their application
// at exit.
inline QApplication& qt_app() {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

} // namespace vx::testing
