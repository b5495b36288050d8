/*
 * Chooses a section of the language file and puts its texts in force. choose_language works out a
 * section name from the setting, WIN.INI or the locale, and apply_language loads that section into
 * a map which a callback then serves. An empty name means the built-in texts to both, so the
 * result of the first can be given straight to the second.
 */
#include "editor/app/language.h"

#include "editor/resources/texts.h"
#include "platform/host/codepage.h"
#include "platform/paths/paths.h"
#include "platform/profile/profile.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <strings.h>

namespace vx {
namespace {

constexpr std::size_t kLangAvailSize = 256;
constexpr std::size_t kTextSize = 260;
constexpr std::size_t kSectionSize = 260;

// The old three-letter language codes of the languages a language file may offer.
constexpr std::pair<const char*, const char*> kThreeLetter[] = {
    {"cs", "csy"}, {"da", "dan"}, {"de", "deu"}, {"el", "ell"}, {"es", "esp"}, {"fi", "fin"},
    {"fr", "fra"}, {"hu", "hun"}, {"is", "isl"}, {"it", "ita"}, {"ja", "jpn"}, {"ko", "kor"},
    {"nb", "nor"}, {"nl", "nld"}, {"nn", "non"}, {"no", "nor"}, {"pl", "plk"}, {"pt", "ptg"},
    {"ru", "rus"}, {"sk", "sky"}, {"sv", "sve"}, {"tr", "trk"}, {"zh", "chs"}};

// Looks up in two steps: [MAIN] turns the code into a section name, and that section must then be
// available. With "de=Deutsch" in [MAIN], "de" gives "Deutsch" if that section has an X201.
std::string main_entry(const std::string& file, std::string_view code) {
    const std::string section = profile::read_string(file, "MAIN", code, "", kSectionSize);
    return language_available(file, section) ? section : std::string();
}

} // namespace

std::string messages_locale() {
    // A variable that is set but empty counts as unset, and the next one is asked.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(name); v && *v) return v;
    return {};
}

std::string choose_language(const std::string& file, const LanguageRequest& r) {
    // Without a file only the name "english" passes language_available, so this tests for just
    // that.
    if (language_available({}, r.setting)) return {}; // "english"
    // A setting ends the search even when its language is missing: the built-in texts follow, not
    // the locale's.
    if (!r.setting.empty()) return language_available(file, r.setting) ? r.setting : std::string();
    if (file.empty()) return {};
    const std::string code = profile::read_string(r.win_ini, "intl", "sLanguage", "", 16);
    // A WIN.INI code is final too, so an unknown one does not fall through to the locale.
    if (!code.empty()) {
        if (code == "enu" || code == "eng") return {};
        return main_entry(file, code);
    }
    // "de_DE.UTF-8@euro" -> "de_DE" and "de".
    std::string name = r.locale.substr(0, r.locale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX" || name.starts_with("en")) return {};
    if (std::string s = main_entry(file, name); !s.empty()) return s;
    // Without a '_' the whole name is taken, and the test below saves asking for the same name
    // twice.
    const std::string lang = name.substr(0, name.find('_'));
    if (lang != name)
        if (std::string s = main_entry(file, lang); !s.empty()) return s;
    for (const auto& [two, three] : kThreeLetter)
        if (lang == two) return main_entry(file, three);
    return {};
}

void apply_language(const std::string& file, const std::string& section, codepage::Page page) {
    if (file.empty() || section.empty()) {
        set_text_override({});
        return;
    }
    // The section read once; every text is looked up in it.
    auto texts = std::make_shared<std::map<int, std::string>>();
    for (const auto& [key, value] : profile::read_section(file, section)) {
        // An entry with an empty value is left out, so the callback reports no text for its
        // number.
        if (key.size() < 2 || (key[0] != 'X' && key[0] != 'x') || value.empty()) continue;
        const int number = std::atoi(key.c_str() + 1);
        // atoi gives 0 when no digits follow the X, which drops the key. Of "X201" and "x201", the
        // same number, the first one read stays.
        if (number <= 0 || texts->count(number)) continue;
        std::string v = value.substr(0, kTextSize - 1);
        // Valid UTF-8 stays; other bytes are Windows-1252 and become UTF-8 too.
        v = codepage::from_utf8(page, codepage::to_utf8(codepage::Page::Utf8, v));
        (*texts)[number] = std::move(v);
    }
    // The callback holds its own share of the map, which therefore lives on after this function
    // returns.
    set_text_override([texts](int number) -> std::optional<std::string> {
        auto it = texts->find(number);
        if (it == texts->end()) return std::nullopt;
        return it->second;
    });
}

std::string language_file() {
    return paths::find_data_file("RIRURUZ.DLL");
}

bool language_available(const std::string& file, std::string_view name) {
    // The length is tested first because a string_view need not end in a zero byte, and so that a
    // longer name such as "englisch" does not match.
    if (name.size() == 7 && ::strncasecmp(name.data(), "english", 7) == 0) return true;
    if (file.empty() || name.empty()) return false;
    // A missing section or key reads as the empty default, so X201 serves as proof that the
    // section is there.
    return !profile::read_string(file, name, "X201", "", kTextSize).empty();
}

std::vector<std::string> offered_languages(const std::string& file) {
    std::vector<std::string> out;
    if (file.empty()) return out;
    const std::string list = profile::read_string(file, "MAIN", "LangAvail", "", kLangAvailSize);
    if (list.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = list.find(',', start);
        // At the last piece the count is npos, which takes the rest. "a,,b" gives "a", "" and "b".
        out.push_back(list.substr(start, comma == std::string::npos ? comma : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

} // namespace vx
