/*
 * Looks a text up in the installed language hook first and in the built-in table second. The
 * format_text overloads pack their arguments into an array for formatted(), which decides whether
 * a translation may serve as the format.
 */
#include "editor/resources/texts.h"

#include "editor/resources/builtin_texts.h"
#include "editor/resources/text_format.h"

#include <array>
#include <utility>

namespace vx {
namespace {

// The language hook. Texts are fetched on the user-interface thread only.
TextOverride& override_hook() {
    static TextOverride hook;
    return hook;
}

std::string formatted(int number, std::span<const FormatArg> args) {
    std::string_view builtin = builtin_text(number);
    std::string shown = text(number);
    // For text 201, "Can't open the file '%s'", a translation with "%d" or a second "%s" has
    // another shape and gives way to the built-in text. So does one that lost its "%s" in the cut
    // to kMaxTextLength.
    if (shown != builtin && format_shape(shown) != format_shape(builtin)) shown.assign(builtin);
    return format_args(shown, args);
}

} // namespace

void set_text_override(TextOverride hook) {
    override_hook() = std::move(hook);
}

std::string_view builtin_text(int number) {
    return find_numbered_text(builtin_text_table(), number);
}

std::string text(int number) {
    if (const TextOverride& hook = override_hook()) {
        if (std::optional<std::string> t = hook(number); t && !t->empty()) {
            if (t->size() > kMaxTextLength) t->resize(kMaxTextLength);
            // `*t` is a part of the optional, so without the move the string would be copied.
            return std::move(*t);
        }
    }
    return std::string(builtin_text(number));
}

std::string format_text(int number, std::string_view arg) {
    std::array<FormatArg, 1> args{arg};
    return formatted(number, args);
}

std::string format_text(int number, long long arg) {
    std::array<FormatArg, 1> args{arg};
    return formatted(number, args);
}

std::string format_text(int number, std::string_view arg1, std::string_view arg2) {
    std::array<FormatArg, 2> args{arg1, arg2};
    return formatted(number, args);
}

std::string format_text(int number, long long arg1, long long arg2) {
    std::array<FormatArg, 2> args{arg1, arg2};
    return formatted(number, args);
}

} // namespace vx
