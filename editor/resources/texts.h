// Text by number: every user-visible text is fetched through here.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// A numbered text holds at most this many bytes; longer translations are cut.
inline constexpr std::size_t kMaxTextLength = 259;

// The language hook: the translated text for a number, or nullopt when the language has
// none. An empty translation counts as none. Set at start-up and on a change of language.
using TextOverride = std::function<std::optional<std::string>(int number)>;

// Installs the hook (an empty function removes it).
void set_text_override(TextOverride hook);

// The text shown for a number: the language's text when it has one, else the built-in
// text; empty when neither exists.
std::string text(int number);

// The built-in text of that number; empty when there is none.
std::string_view builtin_text(int number);

// A numbered text formatted with its arguments. A translated text is used as the format
// only when its conversions are those of the built-in text, in the same order; otherwise
// the built-in text is used. The formatting is our own: outside text never reaches printf.
std::string format_text(int number, std::string_view arg);
std::string format_text(int number, long long arg);
std::string format_text(int number, std::string_view arg1, std::string_view arg2);
std::string format_text(int number, long long arg1, long long arg2);

} // namespace vx
