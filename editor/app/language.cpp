#include "editor/app/language.h"

#include "platform/paths/paths.h"
#include "platform/profile/profile.h"

#include <strings.h>

namespace vx {
namespace {

constexpr std::size_t kLangAvailSize = 256;
constexpr std::size_t kTextSize = 260;

} // namespace

std::string language_file() {
    return paths::find_data_file("RIRURUZ.DLL");
}

bool language_available(const std::string& file, std::string_view name) {
    if (name.size() == 7 && ::strncasecmp(name.data(), "english", 7) == 0) return true;
    if (file.empty() || name.empty()) return false;
    return !profile::read_string(file, name, "X201", "", kTextSize).empty();
}

std::vector<std::string> offered_languages(const std::string& file) {
    std::vector<std::string> out;
    if (file.empty()) return out;
    const std::string list = profile::read_string(file, "MAIN", "LangAvail", "", kLangAvailSize);
    if (list.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        out.push_back(list.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

} // namespace vx
