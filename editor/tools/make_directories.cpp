#include "editor/tools/make_directories.h"

#include "platform/paths/paths.h"

namespace vx::tools {
namespace {

// "make: Entering directory '/x'" or "make[2]: Leaving directory `/x'": the program's name
// (any, since make may be installed as gmake), an optional level, then the text and a quoted
// directory.
bool directory_line(std::string_view line, bool& entering, std::string_view& dir) {
    std::size_t colon = line.find(": ");
    if (colon == std::string_view::npos) return false;
    std::string_view prog = line.substr(0, colon);
    if (std::size_t bracket = prog.find('['); bracket != std::string_view::npos) {
        if (prog.back() != ']') return false;
        prog = prog.substr(0, bracket);
    }
    if (prog.empty() || prog.find(' ') != std::string_view::npos ||
        prog.find("make") == std::string_view::npos)
        return false;
    std::string_view rest = line.substr(colon + 2);
    constexpr std::string_view kEnter = "Entering directory ", kLeave = "Leaving directory ";
    if (rest.rfind(kEnter, 0) == 0) {
        entering = true;
        rest.remove_prefix(kEnter.size());
    } else if (rest.rfind(kLeave, 0) == 0) {
        entering = false;
        rest.remove_prefix(kLeave.size());
    } else {
        return false;
    }
    if (rest.size() < 2 || (rest.front() != '\'' && rest.front() != '`') || rest.back() != '\'')
        return false;
    dir = rest.substr(1, rest.size() - 2);
    return true;
}

} // namespace

bool MakeDirectories::observe(std::string_view line) {
    // Every directory line ends with its closing quote: most lines are turned away here.
    if (line.size() < 20 || line.back() != '\'') return false;
    bool entering = false;
    std::string_view dir;
    if (!directory_line(line, entering, dir)) return false;
    if (entering) {
        stack_.push_back(paths::qualify(dir, current()));
    } else if (!stack_.empty()) {
        stack_.pop_back();
    }
    return true;
}

} // namespace vx::tools
