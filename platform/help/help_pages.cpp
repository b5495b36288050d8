#include "platform/help/help_pages.h"

#include "platform/paths/paths.h"

#include <cctype>
#include <sys/stat.h>

namespace vx::help {
namespace {

bool is_file(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

std::string find_help_dir(const std::string& program_dir) {
    // The build tree keeps the pages beside the program, an installed tree in
    // share/vorelix/help beside its bin directory.
    for (const std::string& dir : {paths::join(program_dir, "help"), program_dir,
                                   paths::qualify("../share/vorelix/help", program_dir)}) {
        if (is_file(paths::join(dir, kIndexPage))) return dir;
    }
    return {};
}

std::string page_for_keyword(std::string_view keyword) {
    std::string name;
    bool gap = false;
    for (unsigned char c : keyword) {
        if (std::isalnum(c)) {
            if (gap && !name.empty()) name += '_';
            gap = false;
            name += static_cast<char>(std::tolower(c));
        } else {
            gap = true;
        }
    }
    if (name.empty()) return {};
    return name + ".html";
}

} // namespace vx::help
