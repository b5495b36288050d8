// vodiff's entry: the command-line modes; without them, the usage (the window comes later).
#include "compare/engine/command_line.h"
#include "compare/engine/memory_pool.h"
#include "platform/files/fd_io.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Abort in the shortage box ends the program as trouble (1 would read as "differ").
    vx::compare::set_abort_handler([] { std::_Exit(vx::compare::kExitTrouble); });
    vx::compare::CommandIo io{[](std::string_view s) { return vx::files::write_all(1, s); },
                              [](std::string_view s) { vx::files::write_all(2, s); }};
    if (vx::compare::wants_command_line(args)) return vx::compare::run_command_line(args, io);
    if (!args.empty()) {
        io.err(vx::compare::usage_text());
        return vx::compare::kExitTrouble;
    }
    io.out(vx::compare::usage_text());
    return 0;
}
