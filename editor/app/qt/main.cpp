// The editor's entry: start-up, the single-instance hand-off, the message loop.
#include "editor/app/qt/editor_app.h"

int main(int argc, char** argv) {
    return vx::app::run_editor(argc, argv);
}
