/*
 * Turns a script into Lua source, line for line. translate splits the text, asks
 * has_recorder_header once whether the literal forms apply, and then passes each line through
 * literal_line or a LineReader, which writes into the shared Translation. The LineReader remembers
 * between lines whether it is inside a string or a long bracket, so lines have to reach it in
 * order. Work stops at the first unknown constant, which leaves ok false and the Lua text
 * incomplete.
 */
#include "platform/interp/reader.h"

#include <array>
#include <vector>

namespace vx::interp {
namespace {

constexpr std::array<std::string_view, 4> kHeaderLines = {";", "; MACRO script recorded by Vorelix",
                                                          ";", ";"};

// The functions whose recorded lines take their texts literally, and how many of their
// trailing fields are flags (split from the end).
struct LiteralForm {
    std::string_view name;
    int fields;
    int flags;
};
// Names stand in lower case because literal_line looks them up by the lowered name. flags has to
// stay below fields, since the last text goes into slot fields - flags - 1: 0 for wfind, 1 for
// wchange.
constexpr std::array<LiteralForm, 9> kLiteralForms = {{
    {"wfileopen", 1, 0},
    {"wfilemerge", 1, 0},
    {"wfilesaveas", 1, 0},
    {"vorinsstring", 1, 0},
    {"vorgotoline", 1, 0},
    {"vorgotocol", 1, 0},
    {"wsetproject", 1, 0},
    {"wfind", 3, 2},
    {"wchange", 5, 3},
}};

// Lines split as Lua counts them: "\n", "\r", "\r\n" and "\n\r" each end one line.
std::vector<std::string_view> split_lines(std::string_view s) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(s.substr(start, i - start));
            ++i;
            // A second, different line-end character belongs to the same end; a repeated one makes
            // an empty line. So "a\r\n\nb" gives "a", "" and "b".
            if (i < s.size() && (s[i] == '\n' || s[i] == '\r') && s[i] != c) ++i;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < s.size()) lines.push_back(s.substr(start));
    return lines;
}

bool is_name_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool is_name_char(char c) {
    return is_name_start(c) || (c >= '0' && c <= '9');
}
bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\f' || c == '\v';
}

// The level of a long bracket opening at `i` ("[", "=" * level, "["), or -1.
int long_bracket_at(std::string_view line, std::size_t i) {
    if (i >= line.size() || line[i] != '[') return -1;
    std::size_t j = i + 1;
    while (j < line.size() && line[j] == '=')
        ++j;
    // With "[==[" at i = 0, j stops at 3 and the level is 3 - 0 - 1 = 2; "[[" gives 0.
    if (j < line.size() && line[j] == '[') return static_cast<int>(j - i - 1);
    return -1;
}

// Where the long bracket of `level` closes at or after `from` (the index after it), or npos.
std::size_t long_bracket_end(std::string_view line, std::size_t from, int level) {
    for (std::size_t i = from; i < line.size(); ++i) {
        if (line[i] != ']') continue;
        std::size_t j = i + 1;
        while (j < line.size() && line[j] == '=')
            ++j;
        // A mismatch moves on by one character, not past j, since the second ']' may begin the
        // right closer. In "]=]]" at level 0, the try at 0 finds level 1, and the one at 2 matches
        // and returns 4.
        if (j < line.size() && line[j] == ']' && static_cast<int>(j - i - 1) == level) return j + 1;
    }
    return std::string_view::npos;
}

