/*
 * Looks up three entries of a WIN.INI-style profile, and writes the sound entry when it is
 * missing. The functions that take a path do the work; the overloads without one ask
 * paths::win_ini() for it at each call and pass it on. No value is kept here between calls.
 */
#include "editor/app/system_profile.h"

#include "platform/paths/paths.h"
#include "platform/profile/profile.h"

namespace vx {
namespace {

inline constexpr std::string_view kSounds = "Sounds";
inline constexpr std::string_view kIntl = "intl";
inline constexpr std::size_t kSoundSize = 260;
inline constexpr std::size_t kLanguageCodeSize = 32;

} // namespace

std::optional<std::string> startup_sound(const std::string& win_ini, std::string_view app_name) {
    // Two reads with different defaults tell a missing key from any stored value.
    std::string a = profile::read_string(win_ini, kSounds, app_name, "\x01", kSoundSize);
    // A stored value that is itself byte 1 also lands here, but the second read then returns it
    // instead of byte 2, so it counts as present. Only a missing key gives back both defaults.
    if (a == "\x01") {
        std::string b = profile::read_string(win_ini, kSounds, app_name, "\x02", kSoundSize);
        if (b == "\x02") return std::nullopt;
        return b;
    }
    return a;
}

bool ensure_startup_sound(const std::string& win_ini, std::string_view app_name) {
    // This tests whether there is an entry, not its text, so an entry that reads as empty is left
    // alone.
    if (startup_sound(win_ini, app_name)) return true;
    // The value is "TADA.WAV,%s Startup" with the program's name; built here, not by printf.
    std::string value = "TADA.WAV," + std::string(app_name) + " Startup";
    return profile::write_string(win_ini, kSounds, app_name, value);
}

std::string system_language(const std::string& win_ini) {
    return profile::read_string(win_ini, kIntl, "sLanguage", "enu", kLanguageCodeSize);
}

int system_measure(const std::string& win_ini) {
    return profile::read_int(win_ini, kIntl, "iMeasure", 1);
}

std::optional<std::string> startup_sound(std::string_view app_name) {
    return startup_sound(paths::win_ini(), app_name);
}

bool ensure_startup_sound(std::string_view app_name) {
    return ensure_startup_sound(paths::win_ini(), app_name);
}

std::string system_language() {
    return system_language(paths::win_ini());
}

int system_measure() {
    return system_measure(paths::win_ini());
}

} // namespace vx
