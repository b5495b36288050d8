// Project files of any shape: every key reads, the style lands in the table, the previous
// files come back in their 19 places, and the error keys prepare without trouble.
#include "editor/tools/error_parsing.h"
#include "editor/tools/project_settings.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vx::profile::Text t{std::string(reinterpret_cast<const char*>(data), size)};
    vx::tools::ProjectFile f = vx::tools::parse_project(t);
    if (f.settings.error_style < 0 || f.settings.error_style >= vx::tools::kPresetCount)
        std::abort();
    if (f.files.size() != 19) std::abort();
    vx::tools::ErrorParsingSettings s = vx::tools::prepare_error_parsing(f.settings);
    for (int n : {s.file_field, s.line_field, s.message_field})
        if (n < 0 || n > 5) std::abort();
    vx::tools::working_directory(f.settings.directory, "/p/x.vpj");
    return 0;
}
