// The keys the editor reads from the system's own profile, WIN.INI.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// [Sounds] <program name>: the start-up sound entry, nullopt when the key is missing.
std::optional<std::string> startup_sound(const std::string& win_ini, std::string_view app_name);

// When the entry is missing, writes "TADA.WAV,<program name> Startup" for it. True when the
// entry exists afterwards.
bool ensure_startup_sound(const std::string& win_ini, std::string_view app_name);

// [intl] sLanguage: the system's language code, default "enu".
std::string system_language(const std::string& win_ini);

// [intl] iMeasure: 1 inches (the default), 0 centimetres.
int system_measure(const std::string& win_ini);

// The same, on the configuration directory's WIN.INI (paths::win_ini()).
std::optional<std::string> startup_sound(std::string_view app_name);
bool ensure_startup_sound(std::string_view app_name);
std::string system_language();
int system_measure();

} // namespace vx
