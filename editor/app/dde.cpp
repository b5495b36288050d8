/*
 * Answers DDE-style messages: handle() chooses by message number, request() reads one value from
 * the frame, and execute() carries out a string of commands. Both parse their text with
 * parse_command_string, which turns names into indexes of the table it is given. Parsing and the
 * check for refused commands finish before execute() starts the first command, so a string that is
 * turned down has had no effect.
 */
#include "editor/app/dde.h"
#include "editor/resources/text_numbers.h"
#include "platform/text/ascii.h"

#include "editor/app/private_messages.h"
#include "editor/resources/commands.h"
#include "editor/resources/texts.h"

#include <array>
#include <cctype>

namespace vx::app::dde {
namespace {

constexpr std::array<std::string_view, 5> kRequestNames{"ASKFILENAME", "ISCHANGED", "GETLINENO",
                                                        "GETCOLNO", "GETWINDOWNAME"};
// These values are positions in kRequestNames, so the two orders must agree; the same holds for
// ExecuteName and kExecuteNames.
enum RequestName { AskFileName, IsChanged, GetLineNo, GetColNo, GetWindowName };

constexpr std::array<std::string_view, 8> kExecuteNames{
    "FILENEW",   "FILEOPEN",      "FILEMERGE",          "FILESAVE",
    "FILEPRINT", "FILEPAGESETUP", "FILESETPREFERENCES", "FILEEXIT"};
enum ExecuteName { FileNew, FileOpen, FileMerge, FileSave };
// A position in kExecuteNames, so inserting a name before FILEPRINT means raising it.
constexpr int kFirstRefusedExecute = 4; // FILEPRINT and later are refused

bool is_skipped(char c) {
    // Where char is signed, bytes above 127 would be negative and pass as blanks without the cast,
    // eating into non-ASCII file names.
    const auto u = static_cast<unsigned char>(c);
    return u <= ' ' || u == 127;
}

bool same_name(std::string_view a, std::string_view b) {
    return ascii::equal_ignoring_case(a, b);
}

// An empty name in an initiate matches any server, so it is accepted like the application's own.
bool same_name_or_empty(std::string_view name, std::string_view app) {
    return name.empty() || same_name(name, app);
}

// A cursor over text it does not own. After a failure the position means nothing, and the whole
// parse is given up.
struct Parser {
    std::string_view s;
    std::size_t i = 0;

    void skip() {
        while (i < s.size() && is_skipped(s[i]))
            ++i;
    }
    bool at_end() const { return i >= s.size(); }
    // Does no bounds check; callers test at_end() first.
    char peek() const { return s[i]; }

    // An argument: a quoted text, or a bare run up to ',' or ')' with trailing blanks dropped.
    bool argument(std::string& out) {
        skip();
        if (at_end()) return false;
        if (peek() == '"') {
            std::size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos) return false; // unclosed quote
            // Commas, brackets and parentheses are plain text between quotes, so "a,b.txt" is one
            // argument. There is no escape for a quote inside.
            out.assign(s.substr(i + 1, close - i - 1));
            i = close + 1;
            // Moves on to the ',' or ')' that command() expects next.
            skip();
            return true;
        }
        std::size_t start = i;
        while (!at_end() && peek() != ',' && peek() != ')') {
            // Unquoted, these characters are a syntax error; a path holding one must be quoted.
            if (peek() == '[' || peek() == ']' || peek() == '(') return false;
            ++i;
        }
        std::size_t end = i;
        while (end > start && is_skipped(s[end - 1]))
            --end;
        // The run may be empty: (,b) gives an empty first argument and then b.
        out.assign(s.substr(start, end - start));
        return true;
    }

    // Reads a name of letters and an optional argument list; the surrounding brackets are left to
    // parse_command_string. A name without parentheses is a command with no arguments.
    bool command(std::span<const std::string_view> names, Command& out) {
        skip();
        std::size_t start = i;
        while (!at_end() && std::isalpha(static_cast<unsigned char>(peek())))
            ++i;
        std::string_view name = s.substr(start, i - start);
        if (name.empty()) return false;
        out.index = -1;
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (same_name(name, names[k])) out.index = static_cast<int>(k);
        }
        if (out.index < 0) return false;
        skip();
        if (!at_end() && peek() == '(') {
            ++i;
            skip();
            // Without this case "()" would yield one empty argument instead of none.
            if (!at_end() && peek() == ')') {
                ++i;
                return true;
            }
            for (;;) {
                // Tested before reading, so a sixteenth argument passes and a seventeenth fails
                // the command.
                if (out.args.size() == kMaxArguments) return false;
                std::string arg;
                if (!argument(arg)) return false;
                out.args.push_back(std::move(arg));
                // The text ended before the closing parenthesis.
                if (at_end()) return false;
                if (peek() == ',') {
                    ++i;
                    continue;
                }
                if (peek() == ')') {
                    ++i;
                    return true;
                }
                return false;
            }
        }
        return true;
    }
};

