// Turns SIGTERM, SIGINT and SIGHUP into a normal close of a window (with its questions),
// made once no dialog waits for the user.
#pragma once

class QWidget;

namespace vx::app {

// Installs the handlers; each signal then closes `window` from the event loop. Call once.
// False when the signal pipe could not be made (the signals then keep their defaults).
bool close_on_signals(QWidget* window);

} // namespace vx::app
