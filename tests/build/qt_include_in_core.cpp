// Compiled as part of a Qt-free library; must not build.
#include <QString>
int qt_leak() {
    return QString().size();
}
