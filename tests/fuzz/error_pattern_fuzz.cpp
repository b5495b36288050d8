// Error patterns and output lines of any shape: the first line of the input is the scan
// format, the second the order, the third the keywords, the rest is output to index.
#include "editor/tools/error_index.h"
#include "editor/tools/scan_format.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

std::string_view take_line(std::string_view& rest) {
    std::size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string format(take_line(rest)), order(take_line(rest)), text(take_line(rest));
    vx::tools::ScanFields fields;
    const std::size_t n = vx::tools::scan_format(format, rest, fields);
    if (n > vx::tools::kScanFields) std::abort();
    std::size_t total = 0;
    for (const std::string& f : fields)
        total += f.size();
    if (total > rest.size()) std::abort(); // fields are pieces of the line
    vx::tools::ErrorParsingSettings s = vx::tools::prepare_error_parsing(format, order, text);
    // Names are only looked up (stat), never opened.
    for (const auto& e : vx::tools::index_errors(rest, s, "/nonexistent-fuzz-dir"))
        if (!e.file.empty() && e.file.front() != '/') std::abort();
    return 0;
}
