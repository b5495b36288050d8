// A translated text of any shape used as a format: formatting never misbehaves, a text whose
// shape differs from the built-in one is never used, and the output stays bounded.
#include "editor/resources/text_format.h"
#include "editor/resources/texts.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t cut = input.find('\0');
    std::string format = input.substr(0, cut);
    std::string arg = cut == std::string::npos ? std::string() : input.substr(cut + 1);

    vx::FormatArg args[] = {std::string_view(arg), static_cast<long long>(size) - 300,
                            std::string_view(format)};
    std::string out = vx::format_args(format, args);
    // Each conversion adds at most its capped field or its argument.
    if (out.size() > format.size() * (vx::kMaxFieldWidth + 1) + 3 * (arg.size() + format.size()))
        std::abort();
    vx::format_shape(format);

    vx::set_text_override([&](int) -> std::optional<std::string> { return format; });
    vx::format_text(2039, arg, arg);
    vx::format_text(2010, 1LL, 2LL);
    std::string one = vx::format_text(201, arg);
    vx::set_text_override({});
    std::string used = format.substr(0, vx::kMaxTextLength);
    if (vx::format_shape(used) != vx::format_shape(vx::builtin_text(201)) &&
        one != vx::format_text(201, arg))
        std::abort();
    return 0;
}