bus::Reply nak() {
    return bus::Reply{0, {}};
}
bus::Reply ack(std::string data = {}) {
    bus::Reply r{1, {}};
    // Empty data leaves out without any entry, so the sender sees a bare acknowledgement.
    if (!data.empty()) r.out.push_back(std::move(data));
    return r;
}

bus::Reply request(FrameServices& services, const bus::Message& m) {
    if (m.wparam != 0 && m.wparam != kTextFormat) return nak();
    if (m.texts.empty() || m.texts.front().size() > kMaxItemName) return nak();
    auto parsed = parse_command_string(m.texts.front(), kRequestNames);
    // An item must hold exactly one request name; arguments given with it are parsed but ignored.
    if (!parsed || parsed->size() != 1) return nak();
    std::optional<DocumentSnapshot> doc = services.active_document();
    switch (parsed->front().index) {
    case AskFileName: {
        std::optional<std::string> name = services.ask_file_name();
        if (!name) return nak();
        return ack(*name);
    }
    case IsChanged:
        return ack(doc && doc->modified ? "1" : "0");
    case GetLineNo:
        return ack(doc ? std::to_string(doc->line) : "0");
    case GetColNo:
        return ack(doc ? std::to_string(doc->column) : "0");
    case GetWindowName:
        // Built directly rather than with ack(), so out[0] exists even when the title is empty or
        // no document is active.
        return bus::Reply{1, {doc ? doc->title : std::string()}};
    default:
        return nak();
    }
}

// A missing argument and an empty one both become nullopt, so FileOpen and FileOpen("") ask the
// same of the frame. Further arguments are ignored.
std::optional<std::string> first_arg(const Command& c) {
    if (c.args.empty() || c.args.front().empty()) return std::nullopt;
    return c.args.front();
}

bus::Reply execute(FrameServices& services, const bus::Message& m) {
    if (m.texts.empty() || m.texts.front().size() > kMaxCommandString) return nak();
    auto parsed = parse_command_string(m.texts.front(), kExecuteNames);
    // A blank string parses to an empty list, which is refused here.
    if (!parsed || parsed->empty()) return nak();
    // The whole string is refused when any command in it is one we do not carry out.
    for (const Command& c : *parsed)
        if (c.index >= kFirstRefusedExecute) return nak();
    for (const Command& c : *parsed) {
        switch (c.index) {
        case FileNew:
            services.perform(cmd::FileNew, 0);
            break;
        case FileOpen:
            services.open_file(first_arg(c));
            break;
        case FileMerge:
            services.merge_file(first_arg(c));
            break;
        case FileSave:
            services.perform(cmd::FileSave, 0);
            break;
        default:
            break;
        }
    }
    // Results of the commands are not looked at: the reply says the string was accepted, not that
    // a file was opened or saved.
    return ack();
}

} // namespace

std::span<const std::string_view> request_names() {
    return kRequestNames;
}
std::span<const std::string_view> execute_names() {
    return kExecuteNames;
}

// Brackets are optional for each command, and blanks may stand around them. Against the execute
// names, "[FileNew][FileOpen(a.txt)]" gives index 0 without arguments, then index 1 with a.txt.
std::optional<std::vector<Command>> parse_command_string(std::string_view text,
                                                         std::span<const std::string_view> names) {
    Parser p{text};
    std::vector<Command> out;
    for (;;) {
        p.skip();
        if (p.at_end()) break;
        if (out.size() == kMaxCommands) return std::nullopt;
        const bool bracketed = p.peek() == '[';
        if (bracketed) ++p.i;
        Command c;
        if (!p.command(names, c)) return std::nullopt;
        if (bracketed) {
            p.skip();
            if (p.at_end() || p.peek() != ']') return std::nullopt; // missing closing bracket
            ++p.i;
        }
        out.push_back(std::move(c));
    }
    return out;
}

bus::Reply handle(FrameServices& services, const bus::Message& message) {
    const std::string app = vx::text(txt::AppName);
    switch (message.number) {
    case Initiate: {
        // A missing text is treated as an empty one, which matches.
        std::string_view service = message.texts.size() > 0 ? message.texts[0] : std::string_view();
        std::string_view topic = message.texts.size() > 1 ? message.texts[1] : std::string_view();
        if (!same_name_or_empty(service, app) || !same_name_or_empty(topic, app)) return nak();
        return bus::Reply{1, {app, app}};
    }
    case Terminate:
        return ack();
    case Request:
        return request(services, message);
    case Execute:
        return execute(services, message);
    default:
        return nak(); // advise, unadvise, data, poke; acknowledgements are ignored
    }
}

} // namespace vx::app::dde
