// Numbered texts of the document files, with the read-error text until the table holds it.
#include "editor/core/core_texts.h"

#include "editor/resources/text_format.h"
#include "editor/resources/texts.h"

namespace vx::core::texts {

std::string get(int number) {
    return vx::text(number);
}

std::string format(int number, std::string_view arg) {
    if (number == CantRead && vx::builtin_text(CantRead).empty()) {
        FormatArg a[] = {arg};
        return vx::format_args(kCantReadText, a);
    }
    return vx::format_text(number, arg);
}

} // namespace vx::core::texts
