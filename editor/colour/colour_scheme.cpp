/*
 * Builds a colour scheme from the text of a syntax file and works out the colour of a keyword.
 * from_text reads the section called name plus CONFIG for colours, comment markers and keyword
 * classes, then the section called name for the keywords, and finally fills the trigger_ and lead_
 * byte tables from the markers, escape and quotes. CASE has to be read early, because the markers
 * and the keyword table are made with it. colour_of resolves a keyword's class only when asked,
 * and stores the answer in the entry.
 */
#include "editor/colour/colour_scheme.h"

#include "platform/profile/profile.h"

#include <cctype>

namespace vx::colour {
namespace {

// Lengths a syntax file's values are cut to.
constexpr std::size_t kColourTextSize = 259;
constexpr std::size_t kMarkerSize = 127;
constexpr std::size_t kClassSize = 63;

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(fold(static_cast<unsigned char>(c), false));
    return out;
}

// Configuration keys that are settings, not keyword classes.
bool is_setting(const std::string& key) {
    // Any configuration key not listed here becomes a keyword class, so a setting added to
    // from_text must be added here too.
    static const char* const names[] = {"CHROMA", "COMMENT",   "COMMENT2", "KEYWORD",   "QUOTE",
                                        "SQUOTE", "CMTSTART1", "CMTEND1",  "CMTSTART2", "CMTEND2",
                                        "CASE",   "ESCAPE",    "QUOTES"};
    for (const char* n : names)
        if (key == n) return true;
    return false;
}

} // namespace

ColourScheme ColourScheme::from_text(std::string_view name, std::string_view body) {
    static std::uint64_t last_serial = 0;
    ColourScheme s;
    s.serial_ = ++last_serial;
    s.name_ = name;
    const profile::Text text{std::string(body)};
    const std::string config = std::string(name) + "CONFIG";
    std::map<std::string, std::string> values; // the configuration, keys in capitals
    // emplace keeps the first of several keys that differ only in case and ignores the later ones.
    for (auto& [key, value] : text.section(config))
        values.emplace(upper(key), value);
    // The default applies only to an absent key; a key with an empty value gives empty text. The
    // size counts one place more than is kept, so 8 leaves at most 7 characters.
    auto get = [&](const char* key, std::string_view def, std::size_t size) -> std::string {
        auto it = values.find(key);
        std::string v = it == values.end() ? std::string(def) : it->second;
        if (v.size() > size - 1) v.resize(size - 1);
        return v;
    };
    auto present = [&](const char* key) { return values.count(key) != 0; };

    s.enabled_ = profile::parse_int(get("CHROMA", "0", 32)) != 0;
    s.case_exact_ = profile::parse_int(get("CASE", "0", 32)) != 0;
    const std::string comment = get("COMMENT", "0,0,0", kColourTextSize);
    s.comment_[0] = parse_colour(comment);
    s.comment_[1] = parse_colour(get("COMMENT2", comment, kColourTextSize));
    // The text is kept beside the parsed colour because colour_of falls back on it.
    s.keyword_text_ = get("KEYWORD", "0,0,0", kColourTextSize);
    s.keyword_ = parse_colour(s.keyword_text_);
    const std::string quote = get("QUOTE", "0,0,0", kColourTextSize);
    s.quote_ = parse_colour(quote);
    s.squote_ = parse_colour(get("SQUOTE", quote, kColourTextSize));
    // The default markers hold only for a file that names none of the four.
    const bool any_marker =
        present("CMTSTART1") || present("CMTEND1") || present("CMTSTART2") || present("CMTEND2");
    // A file with only CMTSTART1=# gets that one marker and three empty ones, not a mix with the
    // defaults.
    s.start_[0] = make_marker(get("CMTSTART1", any_marker ? "" : "/*", kMarkerSize), s.case_exact_);
    s.end_[0] = make_marker(get("CMTEND1", any_marker ? "" : "*/", kMarkerSize), s.case_exact_);
    s.start_[1] = make_marker(get("CMTSTART2", any_marker ? "" : "//", kMarkerSize), s.case_exact_);
    s.end_[1] = make_marker(get("CMTEND2", "", kMarkerSize), s.case_exact_);
    const std::string escape = get("ESCAPE", "", 8);
    s.escape_ = escape.empty() ? 0 : static_cast<unsigned char>(escape[0]);
    for (auto& [key, value] : values)
        if (!is_setting(key)) {
            std::string v = value.substr(0, kClassSize - 1);
            s.classes_.emplace(key, std::move(v));
        }

    s.keywords_ = KeywordTable(s.case_exact_);
    for (auto& [key, value] : text.section(name))
        s.keywords_.add(key, value.substr(0, kClassSize - 1));
    // This has to follow the loop above: a scheme without keywords is switched off even when
    // CHROMA is 1.
    if (s.keywords_.size() == 0) s.enabled_ = false;

    // Marks each byte and its lower-case form whether or not case counts, so the text REM marks R,
    // E, M, r, e and m. The unsigned type keeps bytes above 127 valid as an index and for tolower.
    auto mark = [&](std::string_view bytes) {
        for (unsigned char c : bytes) {
            s.trigger_[c] = true;
            s.trigger_[static_cast<unsigned char>(std::tolower(c))] = true;
        }
    };
    for (const Marker* m : {&s.start_[0], &s.start_[1], &s.end_[0], &s.end_[1]})
        mark(m->text);
    // The characters that open quoted text: both quote kinds unless QUOTES names others.
    const std::string quotes = present("QUOTES") ? get("QUOTES", "", 16) : std::string("\"'");
    // A QUOTES key with an empty value leaves no character that opens quoted text.
    mark(quotes);
    if (s.escape_) s.trigger_[s.escape_] = true;
    for (unsigned char q : quotes)
        s.lead_[q] |= kQuoteByte;
    // Only the first byte of a start marker is flagged here, and its lower-case form only when
    // case does not count. The flags are combined with |= because one byte may open both a quote
    // and a comment.
    for (const Marker& m : s.start_) {
        if (m.empty()) continue;
        const auto c = static_cast<unsigned char>(m.text[0]);
        s.lead_[c] |= kStartByte;
        if (!s.case_exact_) s.lead_[static_cast<unsigned char>(std::tolower(c))] |= kStartByte;
    }
    return s;
}

// The first call for an entry stores its colour there and later calls return it, so an entry must
// be used with the scheme it belongs to. A keyword without a class takes the KEYWORD colour.
Rgb ColourScheme::colour_of(const KeywordTable::Entry& e) const {
    if (e.known) return e.colour;
    Rgb c = keyword_;
    if (!e.word_class.empty()) {
        auto it = classes_.find(upper(e.word_class));
        // A class that is not configured, or has an empty value, also falls back to KEYWORD.
        c = parse_colour(it != classes_.end() && !it->second.empty() ? it->second : keyword_text_);
    }
    e.colour = c;
    e.known = true;
    return c;
}

} // namespace vx::colour
