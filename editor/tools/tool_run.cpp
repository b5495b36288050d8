/*
 * Prepares command lines for the shell and keeps track of one running tool. Placeholders are
 * expanded with the quoting that their place in the command needs, and the result can be put into
 * a script that redirects its output or wrapped in a terminal call. ToolRun starts the process and
 * is then polled: poll() collects the exit status once and clears the process number, so the same
 * object can start the next run.
 */
#include "editor/tools/tool_run.h"

#include "platform/files/fd_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vx::tools {
namespace {

// Lists the characters that need no quoting instead of those that do, so anything unexpected, such
// as a space or a byte above 127, leads to quoting.
bool plain_word(std::string_view v) {
    if (v.empty()) return false;
    for (unsigned char c : v)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '_' || c == '.' || c == '/' || c == '-' || c == '+' || c == ',' || c == ':' ||
              c == '@' || c == '='))
            return false;
    return true;
}

enum class Quote { None, Single, Double };

// Makes a value literal at a place where quote state q holds. An empty value adds nothing, not
// even a pair of quotes.
std::string quoted_for(Quote q, const std::string& v) {
    if (v.empty()) return {};
    switch (q) {
    case Quote::None:
        return plain_word(v) ? v : process::shell_quote(v);
    case Quote::Double: {
        std::string out;
        for (char c : v) {
            // These four characters keep a special meaning inside double quotes, so a$b.c becomes
            // a\$b.c.
            if (c == '"' || c == '\\' || c == '$' || c == '`') out += '\\';
            out += c;
        }
        return out;
    }
    case Quote::Single: {
        std::string out;
        for (char c : v) {
            // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
            // added and the quote opened again: it's becomes it'\''s.
            if (c == '\'')
                out += "'\\''";
            else
                out += c;
        }
        return out;
    }
    }
    return v;
}

bool on_path(const std::string& program) {
    // A name with a slash is a path already and is not searched for, as in the shell.
    if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
    const char* path = std::getenv("PATH");
    std::string_view p = path ? path : "/usr/bin:/bin";
    while (true) {
        std::size_t colon = p.find(':');
        std::string dir(p.substr(0, colon));
        // An empty entry in PATH stands for the current directory.
        if (dir.empty()) dir = ".";
        if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (colon == std::string_view::npos) return false;
        p.remove_prefix(colon + 1);
    }
}

} // namespace

// Walks through the command once, tracking in q whether the shell would be inside quotes. With the
// file /src/my.prog.c, %f gives /src/my.prog.c, %n gives my.prog and %e gives c; without a file
// all three give nothing.
std::string expand_placeholders(std::string_view command, const std::optional<std::string>& file) {
    std::string path = file.value_or("");
    std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    std::string name = base, ext;
    // A dot in first place starts no extension, so .profile is all name.
    if (std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) {
        name = base.substr(0, dot);
        ext = base.substr(dot + 1);
    }
    std::string out;
    Quote q = Quote::None;
    for (std::size_t i = 0; i < command.size(); ++i) {
        const char c = command[i];
        if (c == '%') {
            if (i + 1 >= command.size()) break;
            // Both characters are consumed, so an unknown letter after the percent sign vanishes
            // together with it.
            const char k = command[++i];
            if (k == 'f' || k == 'F')
                out += quoted_for(q, path);
            else if (k == 'n' || k == 'N')
                out += quoted_for(q, name);
            else if (k == 'e' || k == 'E')
                out += quoted_for(q, ext);
            continue;
        }
        out += c;
        // The character after a backslash is copied here, so that an escaped quote does not switch
        // q. A percent sign is left to the next round, where it is expanded.
        if (c == '\\' && q != Quote::Single && i + 1 < command.size() && command[i + 1] != '%') {
            out += command[++i];
            continue;
        }
        // A quote of one kind inside the other kind is ordinary text and changes nothing.
        if (c == '\'' && q != Quote::Double) q = q == Quote::Single ? Quote::None : Quote::Single;
        if (c == '"' && q != Quote::Single) q = q == Quote::Double ? Quote::None : Quote::Double;
    }
    return out;
}

