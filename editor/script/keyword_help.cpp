/*
 * Picks the help commands for a document's extension and runs them on a word until one prints
 * something useful. The command lines come from the settings file or, failing that, the built-in
 * list; look_up_keyword takes such a list, turns each line into an argument vector, starts it
 * through env and cleans what it wrote to a temporary file. No state is kept between calls. Since
 * no shell parses the result, quotes and blanks have a meaning only in the command line, not in
 * the word.
 */
#include "editor/script/keyword_help.h"

#include "platform/paths/paths.h"
#include "platform/process/process.h"
#include "platform/profile/profile.h"
#include "platform/text/ascii.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace vx::script {
namespace {

constexpr std::size_t kValueSize = 1024;

// Pieces are trimmed of spaces and empty ones dropped: "a | | b" gives "a" and "b", and a value of
// bars alone gives an empty list, so no command runs.
std::vector<std::string> split_alternatives(std::string_view value) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= value.size()) {
        std::size_t bar = value.find('|', start);
        if (bar == std::string_view::npos) bar = value.size();
        std::string_view one = value.substr(start, bar - start);
        while (!one.empty() && one.front() == ' ')
            one.remove_prefix(1);
        while (!one.empty() && one.back() == ' ')
            one.remove_suffix(1);
        if (!one.empty()) out.emplace_back(one);
        start = bar + 1;
    }
    return out;
}

// Lower-cased and without the dot: "Main.CPP" gives "cpp". A name whose only dot comes first, such
// as ".profile", has no extension; "notes." has none either.
std::string extension_of(std::string_view file_name) {
    const std::string name = paths::name_of(file_name);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0) return {};
    std::string ext = name.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(ascii::to_lower(static_cast<unsigned char>(c)));
    return ext;
}

std::string builtin_commands(const std::string& ext) {
    // Section 3 goes first so that a name like printf finds the C function before the shell
    // command of the same name.
    if (ext == "c" || ext == "h" || ext == "cc" || ext == "cpp") return "man -s 3 -- %w|man -- %w";
    if (ext == "py") return "pydoc3 -- %w";
    return "man -- %w";
}

// The environment the help programs see: 80 columns, no pager, no kept formatting.
std::vector<std::string> with_environment(std::vector<std::string> argv) {
    // env is what gets started, so a help program that is not installed shows up as a non-zero
    // exit status, not as a failed start.
    std::vector<std::string> out = {
        "env",        "-u",           "MAN_KEEP_FORMATTING", "MANWIDTH=80",
        "COLUMNS=80", "MANPAGER=cat", "PAGER=cat",           "GROFF_NO_SGR=1"};
    out.insert(out.end(), argv.begin(), argv.end());
    return out;
}

} // namespace

std::vector<std::string> keyword_commands(const std::string& settings_file,
                                          std::string_view file_name) {
    const std::string ext = extension_of(file_name);
    std::string value;
    if (!ext.empty())
        value = profile::read_string(settings_file, kKeywordHelpSection, ext, "", kValueSize);
    // An empty value counts as a missing key, here and for "*" below.
    if (value.empty())
        value = profile::read_string(settings_file, kKeywordHelpSection, "*", "", kValueSize);
    if (value.empty()) value = builtin_commands(ext);
    return split_alternatives(value);
}

// A leading '-' could be read as an option, and man takes a name with a slash as a file to format.
bool acceptable_keyword(std::string_view word) {
    return !word.empty() && word.find('/') == std::string_view::npos && word.front() != '-';
}

std::vector<std::string> keyword_argv(std::string_view command, std::string_view word) {
    std::vector<std::string> argv;
    std::string current;
    bool in_word = false;
    bool quoted = false;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == '"') {
            quoted = !quoted;
            // A quote opens an argument even if nothing follows, so "" yields an empty one.
            in_word = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (in_word) argv.push_back(current);
            current.clear();
            in_word = false;
        } else if (c == '%' && i + 1 < command.size() && command[i + 1] == 'w') {
            // The word is appended as it is and not scanned again, so blanks, quotes or a "%w"
            // inside it change nothing: with "printf", "man -- %w" becomes man, --, printf.
            current.append(word);
            in_word = true;
            ++i;
        } else {
            current += c;
            in_word = true;
        }
    }
    if (in_word) argv.push_back(current);
    return argv;
}

std::string plain_help_text(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\b') {
            if (!out.empty()) out.pop_back(); // the character struck over goes
            continue;
        }
        if (c == '\x1b') {
            // ESC [ parameters final byte
            if (i + 1 < s.size() && s[i + 1] == '[') {
                // Stops on the final byte, which the loop's own ++i then passes; a sequence cut
                // off at the end just ends the loop.
                i += 2;
                while (i < s.size() && !(s[i] >= '@' && s[i] <= '~'))
                    ++i;
            }
            continue;
        }
        out += c;
    }
    return out;
}

std::optional<std::string> look_up_keyword(const std::vector<std::string>& commands,
                                           std::string_view word, const KeywordRun& run) {
    if (!acceptable_keyword(word) || run.temp_dir.empty()) return std::nullopt;
    std::string output = paths::join(run.temp_dir, "keyword-XXXXXX");
    // mkstemp replaces the X's in place, so output holds the real name afterwards; only the name
    // is needed, hence the close.
    const int fd = ::mkstemp(output.data());
    if (fd < 0) return std::nullopt;
    ::close(fd);
    std::optional<std::string> found;
    for (const std::string& command : commands) {
        std::vector<std::string> argv = keyword_argv(command, word);
        if (argv.empty()) continue;
        process::StartOptions options;
        options.working_dir = run.temp_dir;
        options.output_file = output;
        options.null_input = true;
        const process::Started started = process::start(with_environment(argv), options);
        if (!started.ok()) continue;
        // Counted afresh for each command, so two slow alternatives may take twice the limit.
        const auto deadline = std::chrono::steady_clock::now() + run.limit;
        const std::optional<process::ExitStatus> status = process::wait(started.pid, [&] {
            if (run.keep_alive) run.keep_alive();
            if (std::chrono::steady_clock::now() > deadline) process::stop(started.pid);
        });
        if (!status || *status != 0) continue;
        std::ifstream in(output, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string plain = plain_help_text(text.str());
        // A command that succeeds but prints only blanks is passed over like a failed one.
        if (plain.find_first_not_of(" \t\r\n") == std::string::npos) continue;
        found = std::move(plain);
        break;
    }
    ::unlink(output.c_str());
    return found;
}

} // namespace vx::script