// A recorded line whose texts are literal: the Lua call that passes them unchanged.
std::optional<std::string> literal_line(std::string_view line, const Catalogue& names) {
    std::size_t n = 0;
    while (n < line.size() && is_name_char(line[n]))
        ++n;
    if (n == 0 || !is_name_start(line[0])) return std::nullopt;
    const std::string_view name = line.substr(0, n);
    const std::string low = lower(name);
    const LiteralForm* form = nullptr;
    for (const LiteralForm& f : kLiteralForms)
        if (f.name == low) form = &f;
    if (!form || !names.function(name)) return std::nullopt;
    const std::string_view rest = line.substr(n);
    // The shortest match is ("") with an empty text. Without the length test, the opening and
    // closing quote of (") could be the same character.
    if (rest.size() < 4 || rest.substr(0, 2) != "(\"" || rest.substr(rest.size() - 2) != "\")")
        return std::nullopt;
    std::string_view inner = rest.substr(2, rest.size() - 4);

    constexpr std::string_view kSep = "\",\"";
    std::vector<std::string_view> fields(static_cast<std::size_t>(form->fields));
    // Flags from the end, then the texts from the front.
    for (int k = form->fields - 1; k >= form->fields - form->flags; --k) {
        // Taking flags from the end lets the text hold quotes and separators of its own.
        // wfind("say "hi"","1","0") gives up "0" and then "1", leaving say "hi", and comes out as
        // wfind('say "hi"','1','0').
        const std::size_t at = inner.rfind(kSep);
        if (at == std::string_view::npos) return std::nullopt;
        fields[static_cast<std::size_t>(k)] = inner.substr(at + kSep.size());
        inner = inner.substr(0, at);
    }
    const int texts = form->fields - form->flags;
    for (int k = 0; k < texts - 1; ++k) {
        // With two texts, as in wchange, the first separator divides them, and a later one stays
        // part of the second.
        const std::size_t at = inner.find(kSep);
        if (at == std::string_view::npos) return std::nullopt;
        fields[static_cast<std::size_t>(k)] = inner.substr(0, at);
        inner = inner.substr(at + kSep.size());
    }
    fields[static_cast<std::size_t>(texts - 1)] = inner;

    std::string out(name);
    out += '(';
    for (std::size_t k = 0; k < fields.size(); ++k) {
        if (k) out += ',';
        // Backslashes are doubled here, so wfileopen("C:\new") becomes wfileopen('C:\\new') and
        // Lua does not read \n as a line end.
        out += quote_lua(fields[k]);
    }
    out += ')';
    return out;
}

// Lexical state carried from one line to the next.
struct State {
    enum Kind { Code, LongBracket, ShortString } kind = Code;
    int level = 0;         // LongBracket
    char quote = 0;        // ShortString
    bool skipping = false; // ShortString after "\z": blanks and line ends are skipped
};

// One reader serves one script, as state_ and continued_ carry over from line to line. It keeps
// references to the catalogue and the Translation, so both have to outlive it.
class LineReader {
  public:
    LineReader(const Catalogue& names, Translation& out) : names_(names), out_(out) {}

    // Appends the Lua for one line; false on an error (recorded in out_).
    bool line(std::string_view s, int number) {
        std::size_t i = 0;
        if (state_.kind == State::Code) {
            std::size_t first = 0;
            while (first < s.size() && is_blank(s[first]))
                ++first;
            // Nothing is written for the line itself, but translate still puts line ends around
            // it, so the numbering holds.
            if (first < s.size() && s[first] == ';') return true; // a comment line
        }
        while (i < s.size()) {
            switch (state_.kind) {
            case State::LongBracket: {
                const std::size_t end = long_bracket_end(s, i, state_.level);
                if (end == std::string_view::npos) {
                    out_.lua.append(s.substr(i));
                    return true;
                }
                out_.lua.append(s.substr(i, end - i));
                i = end;
                state_.kind = State::Code;
                break;
            }
            case State::ShortString:
                i = short_string(s, i);
                break;
            case State::Code:
                if (!code(s, i, number)) return false;
                break;
            }
        }
        // A short string ends with its line unless the line ended in an escape.
        if (state_.kind == State::ShortString && !continued_) state_.kind = State::Code;
        return true;
    }

    // Outside any string or long bracket.
    bool at_code_start() const { return state_.kind == State::Code; }

  private:
    // Scans a short string from `i` (inside it); returns where scanning stops.
    std::size_t short_string(std::string_view s, std::size_t i) {
        continued_ = false;
        const std::size_t start = i;
        while (i < s.size()) {
            const char c = s[i];
            if (state_.skipping) {
                if (is_blank(c)) {
                    ++i;
                    continue;
                }
                state_.skipping = false;
            }
            if (c == '\\') {
                if (i + 1 >= s.size()) { // backslash and line end: the string goes on
                    continued_ = true;
                    ++i;
                    break;
                }
                if (s[i + 1] == 'z') {
                    state_.skipping = true;
                    i += 2;
                    continue;
                }
                i += 2;
                continue;
            }
            ++i;
            if (c == state_.quote) {
                state_.kind = State::Code;
                break;
            }
        }
        // A line that runs out while \z is still skipping continues the string even without a
        // final backslash.
        if (i >= s.size() && state_.kind == State::ShortString && state_.skipping)
            continued_ = true;
        out_.lua.append(s.substr(start, i - start));
        return i;
    }