std::string batch_script(std::string_view command, const std::string& output) {
    // An exec without a program redirects the shell itself, so in a command such as "a; b" the
    // output and errors of both parts go to the file.
    std::string s = "exec > " + process::shell_quote(output) + " 2>&1\n";
    s.append(command);
    s += '\n';
    return s;
}

bool write_batch_file(const std::string& path, std::string_view script) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = true;
    std::size_t done = 0;
    // One write may take only part of the script, so the loop goes on from the bytes already
    // written.
    while (ok && done < script.size()) {
        ssize_t n = ::write(fd, script.data() + done, script.size() - done);
        if (n < 0)
            ok = false;
        else
            done += static_cast<std::size_t>(n);
    }
    // The close comes first so that it happens even after a failed write, and its own failure
    // counts too.
    return ::close(fd) == 0 && ok;
}

std::vector<std::string> split_words(std::string_view text) {
    std::vector<std::string> words;
    std::string w;
    // Kept apart from w so that an empty pair of quotes still yields an empty word. For example,
    // -T "my run" "" gives three words.
    bool in_word = false;
    char quote = 0;
    for (char c : text) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                w += c;
            continue;
        }
        if (c == ' ' || c == '\t') {
            if (in_word) words.push_back(std::move(w));
            w.clear();
            in_word = false;
            continue;
        }
        in_word = true;
        if (c == '\'' || c == '"')
            quote = c;
        else
            w += c;
    }
    // An unclosed quote runs to the end of the text and its word is still kept.
    if (in_word) words.push_back(std::move(w));
    return words;
}

std::vector<std::string> terminal_prefix(const std::optional<std::string>& setting) {
    // A setting that is present but empty gives an empty prefix, with no search for a known
    // terminal.
    if (setting) return split_words(*setting);
    static const char* const kKnown[][2] = {{"x-terminal-emulator", "-e"}, {"xterm", "-e"},
                                            {"gnome-terminal", "--"},      {"konsole", "-e"},
                                            {"xfce4-terminal", "-x"},      {"lxterminal", "-e"}};
    for (const auto& t : kKnown)
        if (on_path(t[0])) return {t[0], t[1]};
    return {};
}

std::vector<std::string> terminal_argv(const std::vector<std::string>& terminal,
                                       const std::string& command) {
    std::vector<std::string> argv = terminal;
    argv.push_back("/bin/sh");
    argv.push_back("-c");
    // In a terminal the window could close with the command, so a prompt waits for Enter. The line
    // break before it keeps a trailing comment in the command from swallowing the prompt.
    argv.push_back(terminal.empty() ? command : command + "\necho; printf 'Press Enter'; read x");
    return argv;
}

process::Started ToolRun::start(const std::vector<std::string>& argv,
                                const process::StartOptions& o, bool capture, bool wait) {
    process::Started s = process::start(argv, o);
    // A failed start returns before any member changes.
    if (!s.ok()) return s;
    pid_ = s.pid;
    capture_ = capture;
    wait_ = wait;
    started_ = Clock::now();
    status_.reset();
    return s;
}

// True only once for each run, at the call that finds it ended, because the process number is
// cleared.
bool ToolRun::poll() {
    if (pid_ <= 0 || process::is_running(pid_)) return false;
    status_ = process::wait(pid_);
    pid_ = -1;
    return true;
}

bool ToolRun::stop() {
    if (pid_ <= 0) return false;
    process::stop(pid_);
    // If the process still counts as running after the stop, it is no longer tracked and status_
    // stays empty; the result is true either way.
    return poll() || (pid_ = -1, true);
}

std::chrono::milliseconds ToolRun::elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started_);
}

std::string run_time_text(std::chrono::milliseconds t) {
    // Part seconds are cut off: 59999 ms gives 0:59, and 3725 s gives 1:02:05.
    long s = static_cast<long>(t.count() / 1000);
    char buf[32];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
    else
        std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

} // namespace vx::tools
