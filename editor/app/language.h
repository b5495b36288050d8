// The language file RIRURUZ.DLL: a profile file of translated texts, one section per language
// (keys "X<number>"), and [MAIN] naming the languages it offers.
#pragma once

#include "platform/host/codepage.h"

#include <string>
#include <string_view>
#include <vector>

namespace vx {

// The language file's full path from the data directories, or "" when there is none.
std::string language_file();

// True for "english" in any case, and for a section of the file with a non-empty X201.
bool language_available(const std::string& file, std::string_view name);

// The languages [MAIN] LangAvail offers, split at every comma, empty pieces kept.
std::vector<std::string> offered_languages(const std::string& file);

// The language the user asked for, as choosing it needs.
struct LanguageRequest {
    std::string setting; // LANGUAGE
    std::string win_ini; // WIN.INI, whose [intl] sLanguage wins over the locale
    std::string locale;  // LC_ALL, else LC_MESSAGES, else LANG ("" when none is set)
};

// The environment's locale for messages: LC_ALL, then LC_MESSAGES, then LANG.
std::string messages_locale();

// The language section in force, or "" for the built-in texts. LANGUAGE "english" (any
// case) gives the built-in texts; another LANGUAGE is taken when available. An empty one
// asks WIN.INI's sLanguage ("enu" and "eng" are built in), else the locale: "C", "POSIX"
// and "en..." are built in; otherwise [MAIN] is asked for "de_DE", then "de", then the
// three-letter code of "de" ("deu"), and the section it names is taken when available.
std::string choose_language(const std::string& file, const LanguageRequest& request);

// Puts the section's texts in force (X<number> keys; UTF-8 when valid, else taken as
// Windows-1252), as bytes of `page`, the code page texts are shown through; "" restores the
// built-in texts.
void apply_language(const std::string& file, const std::string& section, codepage::Page page);

} // namespace vx
