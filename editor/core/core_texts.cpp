// Numbered texts of the document files.
#include "editor/core/core_texts.h"

#include "editor/resources/texts.h"

namespace vx::core::texts {

std::string get(int number) {
    return vx::text(number);
}

std::string format(int number, std::string_view arg) {
    return vx::format_text(number, arg);
}

} // namespace vx::core::texts