    // One token or character of code at `i`.
    bool code(std::string_view s, std::size_t& i, int number) {
        // Each successful pass moves i forward by at least one, which is what ends the loop in
        // line. An unknown constant is the one failure.
        const char c = s[i];
        if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            // A long comment shares the LongBracket state with long strings, since both end the
            // same way. For "--[==[" at i = 0 the level is 2 and open_end is 0 + 2 + 2 + 2 = 6.
            const int level = long_bracket_at(s, i + 2);
            if (level >= 0) {
                state_ = State{State::LongBracket, level, 0, false};
                const std::size_t open_end = i + 2 + static_cast<std::size_t>(level) + 2;
                out_.lua.append(s.substr(i, open_end - i));
                i = open_end;
            } else {
                out_.lua.append(s.substr(i));
                i = s.size();
            }
            return true;
        }
        if (c == '[') {
            const int level = long_bracket_at(s, i);
            if (level >= 0) {
                state_ = State{State::LongBracket, level, 0, false};
                const std::size_t open_end = i + static_cast<std::size_t>(level) + 2;
                out_.lua.append(s.substr(i, open_end - i));
                i = open_end;
                return true;
            }
        }
        if (c == '"' || c == '\'') {
            state_ = State{State::ShortString, 0, c, false};
            out_.lua += c;
            ++i;
            return true;
        }
        if (c == '@' && i + 1 < s.size() && is_name_char(s[i + 1])) {
            std::size_t j = i + 1;
            while (j < s.size() && is_name_char(s[j]))
                ++j;
            const std::string_view name = s.substr(i + 1, j - i - 1);
            const std::optional<int> value = names_.constant(name);
            if (!value) {
                out_.ok = false;
                out_.error_line = number;
                out_.error = "unknown constant '@" + std::string(name) + "'";
                return false;
            }
            // Kept apart from what stands around it ("x@one" must not become "x1").
            out_.lua += ' ';
            // The blank in front matters for negative values too: if x is -1, "a-@x" becomes "a-
            // -1 ", where "a--1" would start a comment.
            out_.lua += std::to_string(*value);
            out_.lua += ' ';
            i = j;
            return true;
        }
        // Names and numbers go whole, so an '@' inside nothing else is ever looked at.
        if (is_name_char(c)) {
            std::size_t j = i;
            while (j < s.size() && is_name_char(s[j]))
                ++j;
            out_.lua.append(s.substr(i, j - i));
            i = j;
            return true;
        }
        out_.lua += c;
        ++i;
        return true;
    }

    const Catalogue& names_;
    Translation& out_;
    State state_;
    // True while a short string runs on past its line. short_string clears it before each scan, so
    // it is false whenever the state is Code, and a string opened by the last character of a line
    // ends with that line.
    bool continued_ = false;
};

} // namespace

bool has_recorder_header(std::string_view script) {
    // The four header lines take at most 45 bytes with two-character line ends, so 256 is enough
    // and a long script is not split in full for this test.
    const std::vector<std::string_view> lines = split_lines(script.substr(0, 256));
    if (lines.size() < kHeaderLines.size()) return false;
    for (std::size_t i = 0; i < kHeaderLines.size(); ++i)
        if (lines[i] != kHeaderLines[i]) return false;
    return true;
}

Translation translate(std::string_view script, const Catalogue& names) {
    Translation out;
    out.lua.reserve(script.size() + script.size() / 8);
    const bool recorded = has_recorder_header(script);
    LineReader reader(names, out);
    int number = 0;
    bool first = true;
    for (std::string_view line : split_lines(script)) {
        ++number;
        if (!first) out.lua += '\n';
        first = false;
        if (recorded) {
            if (std::optional<std::string> literal = literal_line(line, names)) {
                // Only where a statement can start: not inside a string or long bracket.
                if (reader.at_code_start()) {
                    out.lua += *literal;
                    // The reader is not shown this line and does not need to be: the call closes
                    // its own strings, so the state stays Code.
                    continue;
                }
            }
        }
        if (!reader.line(line, number)) return out;
    }
    return out;
}

std::string quote_lua(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '\'';
    // Unsigned, so that bytes from 0x80 up fail the test c < 0x20 below and are copied as they
    // are.
    for (unsigned char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\'':
            out += "\\'";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += '\\';
                // Three digits keep a digit that follows in the text apart: byte 7 and then "1"
                // give \0071, while \71 would be the letter G.
                out += static_cast<char>('0' + c / 100);
                out += static_cast<char>('0' + c / 10 % 10);
                out += static_cast<char>('0' + c % 10);
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '\'';
    return out;
}

} // namespace vx::interp
