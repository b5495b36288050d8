// vodiff's command-line mode: the composite of two files, or the item list of two
// directories, written as text; exit status 0 same, 1 different, 2 trouble.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::compare {

struct CommandIo {
    std::function<bool(std::string_view)> out; // standard output; false on a write error
    std::function<void(std::string_view)> err; // standard error
};

inline constexpr int kExitSame = 0;
inline constexpr int kExitDifferent = 1;
inline constexpr int kExitTrouble = 2;

// True when the arguments ask for a command-line mode (--composite or --dirs).
bool wants_command_line(const std::vector<std::string>& args);

// Runs `vodiff --composite|--dirs [--blanks 0|1] [--refine 0|1] [--hidden 0|1] [--] LEFT
// RIGHT` (args without the program name). An option not given takes the setting of the same
// name (Blanks, Refine, Hidden) in the settings file's [Bivista] section. Messages that the
// window would show in a box go to `io.err`; so do names that could not be read (status 2,
// after the whole list) and names left out as neither file nor directory.
int run_command_line(const std::vector<std::string>& args, const CommandIo& io);

// The usage text (text 9010): every form of the command line, the window's included, and a
// line end.
std::string usage_text();

} // namespace vx::compare
