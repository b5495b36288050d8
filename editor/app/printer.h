// Printing as the command line reaches it (the P option); the print commands of the menus
// are routed to the printing subsystem's own handlers and stay greyed until it installs them.
#pragma once

#include <string>

namespace vx::app {

class Printer {
  public:
    virtual ~Printer() = default;
    // False for the stand-in: printing is not built in and print_file answers false.
    virtual bool available() const = 0;
    // Prints the open document of that file (a full path); true when it printed, and the
    // editor then closes.
    virtual bool print_file(const std::string& path) = 0;
};

// The stand-in while printing is not there.
Printer& no_printer();

} // namespace vx::app
