// The language file RIRURUZ.DLL: a profile file of translated texts, one section per language
// (keys "X<number>"), and [MAIN] naming the languages it offers.
#pragma once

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

} // namespace vx
