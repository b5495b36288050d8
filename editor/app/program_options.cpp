/*
 * Sorts the program's arguments into long options, which become fields of ProgramOptions, and
 * words for the older command-line parser, which are collected in args in their given order.
 * parse_program_options walks the words once, and the order of its tests decides what a word is.
 * Help, version and errors end the walk at once, so the caller must look at action before using
 * the other fields. The texts for help and version are built here, but printing them is left to
 * the caller.
 */
#include "editor/app/program_options.h"

#include "platform/paths/paths.h"

#include <cctype>

#ifndef VX_VERSION
// Used when the build defines no version; version_text() then gives "vorelix 0".
#define VX_VERSION "0"
#endif

namespace vx::app {
namespace {

// The old options: "-" or "/" and one of # M P W in either case, then ":" and a value in the
// same word, or the word ends and the value is the next word.
bool is_old_option(const std::string& w, bool* value_follows) {
    // A word starting with '/' may also be a path, so the shape is tested strictly: "/M" and
    // "/M:x" are options, while "/Mx" and "/etc/hosts" are not. *value_follows is set only once
    // the letter has matched, so callers initialise it.
    if (w.size() < 2 || (w[0] != '-' && w[0] != '/')) return false;
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(w[1])));
    if (c != '#' && c != 'M' && c != 'P' && c != 'W') return false;
    if (w.size() == 2) {
        *value_follows = true;
        return true;
    }
    *value_follows = false;
    return w[2] == ':';
}

bool all_digits(std::string_view s) {
    // Without this a lone "+" would pass as a line number; as it is, it stays a file name.
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Makes absolute only the words that could be misread later. After "--", "-notes" given in /home/u
// becomes a path under /home/u, while "notes" is passed on as typed.
std::string as_name(const std::string& word, const std::string& cwd) {
    bool unused = false;
    if (word.empty() || word[0] == '-' || is_old_option(word, &unused))
        return paths::qualify(word, cwd);
    return word;
}

} // namespace

ProgramOptions parse_program_options(std::span<const std::string> argv, const std::string& cwd) {
    ProgramOptions o;
    bool names_only = false;
    for (std::size_t i = 0; i < argv.size(); ++i) {
        const std::string& w = argv[i];
        // Comes before every option test, so after "--" even "--help" or a second "--" is a name.
        if (names_only) {
            o.args.push_back(as_name(w, cwd));
            continue;
        }
        if (w == "--") {
            names_only = true;
        } else if (w == "--help" || w == "-h") {
            o.action = ProgramOptions::Action::Help;
            return o;
        } else if (w == "--version") {
            o.action = ProgramOptions::Action::Version;
            return o;
        } else if (w == "--wait") {
            o.wait = true;
        } else if (w == "--print") {
            o.print = true;
        } else if (w == "--print-to" || w.rfind("--print-to=", 0) == 0) {
            o.print = true;
            // "--print-to" is 10 characters long, so a longer word has the '=' form and its value
            // starts at 11. "--print-to=" gives an empty value and ends in the error below; it
            // does not take the next word.
            if (w.size() > 10) {
                o.print_to = w.substr(11);
            } else if (i + 1 < argv.size()) {
                // Stepping i consumes the value, so it is not read again as a file. It is taken
                // whatever it looks like, even when it starts with '-'.
                o.print_to = argv[++i];
            }
            if (o.print_to.empty()) {
                o.action = ProgramOptions::Action::Error;
                o.error = "vorelix: --print-to needs an output file (see 'vorelix --help')";
                return o;
            }
            o.print_to = paths::qualify(o.print_to, cwd);
        } else if (w.size() > 1 && w[0] == '+' && all_digits(std::string_view(w).substr(1))) {
            // "+12" becomes "-#:12", so the older parser needs to know only one form.
            o.args.push_back("-#:" + w.substr(1));
        } else if (bool value_follows = false; is_old_option(w, &value_follows)) {
            // This test must precede the unknown-option test, which would reject "-M". The value
            // is copied with its option so that the loop does not judge it: in "-M -x", "-x" is
            // the value. A "-M" at the very end is passed on alone.
            o.args.push_back(w);
            if (value_follows && i + 1 < argv.size()) o.args.push_back(argv[++i]);
        } else if (w.size() > 1 && w[0] == '-') {
            o.action = ProgramOptions::Action::Error;
            o.error = "vorelix: unknown option '" + w + "' (see 'vorelix --help')";
            return o;
        } else {
            o.args.push_back(w);
        }
    }
    return o;
}

std::string version_text() {
    return std::string("vorelix ") + VX_VERSION + "\n";
}

// Nothing ties this text to the parser: an option added to parse_program_options or is_old_option
// has to be added here by hand.
std::string usage_text() {
    return "Usage: vorelix [OPTION]... [FILE]...\n"
           "A programmer's editor: opens each FILE (wildcards * and ? allowed) in a window.\n"
           "When an editor of this user already runs, the files are handed to it.\n"
           "\n"
           "  -#:LINE, +LINE   go to LINE in the active document afterwards\n"
           "  -M:FILE          run the macro script FILE\n"
           "  -P:FILE          print FILE, then close the editor\n"
           "  -W:FILE          use the project FILE\n"
           "  --wait           return only when every window of the named files has closed\n"
           "                   (for EDITOR, GIT_EDITOR and sudoedit)\n"
           "  --print-to OUT.pdf FILE  print FILE into the PDF file OUT.pdf and exit\n"
           "  --print FILE     print FILE on the default printer and exit\n"
           "  --               every further word is a file name\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "The old options also take the value in the next word (-M FILE) and may start\n"
           "with '/' (/M:FILE).\n"
           "\n"
           "Environment: VORELIX_HOME (settings directory, else $XDG_CONFIG_HOME/vorelix),\n"
           "XDG_RUNTIME_DIR (private temporary files), XDG_STATE_HOME (autosave files).\n"
           "Exit status: 0 ok, 1 failure (a running editor did not answer, a waited-for\n"
           "editor ended first, a file that could not be printed), 2 bad options.\n";
}

} // namespace vx::app
