// printf-style formatting of numbered texts, done without printf so a translated text
// cannot reach outside its arguments.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vx {

// One argument: a text for "%s", a number for the integer conversions and "%c".
using FormatArg = std::variant<std::string_view, long long>;

enum class ConversionKind { Text, Number };

// The argument kinds a format asks for, in order ("%%" asks for none); `ok` is false when
// the format holds a conversion that format_args does not support.
struct FormatShape {
    bool ok = true;
    std::vector<ConversionKind> kinds;
    bool operator==(const FormatShape&) const = default;
};

FormatShape format_shape(std::string_view format);

// Formats with the conversions %s %c %d %i %u %x %X %o and %% (flags "-+ #0", width,
// precision, length letters h l ll are accepted; widths and precisions above
// kMaxFieldWidth are cut to it). A conversion whose argument is missing or of the other
// kind prints nothing; an unsupported conversion is copied as it stands.
std::string format_args(std::string_view format, std::span<const FormatArg> args);

inline constexpr int kMaxFieldWidth = 1024;

} // namespace vx
